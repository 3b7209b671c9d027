// The world fixture for tests of the game's folders: as WorldTest, with the game's process-wide
// state (game/ProcessState.h) put back too.
#pragma once

#include "game/ProcessState.h"
#include "tests/support/WorldFixture.h"

namespace testing_support {

using GameWorldTest = BasicWorldTest<&ZelvoGames::ResetProcessState>;

}  // namespace testing_support
