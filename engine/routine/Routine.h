// Resumable routines as C++20 coroutines.
//
//   Routine Blink(GameObject& light) {
//       for (int i = 0; i < 3; ++i) {
//           co_await WaitSeconds{0.2f};       // scaled game time
//           co_await NextFrame{};
//       }
//       co_await WaitUntil{[&] { return done; }};
//       co_await Fade();                      // runs a child routine and waits for it
//   }
//   behaviour.StartRoutine(Blink(obj));
//
// A routine belongs to the behaviour that started it. It runs at once up to its first wait, is
// resumed by the scheduler in the routine pass of the frame (end-of-frame waits after rendering),
// and is stopped, its frame destroyed, when the behaviour is destroyed or its object deactivated.
// Frames come from a recycling pool, so starting routines in steady play does not touch the heap.
//
// A WaitUntil predicate is stored by value in the suspended frame; it may capture references to
// the routine's own locals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/scene/Object.h"
#include "engine/util/Coroutine.h"

namespace engine {

class RoutineScheduler;

struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    [[nodiscard]] explicit operator bool() const noexcept { return generation != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) noexcept = default;
};

enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    ScaledSeconds,
    RealSeconds,
    Condition,
    EndOfFrame,
    Routine,
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        WaitKind wait = WaitKind::None;
        std::int64_t readyFrame = 0;
        double until = 0.0;
        bool (*condition)(void*) = nullptr;
        void* conditionArg = nullptr;
        RoutineHandle awaited;
        bool ownsAwaited = false;  // the awaited routine is a child started by co_await

        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;

        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child of the awaiting one (same owner) until it ends.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() && noexcept;

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) noexcept : handle_(handle) {}
    Handle Release() noexcept { return std::exchange(handle_, {}); }
    void Reset() noexcept {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

struct Routine::ChildAwaiter {
    Routine child;
    RoutineHandle started;
    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && noexcept {
    return ChildAwaiter{std::move(*this), {}};
}

// Waits.

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Scaled game seconds; follows the time scale (a wait during slow motion lasts longer).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Real seconds, whatever the time scale.
struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Until the predicate holds; checked once per frame in the routine pass, the first time on the
// next frame.
template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Condition;
        p.condition = [](void* arg) {
            return static_cast<bool>((*static_cast<Predicate*>(arg))());
        };
        p.conditionArg = &predicate;
    }
    void await_resume() const noexcept {}
};
template <class Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

// After this frame has rendered.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits for a running routine to end (or be stopped).
struct WaitForRoutine {
    RoutineHandle routine;
    bool await_ready() const noexcept { return !routine; }
    bool await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
