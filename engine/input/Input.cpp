// The input state: the touches and keys being fed this frame, and the readings published for it.
//
// Fed state and published readings are kept apart so that a feed never changes what game code
// reads mid-frame; EndFrameFeed is the only place readings change (besides Reset).
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/debug/Log.h"

namespace engine {

namespace {

// Count is the last enumerator, so this is the number of real keys and the length of both key
// arrays.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// One finger from the frame it went down to the frame its end is reported.
struct TouchSlot {
    int fingerId = 0;
    Vector2 downPosition{0.0f};
    Vector2 position{0.0f};          // the latest fed
    Vector2 reportedPosition{0.0f};  // as published in the last frame it was reported
    // Means something only once lifted is set; until then it is just the default.
    TouchPhase endPhase = TouchPhase::Ended;
    bool reported = false;     // published at least once (its Began is out)
    bool lifted = false;       // its end was fed
    bool endReported = false;  // its end is out: dropped at the next feed
};

// raw is the direction of the keys this frame, -1, 0 or 1; value trails it across frames.
struct AxisState {
    float value = 0.0f;
    float raw = 0.0f;
};

// held lasts across frames, while down and up mark changes within one frame, and both can be set
// together.
struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
};

// Feeding writes slots and the fed members; game code reads touches, keys, the axes and text,
// which EndFrameFeed fills from them.
struct InputState {
    // In the order the fingers went down; finished slots are removed keeping that order.
    std::array<TouchSlot, Input::kMaxTouches> slots{};
    int slotCount = 0;
    std::array<Touch, Input::kMaxTouches> touches{};
    int touchCount = 0;

    std::array<KeyState, kKeyCount> fedKeys{};
    std::array<KeyState, kKeyCount> keys{};

    AxisState horizontal;
    AxisState vertical;

    std::array<char, Input::kMaxTextBytes> fedText{};
    std::size_t fedTextSize = 0;
    std::array<char, Input::kMaxTextBytes> text{};
    std::size_t textSize = 0;

    bool multiTouch = true;
};

InputState& State() noexcept {
    static InputState state;
    return state;
}

// Gives a reference to the pointer itself, so SetFeedListener can assign through it. It lives
// outside InputState, which is why Reset leaves the listener in place.
TouchFeedListener*& Listener() noexcept {
    static TouchFeedListener* listener = nullptr;
    return listener;
}

// The finger's slot that has not been lifted, or nullptr.
TouchSlot* FindOpen(int fingerId) noexcept {
    InputState& s = State();
    for (int i = 0; i < s.slotCount; ++i) {
        TouchSlot& slot = s.slots[static_cast<std::size_t>(i)];
        if (slot.fingerId == fingerId && !slot.lifted) return &slot;
    }
    return nullptr;
}

bool AnyOpen() noexcept {
    const InputState& s = State();
    for (int i = 0; i < s.slotCount; ++i) {
        if (!s.slots[static_cast<std::size_t>(i)].lifted) return true;
    }
    return false;
}

// Compacts in place: kept never runs ahead of i, so no slot is overwritten before it has been
// read. With slots 7, 8, 9 and only 8 finished, 9 moves to index 1 and slotCount becomes 2.
void DropFinishedTouches() noexcept {
    // By hand: std::stable_partition may take a heap buffer.
    InputState& s = State();
    int kept = 0;
    for (int i = 0; i < s.slotCount; ++i) {
        const TouchSlot& slot = s.slots[static_cast<std::size_t>(i)];
        if (!slot.endReported) s.slots[static_cast<std::size_t>(kept++)] = slot;
    }
    s.slotCount = kept;
}

void Begin(int fingerId, Vector2 position) noexcept {
    InputState& s = State();
    // Comes before the multi-touch test: with multi-touch off, the finger's own open slot would
    // otherwise make AnyOpen refuse the repeat instead of taking it as a move.
    if (TouchSlot* open = FindOpen(fingerId)) {
        Debug::LogWarning("Input: finger " + std::to_string(fingerId) +
                          " began again while down; taken as a move.");
        open->position = position;
        return;
    }
    // A lifted finger whose end is still to be published does not count as open, so a new touch
    // may start right behind it.
    if (!s.multiTouch && AnyOpen()) return;
    // Lifted slots still waiting for their end to go out take up room here too.
    if (s.slotCount >= Input::kMaxTouches) {
        Debug::LogWarning("Input: more than " + std::to_string(Input::kMaxTouches) +
                          " touches; finger " + std::to_string(fingerId) + " ignored.");
        return;
    }
    TouchSlot& slot = s.slots[static_cast<std::size_t>(s.slotCount++)];
    // The array element may hold flags from an earlier touch; a leftover reported or lifted would
    // skip the Began or end the touch at once.
    slot = TouchSlot{};
    slot.fingerId = fingerId;
    slot.downPosition = position;
    slot.position = position;
}

// Lets out one phase per call, which is how a quick tap spreads over two frames. Down at (10, 10),
// then lifted at (14, 10) in the same frame: the first call gives Began at (10, 10) with no delta,
// the second Ended at (14, 10) with delta (4, 0).
Touch Publish(TouchSlot& slot) noexcept {
    Touch touch;
    touch.fingerId = slot.fingerId;
    if (!slot.reported) {
        slot.reported = true;
        // Starts from the down point, not the latest position, so movement already fed this frame
        // lands in the next delta.
        slot.reportedPosition = slot.downPosition;
        touch.position = slot.downPosition;
        touch.phase = TouchPhase::Began;
        return touch;
    }
    touch.position = slot.position;
    touch.deltaPosition = slot.position - slot.reportedPosition;
    slot.reportedPosition = slot.position;
    if (slot.lifted) {
        // The slot is kept for now, since its touch is being read this frame; DropFinishedTouches
        // removes it at the next feed.
        slot.endReported = true;
        touch.phase = slot.endPhase;
    } else {
        touch.phase =
            touch.deltaPosition != Vector2{0.0f} ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    return touch;
}

// Lands exactly on the target when it is within maxStep, so the value cannot overshoot or jitter
// around it.
float MoveTowards(float current, float target, float maxStep) noexcept {
    if (std::fabs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

void StepAxis(AxisState& axis, bool negative, bool positive, float deltaTime) noexcept {
    // Opposite keys held together cancel to 0, and the axis then drifts back to rest as if neither
    // were held.
    axis.raw = static_cast<float>(positive) - static_cast<float>(negative);
    if (axis.raw == 0.0f) {
        axis.value = MoveTowards(axis.value, 0.0f, Input::kAxisGravity * deltaTime);
        return;
    }
    // The product is negative only when the value lies on the other side of rest. At 0.6 with raw
    // -1 and a step of 0.1 s, the value snaps to 0 and then reaches -0.3 in the same call.
    if (axis.value * axis.raw < 0.0f) axis.value = 0.0f;
    axis.value = MoveTowards(axis.value, axis.raw, Input::kAxisSensitivity * deltaTime);
}

// Reads the published keys, so EndFrameFeed must copy fedKeys before it steps the axes. There is
// no range check: pass real keys only.
bool Held(Key key) noexcept {
    return State().keys[static_cast<std::size_t>(key)].held;
}

const AxisState* FindAxis(std::string_view name) noexcept {
    if (name == "Horizontal") return &State().horizontal;
    if (name == "Vertical") return &State().vertical;
    return nullptr;
}

// Key has an unsigned underlying type, so one upper bound is enough; Key::Count itself is refused.
bool ValidKey(Key key) noexcept {
    return static_cast<std::size_t>(key) < kKeyCount;
}

}  // namespace

int Input::touchCount() noexcept {
    return State().touchCount;
}

// The reference points into the published array, whose contents the next EndFrameFeed or Reset
// replaces; copy the touch to keep it longer.
const Touch& Input::GetTouch(int index) noexcept {
    const InputState& s = State();
    if (index < 0 || index >= s.touchCount) {
        // Static because the caller gets a reference that must outlive this call.
        static const Touch kNone{};
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) +
                        " is out of range (touchCount " + std::to_string(s.touchCount) + ").");
        return kNone;
    }
    return s.touches[static_cast<std::size_t>(index)];
}

bool Input::multiTouchEnabled() noexcept {
    return State().multiTouch;
}

void Input::SetMultiTouchEnabled(bool enabled) noexcept {
    State().multiTouch = enabled;
}

bool Input::GetKey(Key key) noexcept {
    return ValidKey(key) && State().keys[static_cast<std::size_t>(key)].held;
}

bool Input::GetKeyDown(Key key) noexcept {
    return ValidKey(key) && State().keys[static_cast<std::size_t>(key)].down;
}

bool Input::GetKeyUp(Key key) noexcept {
    return ValidKey(key) && State().keys[static_cast<std::size_t>(key)].up;
}

float Input::GetAxis(std::string_view name) noexcept {
    const AxisState* axis = FindAxis(name);
    return axis != nullptr ? axis->value : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) noexcept {
    const AxisState* axis = FindAxis(name);
    return axis != nullptr ? axis->raw : 0.0f;
}

// A view of the published buffer, good until the next EndFrameFeed or Reset. Use its size: no
// terminator is written.
std::string_view Input::inputString() noexcept {
    const InputState& s = State();
    return {s.text.data(), s.textSize};
}

// Clears the key edges and the text but leaves held alone, because a key stays down across frames
// until its release is fed.
void Input::BeginFrameFeed() noexcept {
    InputState& s = State();
    DropFinishedTouches();
    for (KeyState& key : s.fedKeys) {
        key.down = false;
        key.up = false;
    }
    s.fedTextSize = 0;
}

void Input::SetFeedListener(TouchFeedListener* listener) noexcept {
    Listener() = listener;
}

TouchFeedListener* Input::feedListener() noexcept {
    return Listener();
}

void Input::FeedTouch(int fingerId, Vector2 position, TouchPhase phase) noexcept {
    if (TouchFeedListener* listener = Listener()) listener->TouchFed(fingerId, position, phase);
    if (phase == TouchPhase::Began) {
        Begin(fingerId, position);
        return;
    }
    // A finger that tapped and came down again may own two slots; the lifted one is skipped, so
    // events reach the newer touch.
    TouchSlot* slot = FindOpen(fingerId);
    if (slot == nullptr) return;
    // Several moves in one frame collapse into the last. The end's own position is taken too, so
    // the final delta includes it.
    slot->position = position;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        slot->lifted = true;
        slot->endPhase = phase;
    }
}

void Input::FeedKey(Key key, bool down) noexcept {
    if (!ValidKey(key)) {
        Debug::LogWarning("Input: key " + std::to_string(static_cast<int>(key)) +
                          " is not a known key; ignored.");
        return;
    }
    KeyState& fed = State().fedKeys[static_cast<std::size_t>(key)];
    if (down == fed.held) return;  // key repeat, or a release we never saw pressed
    // Edges accumulate over the frame: press, release, press leaves held, down and up all true.
    fed.held = down;
    (down ? fed.down : fed.up) = true;
}

void Input::FeedText(std::string_view utf8) noexcept {
    InputState& s = State();
    // fedTextSize never exceeds the buffer, so the subtraction cannot wrap. With 250 of 255 bytes
    // used, a 6-byte piece is refused whole, not cut inside a character, while a later 5-byte one
    // still fits.
    if (utf8.size() > s.fedText.size() - s.fedTextSize) {
        Debug::LogWarning("Input: more than " + std::to_string(kMaxTextBytes) +
                          " bytes of text in one frame; the rest is dropped.");
        return;
    }
    std::copy(utf8.begin(), utf8.end(),
              s.fedText.begin() + static_cast<std::ptrdiff_t>(s.fedTextSize));
    s.fedTextSize += utf8.size();
}

void Input::EndFrameFeed(float deltaTime) noexcept {
    InputState& s = State();
    // Slots whose end went out last frame, in case this frame's feed did not begin with
    // BeginFrameFeed.
    DropFinishedTouches();
    // Slot i becomes touch i, so GetTouch follows the order in which the fingers went down.
    s.touchCount = s.slotCount;
    for (int i = 0; i < s.slotCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        s.touches[at] = Publish(s.slots[at]);
    }

    // Must come before the edges are cleared below, or down and up would never be seen, and before
    // the axes are stepped, or they would lag a frame behind the keys.
    s.keys = s.fedKeys;
    // A tap within the frame shows as down and up; it is not held at the frame's end.
    for (KeyState& key : s.fedKeys) {
        key.down = false;
        key.up = false;
    }

    // A zero step leaves the axis value where it is, apart from the snap to rest on a reversed
    // direction; raw is updated regardless.
    const float dt = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0f;
    StepAxis(s.horizontal, Held(Key::Left) || Held(Key::A), Held(Key::Right) || Held(Key::D), dt);
    StepAxis(s.vertical, Held(Key::Down) || Held(Key::S), Held(Key::Up) || Held(Key::W), dt);

    std::copy_n(s.fedText.begin(), s.fedTextSize, s.text.begin());
    s.textSize = s.fedTextSize;
    // Emptied here as well as in BeginFrameFeed, so text is not published twice if the next feed
    // lacks its opening call.
    s.fedTextSize = 0;
}

void Input::Reset() noexcept {
    InputState& s = State();
    // The assignment below replaces the whole state, so the switch is carried across by hand.
    const bool multiTouch = s.multiTouch;
    s = InputState{};
    s.multiTouch = multiTouch;
}

}  // namespace engine
