#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/debug/Log.h"

namespace engine {

void Time::SetTimeScale(float scale) noexcept {
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Debug::LogWarning("Time scale must be a finite value of 0 or more; got " +
                          std::to_string(scale) + ", keeping " + std::to_string(timeScale_) + ".");
        return;
    }
    timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float step) noexcept {
    if (!(step > 0.0f) || !std::isfinite(step)) {
        Debug::LogWarning("Fixed time step must be positive; got " + std::to_string(step) + ".");
        return;
    }
    fixedDeltaTime_ = step;
}

void Time::SetMaximumDeltaTime(float seconds) noexcept {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Debug::LogWarning("Maximum frame time must be positive; got " + std::to_string(seconds) +
                          ".");
        return;
    }
    maximumDeltaTime_ = seconds;
}

void Time::BeginFrame(double clockNow) noexcept {
    if (!started_) {
        // The first frame has no previous reading; measure from the clock's origin.
        started_ = true;
        lastClock_ = 0.0;
        firstClock_ = 0.0;
    }
    const double elapsed = std::max(0.0, clockNow - lastClock_);
    lastClock_ = clockNow;
    realtime_ = clockNow - firstClock_;

    const double frame = std::min(elapsed, static_cast<double>(maximumDeltaTime_));
    unscaledDeltaTime_ = static_cast<float>(frame);
    deltaTime_ = static_cast<float>(frame * timeScale_);
    // Totals add in double so that long runs do not drift.
    unscaledTime_ += frame;
    time_ += frame * timeScale_;
    ++frameCount_;
}

bool Time::FixedStepDue() const noexcept {
    // A small tolerance keeps a 50 Hz step on a 60 Hz clock from drifting a step late.
    return fixedTime_ + fixedDeltaTime_ <= time_ + 1e-9;
}

void Time::BeginFixedStep() noexcept {
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
}

}  // namespace engine
