// Runs the game for the command line: frames, the clock, and the summary written at exit.
#pragma once

#include "app/CommandLine.h"

namespace engine {
class World;
}

namespace ringleap {

// Returns the process exit status.
int Run(const Options& options);

// Points the scenes at the assets and the designer data of `options` and puts the game's scenes in
// `world`'s build; false (the loader has said why) when the designer data is refused.
bool PrepareScenes(const Options& options, engine::World& world);

}  // namespace ringleap
