// The developer panel costs a closed game nothing: no allocation in a frame while it is closed,
// neither before its first opening nor after it has been opened and closed again. Open, it is a
// tool and may allocate; the count is recorded, not bounded.
#include <gtest/gtest.h>

#include "economy/BZUserDataManager.h"
#include "engine/ui/Font.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GameFixture.h"
#include "ui/DeveloperPanelHandler.h"

namespace {

using ZelvoGames::DeveloperPanelHandler;

class DeveloperPanelAllocationTest : public testing_support::GameWorldTest {};

TEST_F(DeveloperPanelAllocationTest, AClosedPanelAllocatesNothingInAFrame) {
    world.CreateObject("PlayerData").AddComponent<ZelvoGames::BZUserDataManager>();
    auto& panel = world.CreateObject("DeveloperPanel").AddComponent<DeveloperPanelHandler>();
    panel.fontPath = std::string(engine::Font::kDejaVuSans);
    Frames(5);
    {
        testing_support::AllocationCounter counter;
        Frames(120);
        EXPECT_EQ(counter.Count(), 0u) << "never opened";
    }

    panel.Appear();
    Frames(5);
    {
        testing_support::AllocationCounter counter;
        Frames(60);
        RecordProperty("open_panel_allocations_per_60_frames", static_cast<int>(counter.Count()));
    }
    panel.Disappear();
    Frames(5);
    {
        testing_support::AllocationCounter counter;
        Frames(120);
        EXPECT_EQ(counter.Count(), 0u) << "opened and closed again";
    }
}

}  // namespace
