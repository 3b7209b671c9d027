// The folder the running program was started from, as the operating system reports it (SDL's
// base path: the executable's folder on a desktop, the app's own folder on a phone). The game looks
// for its installed files relative to it.
#pragma once

#include <filesystem>

namespace engine {

// Empty when the platform cannot say.
[[nodiscard]] std::filesystem::path ProgramFolder();

}  // namespace engine
