/*
 * Checks the life of game objects, behaviours, transforms and scenes inside a world. Most tests
 * attach behaviours that write their hook calls to a shared journal, change the world, and compare
 * the lines in order. Taking the journal also empties it, so each comparison covers only what
 * happened since the last take, and a take with its result thrown away clears setup noise. Awake
 * and OnEnable come from the activating call itself, while Start and the updates need Frames.
 * Deferred destruction and background loading also finish during a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "tests/support/WorldFixture.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;
using testing_support::Journal;
using testing_support::Recorder;
using testing_support::WorldTest;
using Lines = std::vector<std::string>;

namespace {

class SceneTest : public WorldTest {
protected:
    // parent (a, b) with child (c), built in one scope.
    GameObject& BuildFamily() {
        // The scope closes as the function returns, so callers already find the Awake and OnEnable
        // lines in the journal.
        engine::World::BuildScope build(world);
        GameObject& parent = world.CreateObject("parent");
        parent.AddComponent<Recorder>(journal, "a");
        parent.AddComponent<Recorder>(journal, "b");
        GameObject& child = world.CreateObject("child", &parent.transform());
        child.AddComponent<Recorder>(journal, "c");
        return parent;
    }
};

TEST_F(SceneTest, HooksRunParentsFirstInComponentOrderAndAlternate) {
    GameObject& parent = BuildFamily();
    // Each component gets its Awake and OnEnable as a pair before the next one wakes, so b cannot
    // count on c being awake yet, though a is already enabled.
    EXPECT_EQ(journal.Take(),
              (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
    Frames();
    EXPECT_EQ(journal.Take(), (Lines{"a.Start", "b.Start", "c.Start"}));

    parent.SetActive(false);
    EXPECT_EQ(journal.Take(), (Lines{"a.OnDisable", "b.OnDisable", "c.OnDisable"}));
    // Setting the state it already has must not call OnDisable twice.
    parent.SetActive(false);
    EXPECT_TRUE(journal.Take().empty());

    parent.SetActive(true);  // no second Awake or Start
    Frames();
    EXPECT_EQ(journal.Take(), (Lines{"a.OnEnable", "b.OnEnable", "c.OnEnable"}));

    // Destruction goes over the whole family twice: everything is disabled first, and only then
    // does the first OnDestroy run.
    world.DestroyImmediate(parent);
    EXPECT_EQ(journal.Take(), (Lines{"a.OnDisable", "b.OnDisable", "c.OnDisable", "a.OnDestroy",
                                     "b.OnDestroy", "c.OnDestroy"}));
}

TEST_F(SceneTest, InactiveObjectsWakeOnFirstActivationOnly) {
    GameObject& object = world.CreateObject("sleeper");
    object.SetActive(false);
    // Added to an inactive object, the component stays asleep, and frames alone do not wake it.
    auto& recorder = object.AddComponent<Recorder>(journal);
    recorder.recordUpdates = true;
    Frames(2);
    EXPECT_TRUE(journal.Take().empty());

    object.SetActive(true);
    Frames();
    EXPECT_EQ(journal.Take(), (Lines{"sleeper.Awake", "sleeper.OnEnable", "sleeper.Start",
                                     "sleeper.Update", "sleeper.LateUpdate"}));

    // Disabling the component alone is enough to end its updates: the next frame adds no line.
    recorder.SetEnabled(false);
    Frames();
    EXPECT_EQ(journal.Take(), (Lines{"sleeper.OnDisable"}));

    // Destroying an object that never woke calls no hooks at all.
    GameObject& never = world.CreateObject("never");
    never.SetActive(false);
    never.AddComponent<Recorder>(journal);
    world.DestroyImmediate(never);
    EXPECT_TRUE(journal.Take().empty());
}

class Configured final : public engine::Behaviour {
public:
    int speed = 0;
    // Starts at -1 so that an Awake that did not run can be told from one that saw the default
    // speed of 0.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = speed; }
};

TEST_F(SceneTest, PrefabFieldsAreWiredBeforeAwake) {
    // The speed is assigned after AddComponent has returned, so Awake has to wait until the whole
    // builder is done. Had it run inside AddComponent, seenInAwake would be 0 and not 7.
    const engine::Prefab prefab = engine::Prefab::Of<Configured>(
        "ring", [](GameObject& root) { root.AddComponent<Configured>().speed = 7; });
    GameObject& copy = engine::Instantiate(world, prefab);
    EXPECT_EQ(copy.name(), "ring");
    EXPECT_EQ(copy.GetComponent<Configured>()->seenInAwake, 7);
}

class Spawner final : public engine::Behaviour {
public:
    explicit Spawner(Journal& journal) : journal_(journal) {}
    void Update() override {
        if (spawned_) return;
        // Set before anything is created, so later updates make no second object.
        spawned_ = true;
        auto& late = world().CreateObject("late").AddComponent<Recorder>(journal_);
        late.recordUpdates = true;
    }

private:
    Journal& journal_;
    bool spawned_ = false;
};

// The new behaviour wakes inside the spawner's Update but takes no part in the rest of that frame.
// Its Start, Update and LateUpdate all come in the next one.
TEST_F(SceneTest, BehavioursMadeDuringUpdateStartNextFrame) {
    world.CreateObject("spawner").AddComponent<Spawner>(journal);
    Frames();
    EXPECT_EQ(journal.Take(), (Lines{"late.Awake", "late.OnEnable"}));
    Frames();
    EXPECT_EQ(journal.Take(), (Lines{"late.Start", "late.Update", "late.LateUpdate"}));
}

// Writes "Hook name" for the hooks that follow the update order.
class OrderProbe final : public engine::Behaviour {
public:
    explicit OrderProbe(Journal& journal) : journal_(journal) {}
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

private:
    // The line ends in the object's name, not a label, so each probe's object needs its own name
    // within a case.
    void Note(const char* hook) { journal_.Write(std::string(hook) + " " + name()); }
    Journal& journal_;
};

TEST_F(SceneTest, PassesRunByUpdateOrderThenCreationOrder) {
    struct Probe {
        const char* name;
        int order;
    };
    // What is done to the live probes between the first frame and the measured ones: nothing, the
    // first switched off for a frame and on again, or the last given order -1.
    enum class Then { Nothing, FirstReenabled, LastMovedFirst };
    struct Case {
        const char* what;
        std::vector<Probe> made;  // in creation order
        Then then;
        Lines order;  // of every hook, after `then`
    };
    const Case cases[] = {
        {"all at the default", {{"a", 0}, {"b", 0}, {"c", 0}}, Then::Nothing, {"a", "b", "c"}},
        {"lower first", {{"a", 0}, {"b", -5}, {"c", 3}}, Then::Nothing, {"b", "a", "c"}},
        {"ties by creation", {{"a", 2}, {"b", 2}, {"c", -1}}, Then::Nothing, {"c", "a", "b"}},
        {"the reader made last runs first",
         {{"manager", 0}, {"ball", 0}, {"reader", -100}},
         Then::Nothing,
         {"reader", "manager", "ball"}},
        {"switched off and on keeps its place",
         {{"a", 0}, {"b", 0}, {"c", 0}},
         Then::FirstReenabled,
         {"a", "b", "c"}},
        {"an order changed while live counts from the next pass",
         {{"a", 0}, {"b", 0}, {"c", 0}},
         Then::LastMovedFirst,
         {"c", "a", "b"}},
    };
    // Returns the names from the first count lines of one hook, which is its first pass when every
    // probe takes part. The match is tied to the start of the line, so "Update " does not pick up
    // "LateUpdate a". From "Update ball" it cuts 7 characters and keeps "ball".
    const auto only = [](const Lines& lines, const std::string& hook, std::size_t count) {
        Lines names;
        for (const std::string& line : lines) {
            if (names.size() < count && line.rfind(hook + " ", 0) == 0)
                names.push_back(line.substr(hook.size() + 1));
        }
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<OrderProbe*> probes;
        {
            // The update orders are set before the scope closes, so they are in place by the first
            // frame and Start follows them too.
            engine::World::BuildScope build(world);
            for (const Probe& p : c.made) {
                auto& probe = world.CreateObject(p.name).AddComponent<OrderProbe>(journal);
                probe.SetUpdateOrder(p.order);
                probes.push_back(&probe);
            }
        }
        if (c.then == Then::Nothing) {
            Frames(3);
            const Lines lines = journal.Take();
            // Start is checked only in this branch. In the other one it has already run in the
            // warm-up frame, and its lines are thrown away.
            EXPECT_EQ(only(lines, "Start", probes.size()), c.order);
            EXPECT_EQ(only(lines, "Update", probes.size()), c.order);
            EXPECT_EQ(only(lines, "LateUpdate", probes.size()), c.order);
            EXPECT_EQ(only(lines, "FixedUpdate", probes.size()), c.order);
        } else {
            Frames();
            if (c.then == Then::FirstReenabled) {
                // A whole frame passes with the probe off, so it really leaves the passes. Its
                // return goes by creation order: a list kept by time of enabling would give b, c,
                // a.
                probes.front()->SetEnabled(false);
                Frames();
                probes.front()->SetEnabled(true);
            } else {
                // Order -1 comes before the others' 0, so c moves from last to first.
                probes.back()->SetUpdateOrder(-1);
            }
            (void)journal.Take();
            Frames(3);
            const Lines lines = journal.Take();
            EXPECT_EQ(only(lines, "Update", probes.size()), c.order);
            EXPECT_EQ(only(lines, "LateUpdate", probes.size()), c.order);
            EXPECT_EQ(only(lines, "FixedUpdate", probes.size()), c.order);
        }
        // The world is shared by all cases of this test, so probes left alive would write into the
        // next case's lines.
        for (OrderProbe* probe : probes)
            world.DestroyImmediate(probe->gameObject());
    }
}

TEST_F(SceneTest, DestroyedObjectsReadAsNone) {
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent.transform());
    auto& component = child.AddComponent<Configured>();
    const Ref<GameObject> parentRef = parent;
    const Ref<GameObject> childRef = child;
    const Ref<Configured> componentRef = component;

    // Only the parent is named, yet the references to the child and to its component must read as
    // none after the frame as well.
    world.Destroy(parent);
    EXPECT_TRUE(parentRef) << "Destroy takes effect at the end of the frame";
    Frames();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(world.FindObjectOfType<Configured>(), nullptr);

    GameObject& other = world.CreateObject("other");
    const Ref<GameObject> otherRef = other;
    // Two references compare by more than the place they point to, or a new object in the old
    // place would equal the dead one.
    EXPECT_NE(otherRef, parentRef) << "a reused slot must not revive an old reference";
    auto& removable = other.AddComponent<Configured>();
    const Ref<Configured> removableRef = removable;
    // Removes one component and leaves its object alive. The count of 0 below also shows that the
    // transform is not counted as a component.
    world.DestroyImmediate(removable);
    EXPECT_FALSE(removableRef);
    EXPECT_TRUE(otherRef);
    EXPECT_EQ(other.componentCount(), 0u);
}

// Hooks that rearrange the world while it walks them.
class Meddler final : public engine::Behaviour {
public:
    Ref<GameObject> switchOff;
    Ref<GameObject> destroy;
    void OnEnable() override {
        // Get returns null for an unset or dead reference, so either field may be left empty.
        if (auto* target = switchOff.Get()) target->SetActive(false);
        if (auto* target = destroy.Get()) world().DestroyImmediate(*target);
    }
};

TEST_F(SceneTest, HooksMaySwitchOffOrDestroyWhatIsBeingActivated) {
    GameObject& root = world.CreateObject("root");
    // The root stays off during setup, so that the meddler's references are filled in before its
    // OnEnable runs.
    root.SetActive(false);
    GameObject& first = world.CreateObject("first", &root.transform());
    GameObject& second = world.CreateObject("second", &root.transform());
    GameObject& third = world.CreateObject("third", &root.transform());
    auto& meddler = first.AddComponent<Meddler>();
    meddler.switchOff = second;
    meddler.destroy = third;
    second.AddComponent<Recorder>(journal);
    third.AddComponent<Recorder>(journal);

    // The walk reaches first before its siblings. The meddler's OnEnable then switches off second
    // and destroys third while the walk is still going on, so the walk must check each child again
    // before it wakes it.
    root.SetActive(true);
    EXPECT_FALSE(second.activeInHierarchy());
    // The two left are first and second: switching an object off keeps it in the hierarchy.
    EXPECT_EQ(root.transform().childCount(), 2u);
    EXPECT_TRUE(journal.Take().empty()) << "neither of them may wake";
    // One more frame over the changed world, to show that nothing still points to the destroyed
    // object.
    Frames();
}

TEST_F(SceneTest, TransformsComposeAndKeepTheWorldPoseWhenReparented) {
    GameObject& parent = world.CreateObject("parent");
    parent.transform().SetLocalPosition({1, 2, 3});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});

    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0),
    // then moved by (1, 2, 3), which gives (3, 2, 3).
    const engine::Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);  // local forward turned to +x, doubled
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);

    // Detaching rewrites the local values so that the world pose stays. The child takes over the
    // parent's scale, hence a local scale of 2 where it had 1.
    child.transform().SetParent(nullptr);
    const engine::Vector3 kept = child.transform().position();
    EXPECT_NEAR(glm::distance(kept, p), 0.0f, 1e-5f);
    EXPECT_NEAR(child.transform().localScale().x, 2.0f, 1e-5f);

    // Euler angles apply z, then x, then y.
    child.transform().SetLocalEulerAngles({90, 90, 0});
    // Turning about x first sends forward (0, 0, 1) to (0, -1, 0), which the turn about y leaves
    // alone. With y first it would end at (1, 0, 0), and f.y would be 0.
    const engine::Vector3 f = child.transform().forward();
    EXPECT_NEAR(f.y, -1.0f, 1e-5f);

    child.transform().SetPosition({0, 0, 0});
    child.transform().LookAt({5, 0, 0});
    EXPECT_NEAR(child.transform().forward().x, 1.0f, 1e-5f);

    // A parent cannot become its own descendant's child.
    parent.transform().SetParent(&child.transform());
    // This would close a loop, so it is refused with an error and the hierarchy stays as it was.
    // The next call asks for the parent already in place and logs nothing, which keeps the count
    // at 1.
    child.transform().SetParent(&parent.transform());
    parent.transform().SetParent(&child.transform());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(SceneTest, FindObjectOfTypeSeesOnlyActiveLiveObjects) {
    GameObject& hidden = world.CreateObject("hidden");
    hidden.AddComponent<Configured>();
    // Being created first gives the hidden object no claim: the search passes over it and later
    // returns the active one.
    hidden.SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Configured>(), nullptr);
    GameObject& shown = world.CreateObject("shown");
    auto& wanted = shown.AddComponent<Configured>();
    EXPECT_EQ(world.FindObjectOfType<Configured>(), &wanted);
}

class ScenesTest : public SceneTest {
protected:
    // Only registers the builders; they run when a scene is loaded, once per load. Configured is
    // put in GameScene alone, so finding one tells that a live GameScene is loaded, and which copy
    // it belongs to.
    ScenesTest() {
        world.scenes().AddToBuild("Loader", [this](engine::World& w) {
            w.CreateObject("loader").AddComponent<Recorder>(journal);
        });
        world.scenes().AddToBuild("GameScene", [this](engine::World& w) {
            GameObject& manager = w.CreateObject("manager");
            manager.AddComponent<Recorder>(journal);
            manager.AddComponent<Configured>();
        });
    }
};

TEST_F(ScenesTest, UnloadSwitchesOffAtOnceAndDestroysAtTheEndOfTheFrame) {
    world.scenes().LoadScene("Loader");
    world.scenes().LoadScene("GameScene", engine::LoadSceneMode::Additive);
    EXPECT_EQ(world.scenes().sceneCount(), 2);
    Frames();
    (void)journal.Take();

    // A restart: the same scene again on top, the old copy unloaded in the background.
    engine::Scene* old = world.scenes().GetSceneAt(1);
    auto* oldManager = world.FindObjectOfType<Configured>();
    // The new copy wakes within this call, while the old one is still on. Both managers share a
    // name, so in the lines below the first two hooks are the new one's and OnDisable is the old
    // one's.
    world.scenes().LoadScene("GameScene", engine::LoadSceneMode::Additive);
    auto unload = world.scenes().UnloadSceneAsync(*old);
    EXPECT_EQ(journal.Take(), (Lines{"manager.Awake", "manager.OnEnable", "manager.OnDisable"}));
    auto* found = world.FindObjectOfType<Configured>();
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found, oldManager) << "the unloading scene's objects no longer count";
    EXPECT_FALSE(unload->isDone);

    Frames();
    EXPECT_TRUE(unload->isDone);
    // Start belongs to the new manager and OnDestroy to the old one, which goes at the end of the
    // same frame.
    EXPECT_EQ(journal.Take(), (Lines{"manager.Start", "manager.OnDestroy"}));
    EXPECT_EQ(world.scenes().sceneCount(), 2);
    // With the old copy gone, the new one holds index 1, behind the loader.
    EXPECT_EQ(world.scenes().GetSceneAt(1)->name(), "GameScene");
}

// Nothing of an unloading scene comes on again before it goes, whatever is done to it in the
// meantime, so its objects are destroyed without being disabled a second time.
TEST_F(ScenesTest, AnUnloadingScenesObjectsStayOffUntilTheyGo) {
    world.scenes().LoadScene("GameScene");
    world.scenes().LoadScene("Loader", engine::LoadSceneMode::Additive);
    engine::Scene* old = world.scenes().GetActiveScene();
    GameObject& manager = world.FindObjectOfType<Configured>()->gameObject();
    Frames();
    // Unloads the active scene, so an object created next goes to the scene that remains.
    world.scenes().UnloadSceneAsync(*old);
    GameObject& visitor = world.CreateObject("visitor");  // in the loader's scene
    visitor.AddComponent<Recorder>(journal);
    (void)journal.Take();

    manager.SetActive(false);
    manager.SetActive(true);
    manager.AddComponent<Recorder>(journal, "added");
    world.CreateObject("late", &manager.transform()).AddComponent<Recorder>(journal);
    // Moving an active object under a switched-off parent disables it at once. That is the only
    // line here: the toggling, the added component and the new child wake nothing.
    visitor.transform().SetParent(&manager.transform());
    EXPECT_EQ(journal.Take(), (Lines{"visitor.OnDisable"}));
    EXPECT_FALSE(manager.activeInHierarchy());

    Frames();
    // The added component and the late child never woke, so they go without a hook. The visitor
    // shows no Start because it was off before its first frame.
    EXPECT_EQ(journal.Take(), (Lines{"manager.OnDestroy", "visitor.OnDestroy"}))
        << "only what woke is destroyed with a hook, and nothing is disabled again";
}

TEST_F(ScenesTest, SingleLoadKeepsOnlyObjectsMarkedToSurvive) {
    world.scenes().LoadScene("Loader");
    // Created while the loader's scene is the only one, so without the mark it would go with that
    // scene.
    GameObject& survivor = world.CreateObject("survivor");
    world.DontDestroyOnLoad(survivor);
    const Ref<GameObject> survivorRef = survivor;
    world.scenes().LoadScene("GameScene");
    Frames();
    EXPECT_TRUE(survivorRef);
    // The survivor outlives its scene without keeping it in the count.
    EXPECT_EQ(world.scenes().sceneCount(), 1);
    EXPECT_EQ(world.scenes().GetActiveScene()->name(), "GameScene");

    GameObject& child = world.CreateObject("child", &survivor.transform());
    // The mark is meant for root objects. On a child it has no effect of its own but a warning.
    world.DontDestroyOnLoad(child);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(ScenesTest, AsyncLoadCompletesInTheBackgroundPassAndUnknownNamesFail) {
    auto load = world.scenes().LoadSceneAsync("GameScene", engine::LoadSceneMode::Additive);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(world.FindObjectOfType<Configured>(), nullptr);
    Frames();
    EXPECT_TRUE(load->isDone);
    EXPECT_NE(world.FindObjectOfType<Configured>(), nullptr);

    // An unknown name gives null and an error in the log, so callers need to check the result
    // before they use it.
    EXPECT_EQ(world.scenes().LoadScene("Menu"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Scene 'Menu' couldn't be loaded because it has not been added to the "
                        "build settings."));
}

class ReparentsInAwake final : public engine::Behaviour {
public:
    engine::Transform* target = nullptr;
    bool inAwake = false;
    // Once true it stays true, so a later, proper OnEnable cannot hide an early one.
    bool enabledDuringAwake = false;
    void Awake() override {
        inAwake = true;
        // Reparenting updates the active state and could enable the behaviour from within its own
        // Awake. The flag around the call catches that.
        transform().SetParent(target);
        inAwake = false;
    }
    void OnEnable() override { enabledDuringAwake = enabledDuringAwake || inAwake; }
};

TEST_F(SceneTest, OnEnableNeverRunsInsideAwake) {
    GameObject& parent = world.CreateObject("parent");
    ReparentsInAwake* woken = nullptr;
    {
        engine::World::BuildScope build(world);
        woken = &world.CreateObject("child").AddComponent<ReparentsInAwake>();
        // Assigned after AddComponent, so Awake sees the target only if it waits for the scope to
        // close.
        woken->target = &parent.transform();
    }
    EXPECT_FALSE(woken->enabledDuringAwake);
    EXPECT_TRUE(woken->isActiveAndEnabled());
}

TEST_F(SceneTest, DegenerateTransformsStayFinite) {
    GameObject& parent = world.CreateObject("parent");
    parent.transform().SetLocalPosition({1, 2, 3});
    parent.transform().SetLocalScale({0, 0, 0});  // a popup scaled out
    GameObject& child = world.CreateObject("child");
    child.transform().SetPosition({4, 5, 6});
    // Keeping the world position means undoing the parent's scale. The offset (3, 3, 3) divided by
    // 0 would be infinite, and the result must be finite all the same.
    child.transform().SetParent(&parent.transform());
    const engine::Vector3 local = child.transform().localPosition();
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));

    GameObject& looker = world.CreateObject("looker");
    // With the view direction parallel to up, their cross product is zero, and normalizing it
    // would put NaN into the rotation.
    looker.transform().LookAt({0, 10, 0});  // straight up, parallel to the up axis
    const engine::Quaternion q = looker.transform().rotation();
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) &&
                std::isfinite(q.z));

    world.time().SetMaximumDeltaTime(1e9f);
    // Taken literally, a frame of 1/60 s would need about 16.7 million steps of this length.
    // Nothing is checked after the frame: that it returns in reasonable time is the test.
    world.time().SetFixedDeltaTime(1e-9f);
    Frames();  // a bounded number of fixed steps, no overflow
}

}  // namespace
