// Retrying failed ad loads with growing delays.
//
// An ExpBackoff is one schedule: a name, the call to retry, a table of delays {0, 1, 2} s and the
// index of the next delay. Start takes the delay at the index and moves the index up unless it is
// on the last entry; a delay of 0 calls at once, a longer one waits (scaled game time) and then
// calls. Consecutive failures therefore retry after 0, 1, 2, 2, ... seconds; Reset (a load that
// worked) sets the index back to 0 and cancels a wait.
//
// ExponentialBackoff is the host that runs the waits: a scene singleton kept across loads, so a
// retry pending while a scene reloads still happens.
//
// What must stay true:
// - One wait at a time: Start while a wait is pending does nothing, so a second failure never
//   doubles the retries.
// - The schedule's owner may go at any time: a schedule cancels its wait when destroyed, and a
//   host that goes takes its waits with it (the schedule then reads as not waiting).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "core/MonoSingleton.h"
#include "engine/routine/Routine.h"

namespace ZelvoGames {

class ExponentialBackoff final : public MonoSingleton<ExponentialBackoff> {
public:
    class ExpBackoff {
    public:
        static constexpr std::array<float, 3> kDelays{0.0f, 1.0f, 2.0f};

        ExpBackoff(std::string name, std::function<void()> callback);
        ~ExpBackoff();
        ExpBackoff(const ExpBackoff&) = delete;
        ExpBackoff& operator=(const ExpBackoff&) = delete;

        void Start();
        // Cancels a pending wait; the index stays.
        void Stop();
        // Index back to 0 and no wait.
        void Reset();

        [[nodiscard]] bool IsWaiting() const noexcept { return waiting_; }
        [[nodiscard]] std::size_t index() const noexcept { return index_; }
        [[nodiscard]] const std::string& name() const noexcept { return name_; }

    private:
        // Clears the wait's mark when its routine ends, however it ends (stopped, or its host
        // gone), unless the routine already did.
        struct WaitMark {
            ExpBackoff* owner;
            ~WaitMark() {
                if (owner != nullptr) owner->ClearWait();
            }
        };

        engine::Routine Wait(float seconds);
        void ClearWait() noexcept;

        std::string name_;
        std::function<void()> callback_;
        std::size_t index_ = 0;
        bool waiting_ = false;
        engine::Ref<ExponentialBackoff> host_;
        engine::RoutineHandle wait_;
    };
};

}  // namespace ZelvoGames
