/*
 * Holds the memory for coroutine frames and the suspend steps of the awaiters. An awaiter writes
 * into the routine's promise what it waits for and until when; RoutineScheduler reads those fields
 * later to decide when to resume it. Where await_suspend returns bool, false means there is
 * nothing to wait for and the routine goes straight on.
 */
#include "engine/routine/Routine.h"

#include <array>
#include <cmath>
#include <new>

#include "engine/debug/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {
namespace {

// Coroutine frames are recycled by size class (64-byte steps up to 4 KiB) so that routines
// started again and again in play reuse memory instead of allocating.
class FramePool {
public:
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kClasses = 64;

    // Takes the block released last in its class, if there is one. The pool has no lock, so frames
    // must not be made or destroyed on two threads at once.
    void* Allocate(std::size_t size) {
        const std::size_t cls = ClassOf(size);
        if (cls >= kClasses) return ::operator new(size);
        if (FreeBlock* block = free_[cls]) {
            free_[cls] = block->next;
            return block;
        }
        // Allocates the full size of the class, not just `size`, so that any later frame of that
        // class fits the block.
        return ::operator new((cls + 1) * kStep);
    }

    // `size` must be the one given to Allocate, as it alone picks the list. Pooled blocks return
    // to the heap only when the pool is destroyed.
    void Release(void* p, std::size_t size) noexcept {
        const std::size_t cls = ClassOf(size);
        if (cls >= kClasses) {
            ::operator delete(p);
            return;
        }
        auto* block = static_cast<FreeBlock*>(p);
        block->next = free_[cls];
        free_[cls] = block;
    }

    ~FramePool() {
        for (FreeBlock*& head : free_) {
            while (head != nullptr) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }

private:
    struct FreeBlock {
        // The link lies in the free block itself, over the dead frame's bytes.
        FreeBlock* next;
    };
    // Sizes 1 to 64 give class 0 and 65 to 128 class 1; 200 gives 3, a block of 256 bytes. 4096
    // gives 63, the last class, and 4097 gives 64, which goes to the heap.
    static std::size_t ClassOf(std::size_t size) noexcept { return (size + kStep - 1) / kStep - 1; }
    std::array<FreeBlock*, kClasses> free_{};
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Pool().Allocate(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Pool().Release(frame, size);
}

// Returning from here takes the coroutine to its final suspend, so the scheduler finishes it like
// one that ended normally and a waiting parent carries on.
void Routine::promise_type::unhandled_exception() const noexcept {
    Debug::LogError("A routine ended with an exception; it is stopped.");
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    auto& p = parent.promise();
    RoutineScheduler* scheduler = p.scheduler;
    if (scheduler == nullptr) return false;
    // The child runs here up to its first wait. `p` stays valid even if the scheduler's entries
    // move, because the promise lives in the parent's frame.
    started = scheduler->Start(std::move(child), scheduler->OwnerOf(p.slot));
    // Stopped while the child ran: stay suspended so the scheduler can destroy us.
    if (scheduler->IsCancelled(p.slot)) return true;
    // The child already ended, so the parent continues without losing a frame.
    if (!scheduler->IsRunning(started)) return false;
    p.wait = WaitKind::Routine;
    p.awaited = started;
    p.ownsAwaited = true;
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
}

namespace {

// A wait of no time, negative time or not a number lasts one frame.
double SaneSeconds(float seconds) noexcept {
    // Infinity counts as no time too, so it cannot suspend a routine for good.
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
}

}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::ScaledSeconds;
    p.until = (p.scheduler != nullptr ? p.scheduler->scaledTime() : 0.0) + SaneSeconds(seconds);
}

void WaitRealtime::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::RealSeconds;
    p.until = (p.scheduler != nullptr ? p.scheduler->realTime() : 0.0) + SaneSeconds(seconds);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::EndOfFrame;
}

bool WaitForRoutine::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    if (p.scheduler == nullptr || !p.scheduler->IsRunning(routine)) return false;
    p.wait = WaitKind::Routine;
    p.awaited = routine;
    // Stopping this waiter leaves the other routine running, unlike a child started by co_await.
    p.ownsAwaited = false;
    return true;
}

}  // namespace engine
