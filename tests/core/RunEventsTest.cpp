// The frame's run-event list: names the command line can look up, and a fixed capacity that
// drops (and counts) what does not fit instead of growing.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "core/RunEvents.h"

namespace {

using ZelvoGames::RunEvent;
using ZelvoGames::RunEvents;

TEST(RunEvents, EveryEventHasItsOwnNameAndIsFoundByIt) {
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < ZelvoGames::kRunEventCount; ++i) {
        const auto event = static_cast<RunEvent>(i);
        const std::string_view name = ZelvoGames::RunEventName(event);
        EXPECT_TRUE(names.insert(name).second) << name << " names two events";
        EXPECT_EQ(ZelvoGames::RunEventFromName(name), event) << name;
    }
    EXPECT_EQ(ZelvoGames::RunEventFromName("Perfect"), std::nullopt);
    EXPECT_EQ(ZelvoGames::RunEventFromName(""), std::nullopt);
}

TEST(RunEvents, AFullListKeepsTheFirstEventsAndCountsTheRest) {
    RunEvents list;
    list.Add(RunEvent::Perfect);
    for (std::size_t i = 1; i < RunEvents::kCapacity + 2; ++i)
        list.Add(RunEvent::Miss);
    EXPECT_EQ(list.events().size(), RunEvents::kCapacity);
    EXPECT_EQ(list.events().front(), RunEvent::Perfect);
    EXPECT_EQ(list.dropped(), 2u);
    EXPECT_TRUE(list.Has(RunEvent::Miss));
    EXPECT_FALSE(list.Has(RunEvent::Death));
    list.Clear();
    EXPECT_TRUE(list.events().empty());
    EXPECT_EQ(list.dropped(), 0u);
}

}  // namespace
