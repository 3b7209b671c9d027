// Runs the game for the command line: frames, the clock, and the summary written at exit.
#pragma once

#include "app/CommandLine.h"

namespace ringleap {

// Returns the process exit status.
int Run(const Options& options);

}  // namespace ringleap
