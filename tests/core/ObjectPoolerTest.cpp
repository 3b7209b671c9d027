/*
 * Tests the object pooler with two small poolable classes: filling pools from a list of items,
 * handing objects out by class and key, and taking them back. An object moves between two states,
 * inactive under the pooler and active with its user, and Deactivate is the regular way back.
 * MakePooler sets the items before it runs any frame, because the pools are filled only once.
 * Further tests cover misuse, the bulk return and the memory use of warm requests.
 */
#include <gtest/gtest.h>

#include "core/ObjectPooler.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GameFixture.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Prefab;
using WorldTest = testing_support::GameWorldTest;
using ZelvoGames::ObjectPooler;
using ZelvoGames::ObjectPoolItem;
using ZelvoGames::PoolableObject;

namespace ZelvoGames::Splatter {
// The nested namespace gives the class a qualified name, which the pooler uses as its key with
// dots in place of the double colons. The two counters show how often the pooler's hooks ran.
class Splat final : public PoolableObject {
public:
    int inits = 0;
    int cleanUps = 0;
    void Init() override { ++inits; }
    void CleanUp() override { ++cleanUps; }
};
}  // namespace ZelvoGames::Splatter

// A second pooled class, outside any namespace, so that one pooler can hold pools of two different
// classes.
class Ring final : public PoolableObject {
public:
    void Init() override {}
    void CleanUp() override {}
};

namespace {

using ZelvoGames::Splatter::Splat;

Prefab SplatPrefab() {
    return Prefab::Of<Splat>("Splat", [](GameObject& root) { root.AddComponent<Splat>(); });
}

class ObjectPoolerTest : public WorldTest {
protected:
    ObjectPooler& MakePooler(std::vector<ObjectPoolItem> items) {
        GameObject& object = world.CreateObject("ObjectPooler");
        auto& pooler = object.AddComponent<ObjectPooler>();
        pooler.ItemsToPool.List = std::move(items);
        Frames();  // the pooler's first frame fills the pools
        return pooler;
    }
};

TEST_F(ObjectPoolerTest, PoolsAreKeyedByQualifiedClassName) {
    // The values of an item are the prefab, the number of copies, the key and whether the pool may
    // grow.
    ObjectPooler& pooler = MakePooler({{SplatPrefab(), 2, "", false}});
    EXPECT_EQ(pooler.PooledObjects.size(), 2u);
    ASSERT_EQ(pooler.PoolDictionary.count("ZelvoGames.Splatter.Splat"), 1u);
    for (const auto& ref : pooler.PooledObjects) {
        EXPECT_FALSE(ref->gameObject().activeSelf());
        EXPECT_EQ(ref->transform().parent(), &pooler.transform());
    }
    Splat* splat = pooler.GetPooledObject<Splat>();
    ASSERT_NE(splat, nullptr);
    EXPECT_TRUE(splat->gameObject().activeSelf());
    EXPECT_TRUE(splat->isActive);
    EXPECT_EQ(splat->inits, 1);
    EXPECT_EQ(pooler.GetPooledObject("NoSuchClass", ""), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "an unknown class is not an error by itself";
}

TEST_F(ObjectPoolerTest, AnEmptyGrowingPoolMakesACopyOnlyWhenAllAreInUse) {
    // Starting from zero copies, the first two requests each add one. After first is returned, the
    // third request takes it again, so the size stays at 2.
    ObjectPooler& pooler = MakePooler({{SplatPrefab(), 0, "", true}});
    Splat* first = pooler.GetPooledObject<Splat>();
    Splat* second = pooler.GetPooledObject<Splat>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(pooler.PooledObjects.size(), 2u);
    first->Deactivate();
    EXPECT_EQ(pooler.GetPooledObject<Splat>(), first);
    EXPECT_EQ(pooler.PooledObjects.size(), 2u);
}

TEST_F(ObjectPoolerTest, KeysPickTheirOwnItemsAndAnEmptyKeyTakesAny) {
    ObjectPooler& pooler =
        MakePooler({{SplatPrefab(), 1, " A ", false}, {SplatPrefab(), 2, "B", false}});
    for (int i = 0; i < 2; ++i) {
        Splat* b = pooler.GetPooledObject<Splat>("B");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Key(), "B");
    }
    // The copy with key A is still free here, so null shows that a request with a key does not
    // borrow from another key's item.
    EXPECT_EQ(pooler.GetPooledObject<Splat>("B"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Component: ZelvoGames.Splatter.Splat does not exist in PooledObject."));
    Splat* any = pooler.GetPooledObject<Splat>();
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->Key(), "A") << "keys are trimmed";
}

TEST_F(ObjectPoolerTest, TheReturnCallbackRunsOnceForItsOwnHandOut) {
    ObjectPooler& pooler = MakePooler({{SplatPrefab(), 1, "", false}});
    Splat* splat = pooler.GetPooledObject<Splat>();
    int returns = 0;
    // The callback belongs to this hand-out only and is set after the object was received. If it
    // stayed, the next user's return would call into the previous user's code.
    splat->OnDeactivate = [&returns](PoolableObject&) { ++returns; };
    splat->Deactivate();
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(splat->cleanUps, 1);
    EXPECT_FALSE(splat->gameObject().activeSelf());

    ASSERT_EQ(pooler.GetPooledObject<Splat>(), splat);
    splat->Deactivate();
    EXPECT_EQ(returns, 1) << "the callback was cleared with the first return";
}

TEST_F(ObjectPoolerTest, SwitchingAPooledObjectOffDirectlyIsReportedAndFreesIt) {
    ObjectPooler& pooler = MakePooler({{SplatPrefab(), 1, "", false}});
    Splat* splat = pooler.GetPooledObject<Splat>();
    // This goes around Deactivate. The pooler logs the misuse but still counts the object as free,
    // so the next request can hand it out again.
    splat->gameObject().SetActive(false);
    EXPECT_EQ(log.Count(LogLevel::Error, "DONT CALL SETACTIVE ON POOLABLE OBJECTS!!!"), 1u);
    EXPECT_EQ(pooler.GetPooledObject<Splat>(), splat);
    splat->Deactivate();
    // The one error is the one from SetActive above. Deactivate switches the object off as well,
    // and that must not add a second.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "a proper return is not misuse";
}

TEST_F(ObjectPoolerTest, CallAllHandsEverythingBackUnderThePooler) {
    ObjectPooler& pooler = MakePooler(
        {{SplatPrefab(), 2, "", false},
         {Prefab::Of<Ring>("Ring", [](GameObject& r) { r.AddComponent<Ring>(); }), 1, "", false}});
    GameObject& road = world.CreateObject("road");
    Splat* splat = pooler.GetPooledObject<Splat>();
    // Users may hang a pooled object under their own parent, so the bulk return has to bring it
    // back under the pooler, or it would go away together with the road.
    splat->transform().SetParent(&road.transform());
    splat->transform().SetPosition({4, 5, 6});
    ASSERT_NE(pooler.GetPooledObject<Ring>(), nullptr);

    // What a new game scene's cleaner does when it is created.
    world.CreateObject("cleaner").AddComponent<ZelvoGames::ObjectPoolerCleaner>();
    for (const auto& ref : pooler.PooledObjects) {
        EXPECT_FALSE(ref->gameObject().activeSelf());
        EXPECT_FALSE(ref->isActive);
        EXPECT_EQ(ref->transform().parent(), &pooler.transform());
    }
    EXPECT_FLOAT_EQ(splat->transform().position().y, 5.0f) << "world position kept";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ObjectPoolerTest, ItemsWithoutAPooledClassAreRefusedWithOneLine) {
    ObjectPoolItem bare;
    // The prefab has a name and a builder but null where the others carry their pooled class, so
    // the pooler has no class to file its copies under.
    bare.ObjectToPool = Prefab{"Loose", [](GameObject&) {}, nullptr};
    // Three copies are asked for but one error is expected: the item is refused as a whole, not
    // once per copy.
    bare.AmountToPool = 3;
    ObjectPooler& pooler = MakePooler({bare});
    EXPECT_TRUE(pooler.PooledObjects.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // An item without a prefab prints just its type name. A filled one prints the prefab and then
    // the key, with no space between the two parts.
    EXPECT_EQ(ObjectPoolItem{}.ToString(), "ZelvoGames.ObjectPoolItem");
    EXPECT_EQ((ObjectPoolItem{SplatPrefab(), 1, "K", false}.ToString()), "Splat (Splat)Key: K");
}

TEST_F(ObjectPoolerTest, WarmRequestsAllocateNothing) {
    ObjectPooler& pooler = MakePooler({{SplatPrefab(), 4, "", false}});
    std::vector<Splat*> out;
    // Room for all four pointers is reserved up front, and clear() keeps the capacity, so the
    // test's own vector adds nothing to the allocation count.
    out.reserve(4);
    auto cycle = [&] {
        for (int i = 0; i < 4; ++i)
            out.push_back(pooler.GetPooledObject<Splat>());
        for (Splat* s : out)
            s->Deactivate();
        out.clear();
        Frames();
    };
    // The first round runs before the counter exists, so whatever is allocated once on first use
    // is not counted. The ten rounds after it must then run without a single allocation.
    cycle();
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 10; ++i)
        cycle();
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(ObjectPoolerTest, HandingAllBackSurvivesACallbackThatGrowsThePool) {
    ObjectPooler& pooler = MakePooler({{SplatPrefab(), 2, "", true}});
    Splat* first = pooler.GetPooledObject<Splat>();
    ASSERT_NE(pooler.GetPooledObject<Splat>(), nullptr);
    pooler.PooledObjects.shrink_to_fit();  // the next growth moves the list
    // When this callback runs, both copies still count as in use, so its request appends a third
    // and moves the list's storage in the middle of the bulk return. A loop that held an iterator
    // or a reference into the list across the callback would then read freed memory.
    first->OnDeactivate = [&pooler](PoolableObject&) { (void)pooler.GetPooledObject<Splat>(); };
    ObjectPooler::CallAllPooledObjects(true);
    EXPECT_EQ(pooler.PooledObjects.size(), 3u);
}

}  // namespace
