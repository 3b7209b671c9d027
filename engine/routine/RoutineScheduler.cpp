/*
 * Keeps each routine in a numbered slot and resumes it when its wait is over. Start fills a slot
 * and calls Resume, which runs the routine to its next suspension and then either sets the
 * earliest frame for going on or calls Finish. The two passes look for routines that are due,
 * while Finish itself resumes those waiting on the one that ended. Since a running routine can
 * start or stop others, these calls nest: `busy` puts off destroying a frame that is executing,
 * and references into `entries_` must be fetched again after a resume.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/time/Time.h"

namespace engine {
namespace {

// Sums of frame times fall a hair short of round figures (30 frames of 1/60 s): a wait of exactly
// that long must not slip a frame.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {
    entries_.reserve(64);
    free_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

std::int64_t RoutineScheduler::frame() const noexcept {
    return time_.frameCount();
}
double RoutineScheduler::scaledTime() const noexcept {
    return time_.time();
}
double RoutineScheduler::realTime() const noexcept {
    return time_.realtimeSinceStartup();
}

ObjectId RoutineScheduler::OwnerOf(std::uint32_t slot) const noexcept {
    return slot < entries_.size() ? entries_[slot].owner : ObjectId{};
}

bool RoutineScheduler::IsCancelled(std::uint32_t slot) const noexcept {
    return slot < entries_.size() && entries_[slot].cancelled;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const noexcept {
    if (!handle || handle.slot >= entries_.size()) return false;
    const Entry& e = entries_[handle.slot];
    // The generation tells a reused slot from the one the handle was given for. A cancelled
    // routine counts as ended even while its frame still exists.
    return e.alive && !e.cancelled && e.generation == handle.generation;
}

std::uint32_t RoutineScheduler::Allocate(Routine::Handle handle, ObjectId owner) {
    std::uint32_t slot = 0;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    // The generation is left as Finish raised it: after {3, 1} ends, slot 3 is next handed out as
    // {3, 2}, and the old handle no longer matches.
    Entry& e = entries_[slot];
    e.handle = handle;
    e.owner = owner;
    e.busy = 0;
    e.alive = true;
    e.cancelled = false;
    auto& promise = handle.promise();
    promise.scheduler = this;
    promise.slot = slot;
    ++running_;
    return slot;
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const std::uint32_t slot = Allocate(handle, owner);
    // Built before Resume, because a routine that ends without waiting raises the generation; the
    // caller then holds a handle that reads as not running.
    const RoutineHandle result{slot, entries_[slot].generation};
    Resume(slot);
    return result;
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    Routine::Handle handle = entries_[slot].handle;
    ++entries_[slot].busy;
    // Cleared so that a Finish after this run does not act on a child from an earlier wait.
    handle.promise().wait = WaitKind::None;
    handle.resume();
    // The routine may have started others meanwhile: entries_ can have moved.
    Entry& e = entries_[slot];
    --e.busy;
    if (e.busy > 0) return;
    if (e.cancelled || handle.done()) {
        Finish(slot);
        return;
    }
    auto& promise = handle.promise();
    const std::int64_t now = frame();
    // In frame 100 an ordinary wait becomes ready at 101. An EndOfFrame begun before the
    // end-of-frame pass is ready at 100, and one begun inside that pass at 101.
    promise.readyFrame = promise.wait == WaitKind::EndOfFrame && !inEndOfFramePass_ ? now : now + 1;
}

void RoutineScheduler::Finish(std::uint32_t slot) {
    Entry& e = entries_[slot];
    // Copied now, as the generation is raised below while the waiting parents still hold the old
    // one.
    const RoutineHandle ended{slot, e.generation};
    Routine::Handle handle = e.handle;
    // A stopped routine takes the child it was running along with it.
    RoutineHandle child;
    const auto& own = handle.promise();
    // Read before the frame is destroyed, since the promise lies inside it.
    if (e.cancelled && own.wait == WaitKind::Routine && own.ownsAwaited) child = own.awaited;
    e.handle = {};
    e.alive = false;
    e.cancelled = false;
    ++e.generation;
    free_.push_back(slot);
    --running_;
    // Destroyed only after the slot is given back: destructors of the routine's locals may call
    // the scheduler, and must find this routine already ended. `e` is not used after this, as such
    // calls can move the entries.
    handle.destroy();
    if (child) Stop(child);

    // Parents waiting on this routine carry on now.
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& waiter = entries_[i];
        // A busy parent is still inside its co_await and learns from IsRunning that the child has
        // ended.
        if (!waiter.alive || waiter.cancelled || waiter.busy > 0) continue;
        const auto& promise = waiter.handle.promise();
        if (promise.wait == WaitKind::Routine && promise.awaited == ended) Resume(i);
    }
}

void RoutineScheduler::Cancel(std::uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.alive || e.cancelled) return;
    e.cancelled = true;
    // A busy routine is finished by Resume once it suspends.
    if (e.busy == 0) Finish(slot);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (IsRunning(handle)) Cancel(handle.slot);
}

void RoutineScheduler::StopAll(ObjectId owner) {
    // Routines without an owner are not reached this way; StopEverything does stop them.
    if (!owner) return;
    // Mark first, so that no routine of this owner is resumed by another one ending.
    bool any = false;
    for (Entry& e : entries_) {
        if (e.alive && e.owner == owner && !e.cancelled) {
            e.cancelled = true;
            any = true;
        }
    }
    if (!any) return;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // Tested afresh for each slot, because an earlier Finish may have changed it. Children
        // marked above are finished here too, as Stop inside Finish passes over routines already
        // cancelled.
        if (e.alive && e.cancelled && e.busy == 0 && e.owner == owner) Finish(i);
    }
}

void RoutineScheduler::StopEverything() {
    for (Entry& e : entries_) {
        if (e.alive) e.cancelled = true;
    }
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].alive && entries_[i].busy == 0) Finish(i);
    }
}

bool RoutineScheduler::Ready(const Routine::promise_type& promise) const {
    // Comes before the switch so that a predicate is not even called in the frame its wait began.
    if (promise.readyFrame > frame()) return false;
    switch (promise.wait) {
        // A suspension that recorded no wait is treated as NextFrame.
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledSeconds:
            // With a wait until 0.5 and a summed time of 0.4999999, the tolerance lets it end in
            // this frame.
            return scaledTime() + kTimeTolerance >= promise.until;
        case WaitKind::RealSeconds:
            return realTime() + kTimeTolerance >= promise.until;
        case WaitKind::Condition:
            return promise.condition(promise.conditionArg);
        // These are resumed elsewhere: by the end-of-frame pass and by Finish.
        case WaitKind::EndOfFrame:
        case WaitKind::Routine:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeFramePass() {
    // Entries added during the pass lie beyond this count. A routine started in a reused slot may
    // still be visited, but its readyFrame holds it back.
    const std::size_t count = entries_.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (!e.alive || e.cancelled || e.busy > 0) continue;
        // Kept by value, since a predicate called by Ready can start routines and so move the
        // entries.
        const std::uint32_t generation = e.generation;
        if (!Ready(e.handle.promise())) continue;
        // The predicate may have stopped this routine, or its slot been reused.
        const Entry& after = entries_[i];
        if (after.alive && !after.cancelled && after.generation == generation) Resume(i);
    }
}

void RoutineScheduler::ResumeEndOfFramePass() {
    // Resume reads this flag to put an EndOfFrame begun during the pass off to the next frame,
    // which keeps a loop of such waits to one turn per frame.
    inEndOfFramePass_ = true;
    const std::size_t count = entries_.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (!e.alive || e.cancelled || e.busy > 0) continue;
        const auto& promise = e.handle.promise();
        if (promise.wait == WaitKind::EndOfFrame && promise.readyFrame <= frame()) Resume(i);
    }
    inEndOfFramePass_ = false;
}

}  // namespace engine
