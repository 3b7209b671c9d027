// The tween package: values, positions, scales, rotations and colours animated over time.
//
//   world.tweens().Scale(obj, {1, 1, 1}, 0.3f).SetEase(EaseType::OutBack).SetId("ScaleIn");
//   world.tweens().Kill(obj, "ScaleIn");        // stop "the tween named ScaleIn on obj"
//   world.tweens().Value(0, 1, 2, [this](float v) { fill = v; }).SetTarget(*this);
//
// A tween has a target object; it dies, silently, with its target (no callbacks run after the
// target is destroyed). The start value of a property tween is read when the tween starts, after
// its delay, unless From() or SetStart() gave one. Loops: 1 plays once, -1 forever; Restart jumps
// back, Yoyo plays backwards every second loop. Scaled time by default; SetUnscaled() for screens
// that must run during slow motion or pause.
//
// Tweens live in reused slots and their callbacks are InplaceFunctions: starting, running
// and ending tweens in steady play allocates nothing. Tweens created during a step start stepping
// on the next one.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/math/Easing.h"
#include "engine/math/Vector.h"
#include "engine/scene/Object.h"
#include "engine/util/InplaceFunction.h"

namespace engine {

class GameObject;
class TweenManager;

enum class LoopType : std::uint8_t { Restart, Yoyo };

// A hashed tween name; names compare by hash.
struct TweenId {
    std::uint32_t hash = 0;
    constexpr TweenId() noexcept = default;
    constexpr TweenId(std::string_view name) noexcept : hash(Hash(name)) {}            // NOLINT
    constexpr TweenId(const char* name) noexcept : TweenId(std::string_view(name)) {}  // NOLINT
    [[nodiscard]] explicit constexpr operator bool() const noexcept { return hash != 0; }
    friend constexpr bool operator==(TweenId, TweenId) noexcept = default;

private:
    static constexpr std::uint32_t Hash(std::string_view name) noexcept {
        if (name.empty()) return 0;
        std::uint32_t h = 2166136261u;  // FNV-1a
        for (char c : name) {
            h ^= static_cast<std::uint8_t>(c);
            h *= 16777619u;
        }
        return h == 0 ? 1 : h;
    }
};

// A handle to a running tween. Setters on a tween that has ended do nothing.
class Tween {
public:
    Tween() noexcept = default;

    Tween& SetEase(EaseType ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(TweenId id);
    Tween& SetTarget(const Object& target);
    Tween& SetUnscaled(bool unscaled = true);
    // Plays from the given end value back to the property's current value, and jumps there now.
    Tween& From();
    Tween& SetStart(const Vector4& start);
    Tween& OnUpdate(InplaceFunction<void()> callback);
    Tween& OnComplete(InplaceFunction<void()> callback);

    void Kill(bool complete = false);
    [[nodiscard]] bool IsActive() const noexcept;

private:
    friend class TweenManager;
    Tween(TweenManager* manager, std::uint32_t slot, std::uint32_t generation) noexcept
        : manager_(manager), slot_(slot), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

class TweenManager {
public:
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    static constexpr std::uint32_t kPreparedSlots = 128;
    TweenManager& operator=(const TweenManager&) = delete;

    // A number from `from` to `to`, handed to `setter` every step.
    Tween Value(float from, float to, float duration, InplaceFunction<void(float)> setter);
    Tween MoveLocal(GameObject& target, const Vector3& to, float duration);
    Tween Move(GameObject& target, const Vector3& to, float duration);
    Tween Scale(GameObject& target, const Vector3& to, float duration);
    // Euler degrees, interpolated per angle from the current angles (each in [0, 360)) to the
    // goal as given, so that a tween from rest to (0, 360, 0) spins a full turn.
    Tween RotateLocal(GameObject& target, const Vector3& eulerTo, float duration);
    // A colour (or any four numbers) read and written through the given functions.
    Tween ColorTo(const Object& target, InplaceFunction<Vector4()> getter,
                  InplaceFunction<void(const Vector4&)> setter, const Vector4& to, float duration);

    // Stops the tweens of the target with that id (every tween of the target without an id).
    // With `complete`, each jumps to its end and runs its completion callback. Returns how many.
    int Kill(const Object& target, TweenId id = {}, bool complete = false);
    int KillAll(bool complete = false);
    [[nodiscard]] bool IsTweening(const Object& target, TweenId id = {}) const noexcept;
    [[nodiscard]] std::size_t ActiveCount() const noexcept { return active_; }

    // The tween pass of a frame.
    void Step(float deltaTime, float unscaledDeltaTime);

private:
    friend class Tween;

    enum class Kind : std::uint8_t {
        Value,
        LocalPosition,
        Position,
        LocalScale,
        LocalEuler,
        Colour
    };

    struct Slot {
        std::uint32_t generation = 1;
        bool alive = false;
        bool started = false;
        bool fresh = false;  // created during the current step
        bool hasStart = false;
        bool unscaled = false;
        Kind kind = Kind::Value;
        EaseType ease = EaseType::OutQuad;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        TweenId id;
        ObjectId target;   // lifetime and Kill group
        ObjectId subject;  // the GameObject whose transform moves, for transform tweens
        Vector4 start{0.0f};
        Vector4 end{0.0f};
        float duration = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        InplaceFunction<void(float)> valueSetter;
        InplaceFunction<Vector4()> getter;
        InplaceFunction<void(const Vector4&)> setter;
        InplaceFunction<void()> onUpdate;
        InplaceFunction<void()> onComplete;
    };

    Tween Create(Kind kind, ObjectId target, const Vector4& end, float duration);
    Slot* Find(std::uint32_t slot, std::uint32_t generation) noexcept;
    const Slot* Find(std::uint32_t slot, std::uint32_t generation) const noexcept;
    [[nodiscard]] Vector4 Read(const Slot& s) const;
    void Apply(Slot& s, const Vector4& value);
    // Advances one tween; returns false when it has ended.
    bool Advance(std::uint32_t index, float dt);
    void Complete(std::uint32_t index);
    void Release(std::uint32_t index);

    std::deque<Slot> slots_;  // grows at the end without moving a slot whose callback runs
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> releasedDuringStep_;
    std::size_t active_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
