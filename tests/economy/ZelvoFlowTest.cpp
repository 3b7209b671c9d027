#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/ObjectPooler.h"
#include "economy/ZelvoFlow.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameFixture.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Vector2;
using ZelvoGames::ObjectPooler;
using ZelvoGames::ZelvoFlowHandler;
using ZelvoGames::ZelvoFlow::Zelvo;

namespace {

class ZelvoFlowTest : public testing_support::GameWorldTest {
protected:
    explicit ZelvoFlowTest(int pooled = 24) {
        GameObject& poolObject = world.CreateObject("ObjectPooler");
        pooler = &poolObject.AddComponent<ObjectPooler>();
        engine::Prefab gem = engine::Prefab::Of<Zelvo>("Zelvo", [](GameObject& root) {
            root.AddComponent<engine::RectTransform>();
            root.AddComponent<Zelvo>();
        });
        pooler->ItemsToPool.List = {{gem, pooled, "", false}};
        GameObject& handlerObject = world.CreateObject("Flow");
        handlerObject.AddComponent<engine::RectTransform>();
        handler = &handlerObject.AddComponent<ZelvoFlowHandler>();
        handler->AddOnZelvoReach([this](double value) { received.push_back(value); });
        Frames();  // the pools fill
    }

    [[nodiscard]] int Flying() const {
        int n = 0;
        for (const auto& ref : pooler->PooledObjects)
            n += ref->isActive ? 1 : 0;
        return n;
    }

    ObjectPooler* pooler = nullptr;
    ZelvoFlowHandler* handler = nullptr;
    std::vector<double> received;
};

// The first (total mod count) gems carry one more; whatever the motion, the listener hears the
// whole total, gem by gem, and every gem goes back to the pool.
TEST_F(ZelvoFlowTest, TheTotalIsSplitAmongTheGemsAndEveryShareArrives) {
    const struct {
        const char* what;
        bool twoStep;
        double total;
        double perPoint;  // 0: the count is given
        unsigned count;
        std::vector<double> shares;
    } cases[] = {
        {"10 among 3, distorted", false, 10, 0, 3, {4, 3, 3}},
        {"10 among 3, two-step", true, 10, 0, 3, {4, 3, 3}},
        {"5 at 10 a gem is still one gem", false, 5, 10, 10, {5}},
        {"1000 at 1 a gem, capped at 20", true, 1000, 1, 20, std::vector<double>(20, 50)},
        {"a fraction stays with the shares", false, 7.5, 0, 2, {4, 3}},
    };
    for (const auto& c : cases) {
        received.clear();
        std::vector<double> spawned;
        const Vector2 from{0, 0}, to{300, 200};
        if (c.perPoint > 0) {
            c.twoStep ? handler->SpawnZelvoFlowTwoStep(c.total, c.perPoint, c.count, from, to)
                      : handler->SpawnZelvoFlowDistorted(c.total, c.perPoint, c.count, from, to);
        } else {
            c.twoStep ? handler->SpawnZelvoFlowTwoStep(c.total, c.count, from, to)
                      : handler->SpawnZelvoFlowDistorted(c.total, c.count, from, to);
        }
        for (const auto& ref : pooler->PooledObjects) {
            if (!ref->isActive) continue;
            const auto* zelvo = ref->gameObject().GetComponent<Zelvo>();
            spawned.push_back(zelvo->ZelvoValue);
            EXPECT_EQ(zelvo->transform().parent(), &handler->transform()) << c.what;
        }
        EXPECT_EQ(spawned, c.shares) << c.what;  // in the pool's order, which is the spawn's
        Frames(240);
        std::vector<double> heard = received;
        std::sort(heard.rbegin(), heard.rend());
        EXPECT_EQ(heard, c.shares) << c.what;
        EXPECT_EQ(Flying(), 0) << c.what;
    }
}

TEST_F(ZelvoFlowTest, NoGemsOnlyTheTwoStepFormWarns) {
    handler->SpawnZelvoFlowDistorted(100, 0u, Vector2(0), Vector2(100));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    handler->SpawnZelvoFlowTwoStep(100, 0u, Vector2(0), Vector2(100));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "DIVISION BY ZEROOOO"));
    EXPECT_EQ(Flying(), 0);
}

TEST_F(ZelvoFlowTest, GemsAreReleasedOneStepApartAndADistortedGemNearItsTargetArrivesAtOnce) {
    handler->Time = 0.1f;  // two gems, released 0.05 s apart
    handler->SpawnZelvoFlowDistorted(2, 2u, Vector2(10, 10), Vector2(12, 11));
    Frames(1);  // the first gem's delay is 0: it reports in its first frame
    EXPECT_EQ(received, std::vector<double>{1});
    Frames(1);
    EXPECT_EQ(received.size(), 1u);  // the second waits 0.05 s
    Frames(3);
    EXPECT_EQ(received, (std::vector<double>{1, 1}));
    Frames(15);  // 0.2 s of fade-out
    EXPECT_EQ(Flying(), 0);
}

// The burst ends 25 to 100 units out, then the glide ends on the target.
TEST_F(ZelvoFlowTest, ATwoStepGemBurstsOutThenGlidesOntoTheTarget) {
    handler->SpawnZelvoFlowTwoStep(1, 1u, Vector2(0), Vector2(0, -400));
    Zelvo* gem = nullptr;
    for (const auto& ref : pooler->PooledObjects)
        if (ref->isActive) gem = ref->gameObject().GetComponent<Zelvo>();
    ASSERT_NE(gem, nullptr);
    Frames(31);  // 0.5 s of burst
    const float out = glm::length(gem->LocalPosition());
    EXPECT_GE(out, 25.0f - 0.01f);
    EXPECT_LE(out, 100.0f + 0.01f);
    EXPECT_TRUE(received.empty());
    Frames(61);  // 1 s of glide
    EXPECT_NEAR(gem->LocalPosition().y, -400.0f, 0.01f);
    EXPECT_EQ(received, std::vector<double>{1});
}

// A listener added after the spawn is not heard by the gems in flight, and a gem taken from the
// pool again reports to nobody the earlier flight had.
TEST_F(ZelvoFlowTest, GemsHearOnlyTheListenersOfTheirSpawn) {
    int late = 0;
    handler->SpawnZelvoFlowDistorted(3, 3u, Vector2(0), Vector2(1));
    handler->AddOnZelvoReach([&late](double) { ++late; });
    Frames(60);
    EXPECT_EQ(received.size(), 3u);
    EXPECT_EQ(late, 0);
    for (const auto& ref : pooler->PooledObjects)
        EXPECT_EQ(ref->gameObject().GetComponent<Zelvo>()->OnZelvoReach.listenerCount(), 0u);
    handler->SpawnZelvoFlowDistorted(3, 3u, Vector2(0), Vector2(1));
    Frames(60);
    EXPECT_EQ(received.size(), 6u);
    EXPECT_EQ(late, 3);
}

TEST_F(ZelvoFlowTest, GemCountIsTheTotalPerPointAtLeastOneAndAtMostTheCap) {
    const struct {
        double total, perPoint;
        unsigned cap, count;
    } cases[] = {{5, 10, 10, 1}, {1000, 1, 20, 20}, {45, 10, 10, 4}, {10, 0, 7, 7}, {-5, 1, 9, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ZelvoFlowHandler::ZelvoCount(c.total, c.perPoint, c.cap), c.count)
            << c.total << " / " << c.perPoint;
    EXPECT_DOUBLE_EQ(ZelvoFlowHandler::VariableZelvoAmount(0.0, 0.0), 1.1);  // 0/0
}

}  // namespace

namespace {

// A scene reload hands every pooled object back, gems in flight too: the old flight must not
// finish on the gem's next one.
TEST_F(ZelvoFlowTest, AGemCalledBackMidFlightDoesNotFinishItsOldFlightWhenReused) {
    handler->SpawnZelvoFlowTwoStep(4, 1u, Vector2(0), Vector2(0, 300));
    Frames(20);
    ObjectPooler::CallAllPooledObjects(true);
    handler->Speed = 60.0f;  // about a unit a frame: the new flight takes seconds
    handler->SpawnZelvoFlowDistorted(7, 1u, Vector2(0), Vector2(0, 5000));
    Frames(100);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(Flying(), 1);
}

}  // namespace
