/*
 * Exercises the singleton base for game managers through small subclasses that record their Init
 * calls: how an instance gets registered, what happens to a duplicate, and how lookups behave
 * across scene unloads, destruction and application quit. Two routes to registration are compared:
 * one class registers in the base Awake, the other is found and initialised by the first Instance
 * call. The counters are static, so the fixture zeroes them before each test. One test also checks
 * the game clock against the time scale.
 */
#include <gtest/gtest.h>

#include "core/MonoSingleton.h"
#include "core/TimeManager.h"
#include "tests/support/GameFixture.h"

using engine::GameObject;
using engine::LogLevel;
using WorldTest = testing_support::GameWorldTest;
using ZelvoGames::MonoSingleton;

namespace {

// Registers when created (the base creation hook).
class Registering final : public MonoSingleton<Registering> {
public:
    static inline int inits = 0;

protected:
    void Init() override { ++inits; }
};

// Found on first access (its own creation hook).
class Found final : public MonoSingleton<Found> {
public:
    static inline int inits = 0;
    // Counts per object beside the static total, so a test can tell which instance was initialised
    // and not just how often Init ran.
    int initsHere = 0;

protected:
    // The empty override shuts out the base Awake, so creation neither registers the object nor
    // removes it as a duplicate; a test can hold two of these side by side.
    void Awake() override {}
    void Init() override {
        ++inits;
        ++initsHere;
    }
};

class MonoSingletonTest : public WorldTest {
protected:
    MonoSingletonTest() {
        Registering::inits = 0;
        Found::inits = 0;
    }
};

TEST_F(MonoSingletonTest, MissingInstanceIsNoneAndRunsNoInit) {
    EXPECT_EQ(Registering::Instance(), nullptr);
    EXPECT_EQ(Found::Instance(), nullptr);
    EXPECT_EQ(Found::inits, 0);
}

TEST_F(MonoSingletonTest, ADuplicateRemovesItselfAndTheFirstKeepsItsSingleInit) {
    GameObject& first = world.CreateObject("first");
    auto& kept = first.AddComponent<Registering>();
    GameObject& second = world.CreateObject("second");
    second.AddComponent<Registering>();

    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Another instance of Registering is already exist! Destroying self..."),
              1u);
    EXPECT_EQ(second.GetComponent<Registering>(), nullptr) << "the component goes, not the object";
    EXPECT_EQ(Registering::Instance(), &kept);
    EXPECT_EQ(Registering::inits, 1);
    // The kept instance's object has moved to the scene that survives loads, so loading another
    // scene does not take it away.
    EXPECT_EQ(first.scene().name(), "DontDestroyOnLoad");

    // The duplicate's own destruction must not re-arm Init on the survivor.
    world.DestroyImmediate(second);
    EXPECT_EQ(Registering::Instance(), &kept);
    EXPECT_EQ(Registering::inits, 1);
}

// A reader whose Awake runs before the manager's own.
class EarlyReader final : public engine::Behaviour {
public:
    // Instance() is called here while the manager's own Awake is still pending, so the lookup
    // itself has to find and register the manager.
    void Awake() override { found = Registering::Instance(); }
    Registering* found = nullptr;
};

TEST_F(MonoSingletonTest, AManagerReadBeforeItsOwnAwakeIsStillKeptAcrossLoads) {
    GameObject* reader = nullptr;
    GameObject* manager = nullptr;
    {
        // Inside the scope Awake calls wait until the block ends. Without it the reader's Awake
        // would run within AddComponent, before the manager exists, and would find null.
        const engine::World::BuildScope build(world);
        reader = &world.CreateObject("reader");
        reader->AddComponent<EarlyReader>();
        manager = &world.CreateObject("manager");
        manager->AddComponent<Registering>();
    }
    EXPECT_NE(reader->GetComponent<EarlyReader>()->found, nullptr);
    // Both the early lookup and the manager's later Awake reach the registration, yet Init may run
    // only once.
    EXPECT_EQ(Registering::inits, 1);
    EXPECT_EQ(manager->scene().name(), "DontDestroyOnLoad");
}

TEST_F(MonoSingletonTest, AfterTheRegisteredObjectGoesTheNextLookupFindsAndInitsAnother) {
    GameObject& a = world.CreateObject("a");
    a.AddComponent<Found>();
    GameObject& b = world.CreateObject("b");
    auto& other = b.AddComponent<Found>();
    // The test counts on this first lookup picking a. Had it picked b, destroying a would leave
    // inits at 1 instead of the 2 expected at the end.
    ASSERT_NE(Found::Instance(), nullptr);
    EXPECT_EQ(Found::inits, 1);
    (void)Found::Instance();
    EXPECT_EQ(Found::inits, 1);

    world.DestroyImmediate(a);
    EXPECT_EQ(Found::Instance(), &other);
    EXPECT_EQ(other.initsHere, 1);
    EXPECT_EQ(Found::inits, 2);
}

TEST_F(MonoSingletonTest, AManagerOfAnUnloadingSceneIsNeverFound) {
    world.scenes().AddToBuild(
        "GameScene", [](engine::World& w) { w.CreateObject("GameManager").AddComponent<Found>(); });
    world.scenes().LoadScene("GameScene", engine::LoadSceneMode::Additive);
    Found* old = Found::Instance();
    ASSERT_NE(old, nullptr);

    // A restart: the new copy loads before the old one is unloaded in the background.
    engine::Scene* oldScene = world.scenes().GetSceneAt(0);
    world.scenes().LoadScene("GameScene", engine::LoadSceneMode::Additive);
    // The unload is only requested here and the old copy still exists until frames run, so the
    // next lookup has to pass over a scene that is on its way out.
    world.scenes().UnloadSceneAsync(*oldScene);
    Found* fresh = Found::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->initsHere, 1);
    Frames();
    // By now the old copy is gone, and its destruction must not have cleared the registration of
    // the new one.
    EXPECT_EQ(Found::Instance(), fresh);
    EXPECT_EQ(Found::inits, 2);
}

TEST_F(MonoSingletonTest, TheGameClockFollowsTheTimeScale) {
    Frames();
    EXPECT_FLOAT_EQ(ZelvoGames::TimeManager::DeltaTime(), 1.0f / 60.0f);
    // A frame lasts 1/60 s, so a scale of 0.25 makes the scaled step about 0.0042 s. The fixed
    // step stays at 0.02 s whatever the scale.
    world.time().SetTimeScale(0.25f);
    Frames();
    EXPECT_FLOAT_EQ(ZelvoGames::TimeManager::DeltaTime(), 0.25f / 60.0f);
    EXPECT_FLOAT_EQ(ZelvoGames::TimeManager::PlayerDeltaTime(), 0.25f / 60.0f);
    EXPECT_FLOAT_EQ(ZelvoGames::TimeManager::FixedDeltaTime(), 0.02f);
}

class Ordered final : public MonoSingleton<Ordered> {
public:
    static inline std::vector<std::string> hooks;

protected:
    void Init() override { hooks.push_back("Init"); }
    void OnEnable() override { hooks.push_back("OnEnable"); }
};

TEST_F(MonoSingletonTest, InitRunsBeforeOnEnableAndADuplicateStaysUsableUntilTheFrameEnds) {
    // This list is static and the fixture does not reset it.
    Ordered::hooks.clear();
    world.CreateObject("first").AddComponent<Ordered>();
    EXPECT_EQ(Ordered::hooks, (std::vector<std::string>{"Init", "OnEnable"}));

    // The duplicate removes itself inside AddComponent; the reference it returns stays valid.
    auto& duplicate = world.CreateObject("second").AddComponent<Registering>();
    // The Registering on "second" is the first of its class, since "first" holds an Ordered. This
    // third object has the real duplicate, which is removed but must stay in memory until the
    // frame ends, or the write to scaleInEase would hit freed memory.
    auto& again = world.CreateObject("third").AddComponent<Registering>();
    again.scaleInEase = engine::EaseType::Linear;
    // Different addresses show that AddComponent returned the removed component itself and not the
    // survivor.
    EXPECT_NE(&duplicate, &again);
    Frames();
}

TEST_F(MonoSingletonTest, AfterQuitTheNextRegisteringInstanceInitsAgain) {
    GameObject& first = world.CreateObject("first");
    first.AddComponent<Registering>();
    // Quit comes before the destruction, as at a real shutdown; the state it leaves behind must
    // not stop a later instance from registering and running its own Init, the second in total.
    world.BroadcastApplicationQuit();
    world.DestroyImmediate(first);
    world.CreateObject("second").AddComponent<Registering>();
    EXPECT_EQ(Registering::inits, 2);
    EXPECT_NE(Registering::Instance(), nullptr);
}

}  // namespace
