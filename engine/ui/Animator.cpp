// Bool parameters by name, and the looks that follow them.
#include "engine/ui/Animator.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

Animator::Parameter* Animator::Find(std::string_view name) noexcept {
    // A handful of parameters per animator: a straight walk beats any map here.
    for (Parameter& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name) const noexcept {
    for (const Parameter& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

void Animator::AddBool(std::string_view name, bool initial) {
    if (Find(name) != nullptr) return;
    parameters_.push_back(Parameter{std::string(name), initial});
}

void Animator::SetBool(std::string_view name, bool value) {
    Parameter* parameter = Find(name);
    if (parameter == nullptr) {
        parameters_.push_back(Parameter{std::string(name), value});
    } else if (parameter->value == value) {
        return;
    } else {
        parameter->value = value;
    }
    ApplyLooks(name, value);
}

bool Animator::GetBool(std::string_view name) const noexcept {
    const Parameter* parameter = Find(name);
    return parameter != nullptr && parameter->value;
}

bool Animator::HasParameter(std::string_view name) const noexcept {
    return Find(name) != nullptr;
}

void Animator::Start() {
    // Looks are usually wired after the component is added: bring them in line once.
    for (const BoolLook& look : looks)
        ApplyLooks(look.parameter, GetBool(look.parameter));
}

void Animator::ApplyLooks(std::string_view parameter, bool value) {
    for (const BoolLook& look : looks) {
        if (look.parameter != parameter) continue;
        Graphic* graphic = look.graphic.Get();
        if (graphic == nullptr) continue;
        graphic->color = value ? look.onColor : look.offColor;
        const std::shared_ptr<Texture>& texture = value ? look.onTexture : look.offTexture;
        if (!texture) continue;
        if (auto* image = dynamic_cast<Image*>(graphic)) image->texture = texture;
    }
}

}  // namespace engine
