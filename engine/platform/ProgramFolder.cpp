#include "engine/platform/ProgramFolder.h"

#include <SDL.h>

namespace engine {

std::filesystem::path ProgramFolder() {
    // SDL answers without being initialised; the path ends in a separator.
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    std::filesystem::path folder = std::filesystem::path(base).parent_path();
    SDL_free(base);
    return folder;
}

}  // namespace engine
