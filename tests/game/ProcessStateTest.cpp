// The game's one reset puts back every piece of process-wide state it lists, the engine's too, so
// one test's leftovers never reach the next.
#include "game/ProcessState.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/RunEvents.h"
#include "core/TimeManager.h"
#include "engine/app/Loop.h"
#include "engine/app/Services.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "game/RunStatistics.h"
#include "tests/support/QueuedInput.h"
#include "track/CirclePoolable.h"
#include "ui/LangMgr.h"

namespace {

// Walks a table of cases, each of which disturbs one piece of process-wide state, confirms that
// the disturbance shows, calls the reset and confirms that it is gone. The engine's input, screen,
// physics and services are covered along with the game's time multiplier, ring note, run counts,
// events and translations. A stub service and a spare web opener stand in for state that is held
// as a pointer. The rows run in order in one process and each ends with a reset, so a row does not
// build on the one before it.
class EveryFingerOnUi final : public engine::PointerOverUi {
public:
    // The finger id is ignored, so the row that asks about finger 0 can tell this service from the
    // one in place after a reset, which has to answer false.
    [[nodiscard]] bool IsPointerOverUi(int /*fingerId*/) const noexcept override { return true; }
};

TEST(ProcessStateTest, TheResetPutsBackWhatATestOrARunLeftChanged) {
    using ZelvoGames::CirclePoolable;
    using ZelvoGames::TimeManager;
    // Static, because the capture-free lambdas below can then name it, and because the services
    // are handed its address, which has to stay valid after the lambda returns.
    static const EveryFingerOnUi onUi;
    static engine::SystemUrlOpener webOpener;  // only provided, never asked to open
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> fresh;
    };
    // A new row needs a `change` that moves the state off its default and a `fresh` that is true
    // only at that default; `what` labels the row in a failure.
    const Case cases[] = {
        {"a finger down in a world now gone",
         [] {
             // All four objects die as the lambda returns, and no Ended touch is ever sent, so the
             // finger still counts as down with no world left to release it.
             engine::World world;
             engine::FixedStepClock clock{60.0};
             engine::FramePlatform platform;
             testing_support::QueuedInput input;
             platform.AddTouchSource(input);
             input.Touch({1, 1}, engine::TouchPhase::Began);
             engine::RunFrame(world, clock, platform);
         },
         [] { return engine::Input::touchCount() == 0; }},
        {"multi-touch off", [] { engine::Input::SetMultiTouchEnabled(false); },
         [] { return engine::Input::multiTouchEnabled(); }},
        {"the mouse not a touch",
         [] { engine::SdlInput::SetMouseAsTouch(!engine::SdlInput::kDefaultMouseAsTouch); },
         [] { return engine::SdlInput::mouseAsTouch() == engine::SdlInput::kDefaultMouseAsTouch; }},
        {"another screen", [] { engine::Screen::SetSize(1080, 2400); },
         [] { return engine::Screen::width() == engine::Screen::kDefaultWidth; }},
        {"fog on", [] { engine::RenderSettings::Current().fog = true; },
         [] { return !engine::RenderSettings::Current().fog; }},
        {"gravity",
         [] {
             engine::Physics::gravity = {0, 0, 0};
         },
         [] { return engine::Physics::gravity == engine::Physics::kDefaultGravity; }},
        {"a frame rate", [] { engine::Application::targetFrameRate = 30; },
         [] {
             // Compared with the engine's constant, not a literal, so the row follows a changed
             // default as long as that default is not 30.
             return engine::Application::targetFrameRate ==
                    engine::Application::kDefaultTargetFrameRate;
         }},
        {"a pointer service", [] { engine::Services::Provide(&onUi); },
         [] { return !engine::Services::pointerOverUi().IsPointerOverUi(0); }},
        {"slow motion", [] { TimeManager::PlayerTimeMultiplier = 0.2f; },
         [] { return TimeManager::PlayerTimeMultiplier == 1.0f; }},
        {"the ring note", [] { CirclePoolable::CurrentNote = 7; },
         [] { return CirclePoolable::CurrentNote == 0; }},
        {"run counts", [] { ZelvoGames::RunStatistics::Current().deaths = 3; },
         [] { return ZelvoGames::RunStatistics::Current().deaths == 0; }},
        {"a frame's run events", [] { ZelvoGames::RunEvents::Report(ZelvoGames::RunEvent::Death); },
         [] { return ZelvoGames::RunEvents::Current().events().empty(); }},
        {"a web opener", [] { engine::UrlOpener::Provide(&webOpener); },
         [] { return &engine::UrlOpener::Current() != &webOpener; }},
        {"a translation edited",
         [] {
             // The tables are filled before one entry is edited. After the reset `cn` has to be
             // empty, so a reset that only restored the edited entry would fail.
             ZelvoGames::LangMgr::Instance().init();
             ZelvoGames::LangMgr::Instance().cn["设置"].push_back('x');
         },
         [] { return ZelvoGames::LangMgr::Instance().cn.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Guards the row itself: a `change` without effect, or a `fresh` that is always true,
        // would otherwise pass without testing the reset.
        EXPECT_FALSE(c.fresh());
        ZelvoGames::ResetProcessState();
        EXPECT_TRUE(c.fresh());
    }
}

}  // namespace
