/*
 * Passes tasks between threads through two vectors: Post appends to one under the lock, and
 * RunPending swaps it with the emptied other and runs the batch unlocked.
 */
#include "engine/platform/MainThread.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/debug/Log.h"

namespace engine {

void MainThreadDispatcher::Post(std::function<void()> task) {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
}

void MainThreadDispatcher::RunPending() {
    if (inRun_) {
        Debug::LogWarning(
            "MainThread: RunPending called from inside a posted task; ignored (the frame loop runs "
            "it once per frame).");
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        // The lock ends with this block, so a task may call Post without deadlocking on the mutex.
        running_.swap(queue_);
    }
    inRun_ = true;
    for (std::function<void()>& task : running_) {
        if (!task) {
            Debug::LogWarning("MainThread: an empty task was posted; skipped.");
            continue;
        }
        try {
            task();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("MainThread: a posted task threw: ") + e.what());
        } catch (...) {
            Debug::LogError("MainThread: a posted task threw a non-standard exception.");
        }
    }
    // Destroys the captures while inRun_ is still set, and leaves an empty vector for the next
    // swap.
    running_.clear();
    inRun_ = false;
}

MainThreadDispatcher& MainThread() {
    static MainThreadDispatcher dispatcher;
    return dispatcher;
}

}  // namespace engine
