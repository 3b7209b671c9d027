// Hands work from other threads to the main thread, which runs it once per frame.
//
// Any thread may Post. Only the main thread calls RunPending, in the platform poll step of the
// frame (engine/app/Loop.h). RunPending runs the tasks posted before it took the queue, in posting
// order; a task posted while they run (by one of them or by another thread) waits for the next
// call, so a task that posts itself again runs once per frame instead of holding the frame forever.
// An idle RunPending takes the lock once and allocates nothing.
//
// Depends on the standard library and the debug log.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
public:
    MainThreadDispatcher() = default;
    // Tasks still queued are dropped unrun. Every thread that posts must be done posting.
    ~MainThreadDispatcher() = default;
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    // Any thread. The task's captures are destroyed on the main thread after it runs.
    void Post(std::function<void()> task);

    // Main thread only, once per frame. A task that throws is logged as an error and the others
    // still run. Calling it from inside a task logs a warning and does nothing.
    void RunPending();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;  // guarded by mutex_
    // Main thread only. Swapped with queue_ each call, so both keep their capacity between frames.
    std::vector<std::function<void()>> running_;
    bool inRun_ = false;
};

// The engine's own dispatcher, living for the whole process.
[[nodiscard]] MainThreadDispatcher& MainThread();

}  // namespace engine
