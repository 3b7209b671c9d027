/*
 * Leaves pooled paint splats under a chosen parent and fades them in and out. LeaveSplatter
 * settles the parent and its scale factor once, then Emit dresses each splat with a random sprite,
 * size, brightness, alpha and turn. The optional fades run as routines on the service and check a
 * hand-out number, because a pooled splat can be in use again for another emission while they
 * wait.
 */
#include "ball/SplatterSystem.h"

#include <algorithm>
#include <cmath>

#include "core/ObjectPooler.h"
#include "core/ZelvoExtensionMethods.h"
#include "engine/debug/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/scene/World.h"

namespace ZelvoGames::Splatter {

// Splatter.

void Splatter::Awake() {
    engine::MeshRenderer* renderer = Cached(_meshRenderer);
    if (renderer == nullptr) {
        engine::Debug::LogError("Splatter on " + gameObject().ToString() +
                                " has no MeshRenderer; it cannot be drawn. Build it with "
                                "MakeSplatterPrefab.");
        return;
    }
    // Tint and fade are per splat, so a splat never draws with a material it shares.
    if (!renderer->sharedMaterial) {
        renderer->sharedMaterial =
            std::make_shared<engine::Material>("Splatter", engine::Shading::Transparent);
    }
}

// Null without a renderer or material; the setters then do nothing and GetColor answers white.
engine::Material* Splatter::material() const {
    const engine::MeshRenderer* renderer = Cached(_meshRenderer);
    return renderer != nullptr ? renderer->sharedMaterial.get() : nullptr;
}

void Splatter::SetSprite(std::shared_ptr<engine::Texture> sprite) {
    if (engine::Material* m = material()) m->mainTexture = std::move(sprite);
}

void Splatter::SetColor(const engine::Color& color) {
    if (engine::Material* m = material()) m->color = color;
}

engine::Color Splatter::GetColor() const {
    const engine::Material* m = material();
    return m != nullptr ? m->color : engine::kColorWhite;
}

// Both routines belong to the service and outlive the hand-out they were started for: they look
// their splat up again after every wait and end once it has gone back to the pool.

engine::Routine Splatter::FadeIn(float fadeDuration, engine::Vector3 initialScale,
                                 engine::Vector3 endScale) {
    const engine::Ref<Splatter> self = *this;
    // The reference alone is not enough: a reused splat is still the same live object, and only
    // this number tells the two uses apart.
    const std::uint32_t handOut = handOut_;
    float u = 0.0f;
    while (true) {
        Splatter* splat = self.Get();
        if (splat == nullptr || splat->handOut_ != handOut) co_return;
        engine::Transform& t = splat->transform();
        // Written as a negated test so that zero, negative and NaN durations all jump to the end
        // scale and never reach the division below.
        if (u >= 1.0f || !(fadeDuration > 0.0f)) {
            t.SetLocalScale(endScale);
            co_return;
        }
        // With a duration of 0.5 and frames of 0.1 seconds, u grows by 0.2 a frame. The cap at 1
        // below keeps a long frame from overshooting the end scale.
        u += splat->world().time().deltaTime() / fadeDuration;
        t.SetLocalScale(initialScale + (endScale - initialScale) * std::min(u, 1.0f));
        co_await engine::NextFrame{};
    }
}

engine::Routine Splatter::FadeOut(float fadeOutStartDelay, float fadeOutDuration) {
    const engine::Ref<Splatter> self = *this;
    const std::uint32_t handOut = handOut_;
    co_await engine::WaitSeconds{fadeOutStartDelay};
    Splatter* splat = self.Get();
    if (splat == nullptr || splat->handOut_ != handOut) co_return;
    // Read after the delay, so the fade starts from the colour the splat has by then. From here on
    // each step overwrites the colour.
    const engine::Color from = splat->GetColor();
    const engine::Color to = ZelvoExtensionMethods::ChangeAlpha(from, 0.0f);
    float u = 0.0f;
    while (true) {
        splat = self.Get();
        if (splat == nullptr || splat->handOut_ != handOut) co_return;
        if (u >= 1.0f || !(fadeOutDuration > 0.0f)) {
            splat->SetColor(to);
            splat->Deactivate();
            co_return;
        }
        u += splat->world().time().deltaTime() / fadeOutDuration;
        // Only alpha differs between the two colours, so the tint stays: from alpha 0.8, u = 0.25
        // gives 0.6.
        splat->SetColor(from + (to - from) * std::min(u, 1.0f));
        co_await engine::NextFrame{};
    }
}

// SplatterSystem.

Splatter* SplatterSystem::GetSplatter() {
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (pooler == nullptr) {
        engine::Debug::LogError("SplatterSystem found no ObjectPooler; no splat is left.");
        return nullptr;
    }
    return pooler->GetPooledObject<Splatter>();
}

void SplatterSystem::LeaveSplatter(const engine::Vector3& position, const engine::Color& color,
                                   engine::GameObject* parent) {
    // The argument comes first, then the Parent field, then this object's own transform.
    if (parent == nullptr) parent = Parent.Get();
    engine::Transform& under = parent != nullptr ? parent->transform() : transform();
    if (SplatterSprites.empty()) {
        engine::Debug::LogWarning(
            "SplatterSystem has no SplatterSprites; its splats are drawn "
            "as plain squares.");
    }
    // A splat's world size is its drawn size whatever the parent's scale. The factor is taken
    // from the parent rather than from the splat's own world scale, which is 0 for a splat last
    // left at the start of a grow-in from 0.
    const float parentScale = under.lossyScale().x;
    float unscale = 1.0f;
    if (parentScale != 0.0f && std::isfinite(parentScale)) {
        // Under a parent scaled by 2 the factor is 0.5, so a splat drawn at size 0.6 gets a local
        // scale of 0.3 and measures 0.6 in the world. Only x is read, so this holds for evenly
        // scaled parents.
        unscale = 1.0f / parentScale;
    } else {
        engine::Debug::LogWarning("SplatterSystem: the parent " + under.gameObject().ToString() +
                                  " has no usable x scale; its splats are not scaled for it.");
    }
    for (int i = 0; i < NumberOfSplattersPerEmission; ++i) {
        Splatter* splat = GetSplatter();
        if (splat == nullptr) return;  // the pool is spent; it has said so
        Emit(*splat, i, position, color, under, unscale);
    }
}

void SplatterSystem::Emit(Splatter& splat, int index, const engine::Vector3& position,
                          const engine::Color& color, engine::Transform& parent, float unscale) {
    engine::Transform& t = splat.transform();
    // Parented before the local scale and angles are set, as those are relative to the parent.
    t.SetParent(&parent);
    const std::shared_ptr<engine::Texture>* sprite =
        ZelvoExtensionMethods::GetRandom(SplatterSprites);
    // A null sprite is set too, so a reused splat does not keep the picture of its last use.
    splat.SetSprite(sprite != nullptr ? *sprite : nullptr);
    // The index replaces the caller's z: the splats of one emission lie at 0, 1, 2 and so on, not
    // in one plane.
    t.SetPosition({position.x, position.y, static_cast<float>(index)});

    const float s = engine::Random::Range(MinScale, MaxScale);
    const engine::Vector3 scale = engine::Vector3(s) * unscale;
    t.SetLocalScale(scale);

    const float intensity = engine::Random::Range(MinIntensity, MaxIntensity);
    const float alpha = engine::Random::Range(MinAlpha, MaxAlpha);
    // Intensity scales the tint, so red 0.8 at 0.5 becomes 0.4. Alpha is the random value alone;
    // the alpha of `color` is not used.
    splat.SetColor({color.r * intensity, color.g * intensity, color.b * intensity, alpha});

    const engine::Vector3 euler = t.localEulerAngles();
    t.SetLocalEulerAngles({euler.x, euler.y, engine::Random::Range(MinAngle, MaxAngle)});

    // The two fades may overlap, since this one writes only the scale and FadeOut only the colour
    // until it deactivates the splat.
    if (FadesIn) StartRoutine(splat.FadeIn(FadeInDuration, scale * FadeInStartingScale, scale));
    if (FadesOut) StartRoutine(splat.FadeOut(SecondsUntilFadeOutStarts, FadeOutDuration));
}

}  // namespace ZelvoGames::Splatter
