#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <compare>

#include "engine/scene/World.h"

namespace engine {

namespace {

// One collider as this pass sees it.
struct Entry {
    Collider* collider = nullptr;
    std::uint64_t key = 0;
    const Rigidbody* body = nullptr;
    Shape from;           // at the previous pass (the same as `to` when it was not there)
    Shape to;             // now
    float travel = 0.0f;  // how far any point of it moved since the previous pass, at most
    Vector3 sweptCenter{0.0f};
    float sweptRadius = 0.0f;  // a sphere about sweptCenter holds it all frame long
};

// Ids pack index and generation, so a reused slot never inherits a pair. The world is kept only
// to tell the pairs of several worlds apart; it is never dereferenced.
struct PairKey {
    const World* world = nullptr;
    std::uint64_t first = 0;  // the smaller collider key
    std::uint64_t second = 0;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

struct Enter {
    Ref<Collider> a;
    Ref<Collider> b;
};

// All of it reused from pass to pass: once at their working sizes the vectors never grow.
struct ContactState {
    std::vector<Entry> entries;
    std::vector<PairKey> touching;  // sorted: the pairs that touched at the last pass
    std::vector<PairKey> next;
    std::vector<Enter> enters;
};

// Room for a busy scene from the start, so play never grows them mid-frame.
constexpr std::size_t kReservedColliders = 256;
constexpr std::size_t kReservedPairs = 256;

ContactState& State() {
    static ContactState state = [] {
        ContactState s;
        s.entries.reserve(kReservedColliders);
        s.touching.reserve(kReservedPairs);
        s.next.reserve(kReservedPairs);
        s.enters.reserve(kReservedPairs);
        return s;
    }();
    return state;
}

std::uint64_t KeyOf(const Object& object) noexcept {
    const ObjectId id = object.Id();
    return (std::uint64_t{id.index} << 32) | id.generation;
}

bool Alive(const Collider& collider) noexcept {
    return collider.isActiveAndEnabled() && !collider.gameObject().isDestroyed();
}

float Travel(const Shape& from, const Shape& to) noexcept {
    const float linear = glm::length(to.center - from.center);
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(from.rotation, to.rotation)));
    const float angle = 2.0f * std::acos(cosHalf);
    const float travel = linear + angle * std::max(from.BoundingRadius(), to.BoundingRadius());
    return std::isfinite(travel) ? travel : 0.0f;
}

Entry MakeEntry(Collider& collider, const Shape& previous, bool hasPrevious) {
    Entry e;
    e.collider = &collider;
    e.key = KeyOf(collider);
    e.body = collider.gameObject().GetComponentInParent<Rigidbody>();
    e.to = collider.WorldShape();
    e.from = hasPrevious ? previous : e.to;
    e.travel = Travel(e.from, e.to);
    e.sweptCenter = 0.5f * (e.from.center + e.to.center);
    e.sweptRadius = 0.5f * glm::length(e.to.center - e.from.center) +
                    std::max(e.from.BoundingRadius(), e.to.BoundingRadius());
    return e;
}

// Sub-steps for one collider: none of its points moves more than half its thinnest size per
// step. A shape of no thickness gets the most steps there are.
int StepsFor(const Entry& e) noexcept {
    if (e.travel <= 0.0f) return 1;
    const float step = 0.5f * std::min(e.from.SmallestSize(), e.to.SmallestSize());
    const float steps = step > 0.0f ? std::ceil(e.travel / step) : float{Physics::kMaxSubSteps};
    if (!(steps >= 1.0f)) return 1;  // not a number
    return steps >= float{Physics::kMaxSubSteps} ? Physics::kMaxSubSteps : static_cast<int>(steps);
}

enum class Touch : std::uint8_t { None, OnTheWay, AtTheEnd };

Touch Touching(const Entry& a, const Entry& b) noexcept {
    const Vector3 d = a.sweptCenter - b.sweptCenter;
    const float reach = a.sweptRadius + b.sweptRadius;
    if (!(glm::dot(d, d) <= reach * reach)) return Touch::None;
    if (ShapesOverlap(a.to, b.to)) return Touch::AtTheEnd;
    const int steps = std::max(StepsFor(a), StepsFor(b));
    // The start of the frame is left out: a pair that touched then was the last pass's
    // business, and counting it again would keep a separated pair alive a frame too long.
    for (int k = 1; k < steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        if (ShapesOverlap(BlendShapes(a.from, a.to, t), BlendShapes(b.from, b.to, t))) {
            return Touch::OnTheWay;
        }
    }
    return Touch::None;
}

void FindPairs(const World& world, ContactState& state) {
    state.next.clear();
    state.enters.clear();
    // Pairs of other worlds are theirs to keep.
    for (const PairKey& key : state.touching) {
        if (key.world != &world) state.next.push_back(key);
    }
    const auto& entries = state.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            const Entry& a = entries[i];
            const Entry& b = entries[j];
            if (a.body != nullptr && a.body == b.body) continue;
            const Touch touch = Touching(a, b);
            if (touch == Touch::None) continue;
            const PairKey key{&world, std::min(a.key, b.key), std::max(a.key, b.key)};
            // Only a pair still overlapping at the end of the frame is kept: one that touched
            // on the way and came out again has left, and may enter afresh.
            if (touch == Touch::AtTheEnd) state.next.push_back(key);
            if (!std::binary_search(state.touching.begin(), state.touching.end(), key)) {
                state.enters.push_back({Ref<Collider>(a.collider), Ref<Collider>(b.collider)});
            }
        }
    }
    std::sort(state.next.begin(), state.next.end());
    state.touching.swap(state.next);
}

// Every enabled behaviour of `self`'s object hears of `other`. Anything may be destroyed or
// switched off by the call before, so both are looked up again before each call.
void Notify(const Ref<Collider>& self, const Ref<Collider>& other) {
    const Collider* receiver = self.Get();
    if (receiver == nullptr || !Alive(*receiver)) return;
    const Ref<GameObject> object(receiver->gameObject());
    for (std::size_t i = 0;; ++i) {
        const GameObject* go = object.Get();
        Collider* partner = other.Get();
        // Destroyed counts as none: a partner gone or switched off is not reported.
        if (go == nullptr || go->isDestroyed() || partner == nullptr || !Alive(*partner)) return;
        if (i >= go->componentCount()) return;
        auto* behaviour = dynamic_cast<Behaviour*>(&go->GetComponentAt(i));
        if (behaviour != nullptr && behaviour->isActiveAndEnabled()) {
            behaviour->OnTriggerEnter(*partner);
        }
    }
}

}  // namespace

void Physics::ContactPass(World& world) {
    ContactState& state = State();
    state.entries.clear();
    for (Collider* collider : Collider::All()) {
        if (&collider->world() != &world || !Alive(*collider)) continue;
        state.entries.push_back(MakeEntry(*collider, collider->previous_, collider->hasPrevious_));
    }
    FindPairs(world, state);
    // Poses are remembered before any callback runs: a callback that moves or destroys
    // something must not change what this frame swept.
    for (const Entry& e : state.entries) {
        e.collider->previous_ = e.to;
        e.collider->hasPrevious_ = true;
    }
    // Callbacks walk the snapshot of enters, never the collider list they may change.
    for (const Enter& enter : state.enters) {
        Notify(enter.a, enter.b);
        Notify(enter.b, enter.a);
    }
    state.entries.clear();  // holds plain pointers: never keep them past the pass
}

void Physics::ResetContacts() noexcept {
    State().touching.clear();
}

}  // namespace engine
