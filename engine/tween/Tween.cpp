/*
 * Keeps each running tween in a numbered slot that is reused after the tween ends. Create fills a
 * slot and hands back a handle, whose setters reach the slot through Find and do nothing once the
 * generation no longer matches. Step walks the slots once per pass; Advance turns elapsed time
 * into an eased value and Apply writes it to a transform or a caller's function. A tween ends
 * through Complete, which writes the final value and runs callbacks, or through Release alone,
 * which is silent. The stepping flag decides how slots taken or freed inside a pass are treated.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Measured in cycles, not seconds: with a duration of 2 the tween may end 0.00002 seconds early.
constexpr float kTimeTolerance = 1e-5f;

}  // namespace

// Handle.

Tween& Tween::SetEase(EaseType ease) {
    // A default-made handle has no manager, and Find gives null for an ended tween, so both cases
    // fall through and chained calls stay harmless.
    if (auto* s = manager_ ? manager_->Find(slot_, generation_) : nullptr) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* s = manager_ ? manager_->Find(slot_, generation_) : nullptr) {
        // Negative, infinite and not-a-number delays become 0, which keeps the comparison in
        // Advance meaningful.
        s->delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* s = manager_ ? manager_->Find(slot_, generation_) : nullptr) {
        // Every negative count becomes -1, which Advance treats as endless; 0 becomes a single
        // play.
        s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetId(TweenId id) {
    if (auto* s = manager_ ? manager_->Find(slot_, generation_) : nullptr) s->id = id;
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    // Changes whose lifetime and Kill group the tween follows. The subject stays as it was, so a
    // transform tween goes on moving the same object and ends when either of the two is gone.
    if (auto* s = manager_ ? manager_->Find(slot_, generation_) : nullptr) s->target = target.Id();
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* s = manager_ ? manager_->Find(slot_, generation_) : nullptr) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::From() {
    if (auto* s = manager_ ? manager_->Find(slot_, generation_) : nullptr) {
        // With a property at 5 and a given end of 0, the tween now runs from 0 to 5 and the
        // property is set to 0 at once. Setting hasStart stops Advance from reading that 0 back
        // later as a fresh start value.
        if (s->kind != TweenManager::Kind::Value) {
            const Vector4 current = manager_->Read(*s);
            s->start = s->end;
            s->end = current;
            s->hasStart = true;
            manager_->Apply(*s, s->start);
        } else {
            // A value tween has no property to read, so its two ends just trade places; its setter
            // is first called by a later step.
            std::swap(s->start, s->end);
        }
    }
    return *this;
}

Tween& Tween::SetStart(const Vector4& start) {
    if (auto* s = manager_ ? manager_->Find(slot_, generation_) : nullptr) {
        s->start = start;
        s->hasStart = true;
    }
    return *this;
}

Tween& Tween::OnUpdate(InplaceFunction<void()> callback) {
    if (auto* s = manager_ ? manager_->Find(slot_, generation_) : nullptr) {
        s->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(InplaceFunction<void()> callback) {
    if (auto* s = manager_ ? manager_->Find(slot_, generation_) : nullptr) {
        s->onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    // The generation check must come first: Complete and Release take a bare index and would end
    // whichever tween holds the slot now.
    if (manager_ == nullptr || manager_->Find(slot_, generation_) == nullptr) return;
    if (complete) {
        manager_->Complete(slot_);
    } else {
        manager_->Release(slot_);
    }
}

bool Tween::IsActive() const noexcept {
    return manager_ != nullptr && manager_->Find(slot_, generation_) != nullptr;
}

// Manager.

TweenManager::TweenManager() {
    // Slots for as many tweens at once as a busy screen runs, made now: starting a tween in play
    // then never grows the store. Beyond them it grows, once, and keeps the room.
    free_.reserve(kPreparedSlots * 2);
    releasedDuringStep_.reserve(kPreparedSlots * 2);
    slots_.resize(kPreparedSlots);
    // Pushed from high to low because Create takes from the back, so slot 0 is handed out first.
    for (std::uint32_t i = kPreparedSlots; i > 0; --i)
        free_.push_back(i - 1);
}

// A handle is valid only while its generation matches. If slot 3 is taken at generation 1 and
// released, it moves to 2, so the old handle finds nothing even after the slot is reused.
TweenManager::Slot* TweenManager::Find(std::uint32_t slot, std::uint32_t generation) noexcept {
    if (slot >= slots_.size()) return nullptr;
    Slot& s = slots_[slot];
    return s.alive && s.generation == generation ? &s : nullptr;
}

const TweenManager::Slot* TweenManager::Find(std::uint32_t slot,
                                             std::uint32_t generation) const noexcept {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.alive && s.generation == generation ? &s : nullptr;
}

Tween TweenManager::Create(Kind kind, ObjectId target, const Vector4& end, float duration) {
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    // The generation carries over from the last Release and must not be reset here, or old handles
    // would match again. The callbacks need no clearing either, since Release emptied them.
    const std::uint32_t generation = s.generation;
    s.alive = true;
    s.started = false;
    // A tween started from a callback may land in a slot the current pass has not reached yet;
    // this mark makes Step pass over it.
    s.fresh = stepping_;
    s.hasStart = false;
    s.unscaled = false;
    s.kind = kind;
    s.ease = EaseType::OutQuad;
    s.loopType = LoopType::Restart;
    s.loops = 1;
    s.id = {};
    s.target = target;
    // Only transform tweens get a subject, as Read and Apply cast it to GameObject. A colour
    // tween's target can be another kind of Object.
    s.subject = kind == Kind::Value || kind == Kind::Colour ? ObjectId{} : target;
    s.start = Vector4(0.0f);
    s.end = end;
    // A duration of 0 makes the tween complete on its first step after the delay.
    s.duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    s.delay = 0.0f;
    s.elapsed = 0.0f;
    ++active_;
    return Tween(this, index, generation);
}

Tween TweenManager::Value(float from, float to, float duration,
                          InplaceFunction<void(float)> setter) {
    Tween t = Create(Kind::Value, {}, Vector4(to, 0.0f, 0.0f, 0.0f), duration);
    Slot& s = slots_[t.slot_];
    s.start = Vector4(from, 0.0f, 0.0f, 0.0f);
    // The start is already known, so Advance has nothing to read.
    s.hasStart = true;
    s.valueSetter = std::move(setter);
    return t;
}

Tween TweenManager::MoveLocal(GameObject& target, const Vector3& to, float duration) {
    return Create(Kind::LocalPosition, target.Id(), Vector4(to, 0.0f), duration);
}

Tween TweenManager::Move(GameObject& target, const Vector3& to, float duration) {
    return Create(Kind::Position, target.Id(), Vector4(to, 0.0f), duration);
}

Tween TweenManager::Scale(GameObject& target, const Vector3& to, float duration) {
    return Create(Kind::LocalScale, target.Id(), Vector4(to, 0.0f), duration);
}

Tween TweenManager::RotateLocal(GameObject& target, const Vector3& eulerTo, float duration) {
    return Create(Kind::LocalEuler, target.Id(), Vector4(eulerTo, 0.0f), duration);
}

Tween TweenManager::ColorTo(const Object& target, InplaceFunction<Vector4()> getter,
                            InplaceFunction<void(const Vector4&)> setter, const Vector4& to,
                            float duration) {
    Tween t = Create(Kind::Colour, target.Id(), to, duration);
    Slot& s = slots_[t.slot_];
    s.getter = std::move(getter);
    s.setter = std::move(setter);
    return t;
}

Vector4 TweenManager::Read(const Slot& s) const {
    // The object is looked up by id on each call instead of being held by pointer, so a destroyed
    // one shows up as null and the stored start is returned.
    auto* object = static_cast<GameObject*>(LookupObject(s.subject));
    switch (s.kind) {
        case Kind::Value:
            return s.start;
        case Kind::LocalPosition:
            return object ? Vector4(object->transform().localPosition(), 0.0f) : s.start;
        case Kind::Position:
            return object ? Vector4(object->transform().position(), 0.0f) : s.start;
        case Kind::LocalScale:
            return object ? Vector4(object->transform().localScale(), 0.0f) : s.start;
        case Kind::LocalEuler:
            return object ? Vector4(object->transform().localEulerAngles(), 0.0f) : s.start;
        case Kind::Colour:
            return s.getter ? s.getter() : s.start;
    }
    return s.start;
}

void TweenManager::Apply(Slot& s, const Vector4& value) {
    if (s.kind == Kind::Value) {
        if (s.valueSetter) s.valueSetter(value.x);
        return;
    }
    if (s.kind == Kind::Colour) {
        if (s.setter) s.setter(value);
        return;
    }
    auto* object = static_cast<GameObject*>(LookupObject(s.subject));
    if (object == nullptr) return;
    Transform& t = object->transform();
    const Vector3 v(value);
    switch (s.kind) {
        case Kind::LocalPosition:
            t.SetLocalPosition(v);
            break;
        case Kind::Position:
            t.SetPosition(v);
            break;
        case Kind::LocalScale:
            t.SetLocalScale(v);
            break;
        case Kind::LocalEuler:
            t.SetLocalEulerAngles(v);
            break;
        default:
            break;
    }
}

void TweenManager::Release(std::uint32_t index) {
    Slot& s = slots_[index];
    // Without this check a second release would queue the index twice, and two later tweens would
    // share one slot.
    if (!s.alive) return;
    s.alive = false;
    // Makes every handle given out for this tween stale.
    ++s.generation;
    s.valueSetter.Reset();
    s.getter.Reset();
    s.setter.Reset();
    s.onUpdate.Reset();
    s.onComplete.Reset();
    --active_;
    // A slot freed during a step is reused only after it, so that no tween steps twice.
    (stepping_ ? releasedDuringStep_ : free_).push_back(index);
}

void TweenManager::Complete(std::uint32_t index) {
    Slot& s = slots_[index];
    if ((s.target && LookupObject(s.target) == nullptr) ||
        (s.subject && LookupObject(s.subject) == nullptr)) {
        Release(index);  // its target is gone: no callbacks
        return;
    }
    // A tween completed before it began has no start yet, and a Yoyo that ends reversed needs one.
    if (!s.started && !s.hasStart) s.start = Read(s);
    // Two Yoyo loops go out and back, so they finish at the start; three finish at the end. An
    // endless Yoyo that is completed by hand lands on the end.
    const bool endsReversed = s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0;
    Apply(s, endsReversed ? s.start : s.end);
    // The callbacks may start or kill tweens and move slots_; take them out first.
    InplaceFunction<void()> onUpdate = std::move(slots_[index].onUpdate);
    InplaceFunction<void()> onComplete = std::move(slots_[index].onComplete);
    // Released before the callbacks run, so inside them the tween's own handle already reports
    // inactive.
    Release(index);
    if (onUpdate) onUpdate();
    if (onComplete) onComplete();
}

bool TweenManager::Advance(std::uint32_t index, float dt) {
    Slot& s = slots_[index];
    if ((s.target && LookupObject(s.target) == nullptr) ||
        (s.subject && LookupObject(s.subject) == nullptr)) {
        Release(index);  // the target is gone: die without callbacks
        return false;
    }
    s.elapsed += dt;
    // Elapsed time includes the delay. Returning true means the tween is still alive, not that it
    // wrote a value.
    if (s.elapsed < s.delay) return true;
    if (!s.started) {
        s.started = true;
        if (!s.hasStart) s.start = Read(s);
    }
    // Time past the delay is kept: with a delay of 0.5 and 0.6 elapsed, the tween is already 0.1
    // seconds in.
    const float local = s.elapsed - s.delay;
    // Must come before the division below.
    if (s.duration <= 0.0f) {
        Complete(index);
        return false;
    }
    const float cycles = local / s.duration;
    // Sums of frame times fall a hair short of round figures; a tween of exactly N frames ends
    // on its Nth.
    if (s.loops > 0 && cycles + kTimeTolerance >= static_cast<float>(s.loops)) {
        Complete(index);
        return false;
    }
    // The fraction is the place within the current loop. At 1.25 cycles, Restart gives 0.25, while
    // Yoyo is in its odd loop and gives 0.75. The flip comes before easing, so the way back
    // retraces the same curve.
    float progress = cycles - std::floor(cycles);
    if (s.loopType == LoopType::Yoyo && static_cast<std::int64_t>(std::floor(cycles)) % 2 == 1) {
        progress = 1.0f - progress;
    }
    const float eased = EvaluateEase(s.ease, progress);
    Apply(s, s.start + (s.end - s.start) * eased);
    // The setter run by Apply may have killed this tween; Release then left onUpdate empty, so
    // nothing is called.
    if (slots_[index].onUpdate) slots_[index].onUpdate();
    return true;
}

void TweenManager::Step(float deltaTime, float unscaledDeltaTime) {
    stepping_ = true;
    // Fixed before the walk, so slots appended by callbacks wait for the next step.
    const std::size_t count = slots_.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        Slot& s = slots_[i];
        if (!s.alive) continue;
        if (s.fresh) {
            s.fresh = false;
            continue;
        }
        Advance(i, s.unscaled ? unscaledDeltaTime : deltaTime);
    }
    // Clears the marks the walk did not meet, on slots behind it or appended beyond the count;
    // left set, they would cost those tweens another step.
    for (Slot& s : slots_)
        s.fresh = false;
    stepping_ = false;
    // Only now can freed slots be handed out again, with the walk over and the stepping flag down.
    free_.insert(free_.end(), releasedDuringStep_.begin(), releasedDuringStep_.end());
    releasedDuringStep_.clear();
}

int TweenManager::Kill(const Object& target, TweenId id, bool complete) {
    const ObjectId targetId = target.Id();
    int killed = 0;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        // An empty id matches every tween of the target. Value tweens are found here only after
        // SetTarget.
        if (!s.alive || s.target != targetId || (id && s.id != id)) continue;
        ++killed;
        if (complete) {
            Complete(i);
        } else {
            Release(i);
        }
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].alive) continue;
        // Tweens whose target is already gone are counted too, though Complete drops them without
        // callbacks.
        ++killed;
        if (complete) {
            Complete(i);
        } else {
            Release(i);
        }
    }
    return killed;
}

bool TweenManager::IsTweening(const Object& target, TweenId id) const noexcept {
    const ObjectId targetId = target.Id();
    for (const Slot& s : slots_) {
        // A tween still waiting out its delay counts as tweening, since it is alive from Create
        // onwards.
        if (s.alive && s.target == targetId && (!id || s.id == id)) return true;
    }
    return false;
}

}  // namespace engine
