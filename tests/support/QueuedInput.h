// Touch sources for tests: a queue of the next frame's events, and a source made of a callable.
// Add them to the platform a test runs frames with (WorldTest's platform has `input` already).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/TouchSource.h"

namespace testing_support {

// The events queued since the last frame, fed in the order queued, then forgotten.
class QueuedInput final : public engine::TouchSource {
public:
    QueuedInput() {
        touches_.reserve(16);
        keys_.reserve(8);
        text_.reserve(engine::Input::kMaxTextBytes);
    }

    void Touch(engine::Vector2 position, engine::TouchPhase phase, int finger = 0) {
        touches_.push_back({finger, position, phase});
    }
    void Key(engine::Key key, bool down) { keys_.emplace_back(key, down); }
    void Text(std::string_view utf8) { text_ += utf8; }

    void Feed(engine::World& /*world*/) override {
        for (const Event& t : touches_)
            engine::Input::FeedTouch(t.finger, t.position, t.phase);
        for (const auto& [key, down] : keys_)
            engine::Input::FeedKey(key, down);
        if (!text_.empty()) engine::Input::FeedText(text_);
        touches_.clear();
        keys_.clear();
        text_.clear();
    }

private:
    struct Event {
        int finger;
        engine::Vector2 position;
        engine::TouchPhase phase;
    };
    std::vector<Event> touches_;
    std::vector<std::pair<engine::Key, bool>> keys_;
    std::string text_;
};

// Feeds whatever `feed(world)` feeds, every frame (a finger held and moving, a bot of a test).
template <class Fn>
class FunctionSource final : public engine::TouchSource {
public:
    explicit FunctionSource(Fn feed) : feed_(std::move(feed)) {}
    void Feed(engine::World& world) override { feed_(world); }
    [[nodiscard]] Fn& feed() noexcept { return feed_; }

private:
    Fn feed_;
};

}  // namespace testing_support
