// A minimal animator: named bool parameters that a screen sets and reads, and optional looks
// that follow them (a switch drawn on or off from its "IsActive" parameter).
//
// Parameters are declared at set-up (AddBool, or the first SetBool of a name); setting one that
// exists allocates nothing, so a screen may flip its switches every frame. An unknown name reads
// false. A look ties one parameter to a graphic: on a change (and when the animator starts) the
// graphic takes the colour of the parameter's state and, for an Image, its texture when one is
// given. A look whose graphic is gone is skipped.
//
// Main thread only. Depends on the UI graphics and the scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic;

class Animator : public Behaviour {
public:
    struct BoolLook {
        std::string parameter;
        Ref<Graphic> graphic;
        Color offColor{1.0f};
        Color onColor{1.0f};
        // Swapped in only for an Image, and only when set.
        std::shared_ptr<Texture> offTexture;
        std::shared_ptr<Texture> onTexture;
    };

    std::vector<BoolLook> looks;

    // Declares a parameter with its starting value; an existing one keeps its value.
    void AddBool(std::string_view name, bool initial = false);
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const noexcept;
    [[nodiscard]] bool HasParameter(std::string_view name) const noexcept;

protected:
    void Start() override;

private:
    struct Parameter {
        std::string name;
        bool value = false;
    };

    [[nodiscard]] Parameter* Find(std::string_view name) noexcept;
    [[nodiscard]] const Parameter* Find(std::string_view name) const noexcept;
    void ApplyLooks(std::string_view parameter, bool value);

    std::vector<Parameter> parameters_;
};

}  // namespace engine
