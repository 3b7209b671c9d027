// Runs the routines of one world.
//
// Rules that callers rely on:
// - A wait is never satisfied in the frame it began, except EndOfFrame, which resumes after this
//   frame renders (or after the next one when it began in the end-of-frame pass itself).
// - Stopping a routine destroys its frame at once, or, when the routine is executing right now
//   (it stopped itself, or its own object was switched off from inside it), as soon as it next
//   suspends. A destroyed frame is never resumed.
// - A child routine that ends resumes its waiting parent immediately, in the same pass.
// Entries live in a reused slot array; routines started during a pass wait for their next frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace engine {

class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait. `owner` is the behaviour it belongs to (none for a
    // routine of the engine itself).
    RoutineHandle Start(Routine routine, ObjectId owner = {});
    void Stop(RoutineHandle handle);
    void StopAll(ObjectId owner);
    void StopEverything();

    [[nodiscard]] bool IsRunning(RoutineHandle handle) const noexcept;
    [[nodiscard]] std::size_t RunningCount() const noexcept { return running_; }

    // The routine pass (frame step 4) and the end-of-frame pass (after rendering).
    void ResumeFramePass();
    void ResumeEndOfFramePass();

    // For the awaiters.
    [[nodiscard]] std::int64_t frame() const noexcept;
    [[nodiscard]] double scaledTime() const noexcept;
    [[nodiscard]] double realTime() const noexcept;
    [[nodiscard]] bool inEndOfFramePass() const noexcept { return inEndOfFramePass_; }
    [[nodiscard]] ObjectId OwnerOf(std::uint32_t slot) const noexcept;
    [[nodiscard]] bool IsCancelled(std::uint32_t slot) const noexcept;

private:
    struct Entry {
        Routine::Handle handle;
        ObjectId owner;
        std::uint32_t generation = 1;
        int busy = 0;  // resumes of this entry on the call stack right now
        bool alive = false;
        bool cancelled = false;
    };

    std::uint32_t Allocate(Routine::Handle handle, ObjectId owner);
    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    void Cancel(std::uint32_t slot);
    [[nodiscard]] bool Ready(const Routine::promise_type& promise) const;

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::size_t running_ = 0;
    bool inEndOfFramePass_ = false;
};

}  // namespace engine
