/*
 * Runs one retry schedule, either calling back directly or through a coroutine on the host. The
 * waiting_ mark guards the schedule: it is set before the routine starts and cleared on each way
 * out of it.
 */
#include "services/ExponentialBackoff.h"

#include <utility>

#include "engine/debug/Log.h"

namespace ZelvoGames {

using ExpBackoff = ExponentialBackoff::ExpBackoff;

ExpBackoff::ExpBackoff(std::string name, std::function<void()> callback)
    : name_(std::move(name)), callback_(std::move(callback)) {}

ExpBackoff::~ExpBackoff() {
    Stop();
}

void ExpBackoff::Start() {
    if (waiting_) return;
    const float delay = kDelays[index_];
    // Moved on before the callback runs, since a callback that fails at once may call Start again
    // and must get the next delay.
    if (index_ + 1 < kDelays.size()) ++index_;
    if (delay <= 0.0f) {
        if (callback_) callback_();
        return;
    }
    ExponentialBackoff* host = ExponentialBackoff::Instance();
    if (host == nullptr || !host->isActiveAndEnabled()) {
        engine::Debug::LogWarning("No retry host in the scene: the " + name_ +
                                  " retry is not scheduled.");
        return;
    }
    host_ = *host;
    waiting_ = true;
    const engine::RoutineHandle handle = host->StartRoutine(Wait(delay));
    // A routine that could not start has already cleared the mark.
    if (waiting_) wait_ = handle;
}

void ExpBackoff::Stop() {
    if (!waiting_) return;
    if (ExponentialBackoff* host = host_.Get()) host->StopRoutine(wait_);
    ClearWait();
}

void ExpBackoff::Reset() {
    index_ = 0;
    Stop();
}

void ExpBackoff::ClearWait() noexcept {
    waiting_ = false;
    wait_ = {};
}

engine::Routine ExpBackoff::Wait(float seconds) {
    // Lives in the coroutine's frame, so destroying the frame in mid-wait clears the mark too.
    // After the wait its owner is nulled; otherwise its destructor would wipe out a wait just
    // started by the callback.
    WaitMark mark{this};
    co_await engine::WaitSeconds{seconds};
    // Cleared before the call, which may fail at once and start the next wait.
    mark.owner = nullptr;
    ClearWait();
    if (callback_) callback_();
}

}  // namespace ZelvoGames
