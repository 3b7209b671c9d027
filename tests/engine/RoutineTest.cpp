/*
 * Checks how world frames drive coroutine routines: when each kind of wait resumes, how parent and
 * child routines nest, and what ends a routine early. Small behaviours supply the bodies, which
 * record progress through references into the test; the tests start them, advance time with Frames
 * and read the counts. StartRoutine runs a body as far as its first wait straight away, so the
 * expected frame counts begin at that wait. Probes and counters passed by reference must outlive
 * the routines that write to them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/routine/Routine.h"
#include "tests/support/WorldFixture.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Routine;
using testing_support::WorldTest;

namespace {

// Counts how far a routine got, and whether its frame (with this guard in it) was destroyed.
struct Probe {
    int steps = 0;
    bool frameGone = false;
};

// Sits as a local in a coroutine's frame, so its destructor runs when the body ends or when a
// suspended frame is destroyed. It writes through the reference, so the probe must live at least
// as long as that frame.
struct FrameGuard {
    Probe& probe;
    ~FrameGuard() { probe.frameGone = true; }
};

class Host final : public engine::Behaviour {
public:
    Routine Ticks(Probe& probe) {
        FrameGuard guard{probe};
        for (;;) {
            co_await engine::NextFrame{};
            ++probe.steps;
        }
    }
    Routine SwitchSelfOff(Probe& probe) {
        FrameGuard guard{probe};
        co_await engine::NextFrame{};
        ++probe.steps;
        gameObject().SetActive(false);  // stops this very routine
        ++probe.steps;                  // still runs: it stops at its next wait
        // The stop takes hold at this wait: the increment below is not reached and steps stays at
        // 2.
        co_await engine::NextFrame{};
        ++probe.steps;
    }
    Routine Child(Probe& probe, int frames) {
        for (int i = 0; i < frames; ++i)
            co_await engine::NextFrame{};
        ++probe.steps;
    }
    // The weights show which parts ran. In the second frame the first child adds 1, then come 10,
    // another 1 from the second child and 100, which makes 112.
    Routine Parent(Probe& probe) {
        co_await Child(probe, 2);
        probe.steps += 10;
        co_await Child(probe, 0);  // ends at once: no wait
        probe.steps += 100;
    }
};

class RoutineTest : public WorldTest {
protected:
    // The base class is built first, so world is ready for this initializer. GoogleTest makes a
    // new fixture for each test, so one test may switch off or destroy the host without touching
    // the next.
    Host& host = world.CreateObject("host").AddComponent<Host>();
};

TEST_F(RoutineTest, WaitsResumeOnTheirFrame) {
    struct Case {
        const char* name;
        float timeScale;
        Routine (*make)(int&);
        int framesUntilDone;
    };
    // Static so that the condition below can read it without a capture: only captureless lambdas
    // convert to the plain function pointer in Case.
    static int counter = 0;
    const Case cases[] = {
        {"next frame", 1.0f,
         [](int& n) -> Routine {
             co_await engine::NextFrame{};
             ++n;
         },
         1},
        {"half a second", 1.0f,
         [](int& n) -> Routine {
             // 30 frames for 0.5 s means that the fixture advances 1/60 s per frame.
             co_await engine::WaitSeconds{0.5f};
             ++n;
         },
         30},
        {"half a scaled second at half speed", 0.5f,
         [](int& n) -> Routine {
             // At half speed a frame adds only 1/120 s of scaled time, so the same 0.5 s takes 60
             // frames.
             co_await engine::WaitSeconds{0.5f};
             ++n;
         },
         60},
        {"half a real second at half speed", 0.5f,
         [](int& n) -> Routine {
             // Real time ignores the time scale, so the count stays at 30.
             co_await engine::WaitRealtime{0.5f};
             ++n;
         },
         30},
        {"zero seconds still waits a frame", 1.0f,
         [](int& n) -> Routine {
             co_await engine::WaitSeconds{0.0f};
             ++n;
         },
         1},
        {"until a condition", 1.0f,
         [](int& n) -> Routine {
             co_await engine::WaitUntil{[] { return counter >= 3; }};
             ++n;
         },
         4},  // the counter reaches 3 after the third frame; the fourth sees it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.time().SetTimeScale(c.timeScale);
        counter = 0;
        int done = 0;
        host.StartRoutine(c.make(done));
        int frames = 0;
        // The cap turns a wait that fails to end into a wrong frame count instead of a hang.
        while (done == 0 && frames < 1000) {
            Frames();
            ++frames;
            ++counter;
        }
        EXPECT_EQ(frames, c.framesUntilDone);
    }
}

class Order final : public engine::Behaviour {
public:
    // Must be set before the first frame, because the hooks write through it without a check.
    std::vector<std::string>* journal = nullptr;
    void Update() override { journal->push_back("Update"); }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
    Routine Run() {
        co_await engine::NextFrame{};
        journal->push_back("routine");
        co_await engine::EndOfFrame{};
        journal->push_back("end of frame");
    }
};

TEST_F(RoutineTest, RoutinesRunBetweenUpdateAndLateUpdateAndAtTheEndOfTheFrame) {
    std::vector<std::string> steps;
    auto& order = world.CreateObject("order").AddComponent<Order>();
    order.journal = &steps;
    Frames();
    // Drops the lines of the frame before, so that the list holds exactly one frame. Starting the
    // routine writes nothing, since Run waits first.
    steps.clear();
    order.StartRoutine(order.Run());
    Frames();
    EXPECT_EQ(steps, (std::vector<std::string>{"Update", "routine", "LateUpdate", "end of frame"}));
}

TEST_F(RoutineTest, ChildRoutinesRunToTheirEndBeforeTheParentGoesOn) {
    Probe probe;
    const engine::RoutineHandle parent = host.StartRoutine(host.Parent(probe));
    Frames();
    EXPECT_EQ(probe.steps, 0);
    Frames();
    EXPECT_EQ(probe.steps, 112) << "second child and the rest run in the frame the first ends";
    EXPECT_FALSE(world.routines().IsRunning(parent));

    // Awaiting a running routine by its handle.
    Probe ticks;
    const engine::RoutineHandle ticking = host.StartRoutine(host.Ticks(ticks));
    int after = 0;
    // The handle and the counter go in as parameters, which the coroutine frame keeps. The lambda
    // object itself is a temporary that is gone after this statement, so captures would dangle at
    // the first resume.
    host.StartRoutine([](engine::RoutineHandle h, int& n) -> Routine {
        co_await engine::WaitForRoutine{h};
        ++n;
    }(ticking, after));
    Frames(3);
    EXPECT_EQ(after, 0);
    // Stop destroys the frame and resumes the waiter within the call: both checks below hold
    // without another frame.
    world.routines().Stop(ticking);
    EXPECT_TRUE(ticks.frameGone);
    EXPECT_EQ(after, 1) << "a stopped routine releases its waiters";
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutinesButDisablingDoesNot) {
    Probe probe;
    host.StartRoutine(host.Ticks(probe));
    Frames(2);
    EXPECT_EQ(probe.steps, 2);

    // Only the component is disabled, its object stays active, so the count goes on from 2 to 4.
    host.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(probe.steps, 4);

    host.gameObject().SetActive(false);
    EXPECT_TRUE(probe.frameGone);
    // Switching the object on again does not bring the stopped routine back; it would have to be
    // started anew.
    host.gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(probe.steps, 4);

    Probe second;
    host.StartRoutine(host.Ticks(second));
    // The host reference dangles from here on and must not be used again in this test.
    world.DestroyImmediate(host.gameObject());
    EXPECT_TRUE(second.frameGone);
    Frames(2);
    EXPECT_EQ(world.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatSwitchesItsOwnObjectOffEndsAtItsNextWait) {
    Probe probe;
    host.StartRoutine(host.SwitchSelfOff(probe));
    Frames(3);
    EXPECT_EQ(probe.steps, 2);
    EXPECT_TRUE(probe.frameGone);
    EXPECT_EQ(world.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFailsWithOneLine) {
    host.gameObject().SetActive(false);
    Probe probe;
    const engine::RoutineHandle handle = host.StartRoutine(host.Ticks(probe));
    EXPECT_FALSE(handle);
    Frames();
    EXPECT_EQ(probe.steps, 0);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Coroutine couldn't be started because the game object 'host' is "
                        "inactive!"));
}

class Nester final : public engine::Behaviour {
public:
    Routine Endless(int& steps) {
        for (;;) {
            co_await engine::NextFrame{};
            ++steps;
        }
    }
    Routine Parent(int& steps) { co_await Endless(steps); }
    // Takes a pointer to the handle because the handle exists only once StartRoutine has returned.
    // The predicate reads it later, when a frame checks the condition.
    Routine StopsItselfWhileWaiting(engine::RoutineHandle* self, int& checks) {
        co_await engine::WaitUntil{[this, self, &checks] {
            ++checks;
            StopRoutine(*self);
            // True would normally let the body go on, but the stop wins: the second increment is
            // not reached and checks stays at 1.
            return true;
        }};
        ++checks;
    }
    Routine Wait(float seconds, int& done) {
        co_await engine::WaitSeconds{seconds};
        ++done;
    }
};

TEST_F(RoutineTest, StoppingARoutineStopsTheChildItRuns) {
    auto& nester = world.CreateObject("nester").AddComponent<Nester>();
    int steps = 0;
    const engine::RoutineHandle parent = nester.StartRoutine(nester.Parent(steps));
    Frames(2);
    nester.StopRoutine(parent);
    // Only the parent was stopped, so a child left running would push the count past this value.
    const int before = steps;
    Frames(3);
    EXPECT_EQ(steps, before);
    EXPECT_EQ(world.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, APredicateThatStopsItsOwnRoutineEndsIt) {
    auto& nester = world.CreateObject("nester").AddComponent<Nester>();
    engine::RoutineHandle self;
    int checks = 0;
    self = nester.StartRoutine(nester.StopsItselfWhileWaiting(&self, checks));
    Frames(3);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(world.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitsOfNoSensibleLengthLastOneFrame) {
    auto& nester = world.CreateObject("nester").AddComponent<Nester>();
    int done = 0;
    // NaN, a negative and an infinite length all resume after one frame, so the three routines
    // together bring done to 3.
    for (float seconds : {std::nanf(""), -3.0f, std::numeric_limits<float>::infinity()}) {
        nester.StartRoutine(nester.Wait(seconds, done));
    }
    Frames();
    EXPECT_EQ(done, 3);
}

}  // namespace
