// Runs the game for the command line: frames, the clock, and the summary written at exit.
#pragma once

#include "app/CommandLine.h"

namespace engine {
class World;
}

namespace ringleap {

// Returns the process exit status.
int Run(const Options& options);

// Finds the game's files (app/DataPaths.h), points the scenes at them and puts the game's scenes in
// `world`'s build; false, with one line on standard error, when no files are found or the designer
// data is refused.
bool PrepareScenes(const Options& options, engine::World& world);

}  // namespace ringleap
