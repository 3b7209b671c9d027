// A world driven frame by frame with a fixed clock, with its log captured, touches queued through
// `input`, and the process-wide state put back before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Loop.h"
#include "engine/app/ProcessState.h"
#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "tests/support/QueuedInput.h"

namespace testing_support {

// Hook calls written as "name.Hook", shared by the behaviours of one test.
class Journal {
public:
    void Write(const std::string& entry) { entries_.push_back(entry); }
    [[nodiscard]] std::vector<std::string> Take() { return std::exchange(entries_, {}); }

private:
    std::vector<std::string> entries_;
};

// Runs `Reset` (the process-state reset of the layer a test stands on) when made and when gone.
// Declared first in a fixture, it runs before every other member is made and after all are gone.
template <void (*Reset)() noexcept>
class ProcessStateGuard {
public:
    ProcessStateGuard() noexcept { Reset(); }
    ~ProcessStateGuard() { Reset(); }
    ProcessStateGuard(const ProcessStateGuard&) = delete;
    ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;
};

template <void (*Reset)() noexcept>
class BasicWorldTest : public ::testing::Test {
protected:
    BasicWorldTest() {
        world.MakeCurrent();
        platform.AddTouchSource(input);
    }

    // Runs n frames at 60 fps.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine::RunFrame(world, clock, platform);
    }

    ProcessStateGuard<Reset> processState;
    engine::LogCapture log;
    engine::ScopedSettings settings;  // a fresh store in memory for every test
    Journal journal;                  // outlives the world, whose teardown still writes to it
    QueuedInput input;                // the next frame's touches, keys and text
    engine::World world;
    engine::FixedStepClock clock{60.0};
    engine::FramePlatform platform;
};

// The engine's tests.
using WorldTest = BasicWorldTest<&engine::ResetProcessState>;

class Recorder : public engine::Behaviour {
public:
    explicit Recorder(Journal& journal, std::string label = {})
        : journal_(journal), label_(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (recordUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (recordUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    bool recordUpdates = false;

private:
    void Note(const char* hook) { journal_.Write((label_.empty() ? name() : label_) + "." + hook); }
    Journal& journal_;
    std::string label_;
};

}  // namespace testing_support
