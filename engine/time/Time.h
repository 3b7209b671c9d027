// Frame time: scaled by the global time scale, unscaled, and the fixed physics step.
//
// The world owns one Time. The loop feeds it a reading of a Clock once per frame; the clock is
// real time in play and a fixed step in headless runs and tests, so a run can be replayed frame
// for frame. Game timers read deltaTime (it follows the time scale, so slow motion slows them
// all); user-interface timers that must ignore slow motion read unscaledDeltaTime.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start; never decreases.
    [[nodiscard]] virtual double Now() = 0;
    // Called once at the start of every frame, before Now().
    virtual void Tick() {}
};

class RealClock final : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    [[nodiscard]] double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Advances by exactly 1 / fps per frame.
class FixedStepClock final : public Clock {
public:
    explicit FixedStepClock(double framesPerSecond = 60.0) noexcept
        : step_(framesPerSecond > 0.0 ? 1.0 / framesPerSecond : 1.0 / 60.0) {}
    [[nodiscard]] double Now() override { return static_cast<double>(ticks_) * step_; }
    void Tick() override { ++ticks_; }
    [[nodiscard]] double step() const noexcept { return step_; }

private:
    double step_;
    std::int64_t ticks_ = 0;
};

class Time {
public:
    // Time of this frame, scaled; the fixed step while fixed updates run.
    [[nodiscard]] float deltaTime() const noexcept {
        return inFixedStep_ ? fixedDeltaTime_ : deltaTime_;
    }
    [[nodiscard]] float unscaledDeltaTime() const noexcept { return unscaledDeltaTime_; }
    [[nodiscard]] float fixedDeltaTime() const noexcept { return fixedDeltaTime_; }
    [[nodiscard]] float timeScale() const noexcept { return timeScale_; }
    [[nodiscard]] float maximumDeltaTime() const noexcept { return maximumDeltaTime_; }
    // Scaled seconds since start, at the beginning of this frame.
    [[nodiscard]] double time() const noexcept { return inFixedStep_ ? fixedTime_ : time_; }
    [[nodiscard]] double unscaledTime() const noexcept { return unscaledTime_; }
    [[nodiscard]] double fixedTime() const noexcept { return fixedTime_; }
    // Clock seconds since the first frame, whatever the time scale and the delta clamp.
    [[nodiscard]] double realtimeSinceStartup() const noexcept { return realtime_; }
    [[nodiscard]] std::int64_t frameCount() const noexcept { return frameCount_; }
    [[nodiscard]] bool inFixedStep() const noexcept { return inFixedStep_; }

    // Negative or not-a-number scales are refused (one warning) and leave the scale unchanged.
    void SetTimeScale(float scale) noexcept;
    void SetFixedDeltaTime(float step) noexcept;
    // A frame longer than this (a hitch, a debugger pause) counts as this long.
    void SetMaximumDeltaTime(float seconds) noexcept;

    // The loop's side: start a frame at a clock reading.
    void BeginFrame(double clockNow) noexcept;
    // Fixed steps owed by the scaled time of this frame; call StepFixed for each.
    [[nodiscard]] bool FixedStepDue() const noexcept;
    void BeginFixedStep() noexcept;
    void EndFixedStep() noexcept { inFixedStep_ = false; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double realtime_ = 0.0;
    double lastClock_ = 0.0;
    double firstClock_ = 0.0;
    std::int64_t frameCount_ = 0;
    bool started_ = false;
    bool inFixedStep_ = false;
};

}  // namespace engine
