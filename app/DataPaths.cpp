/*
 * Builds a list of candidate folders, picks the first that holds a data folder, and can turn the
 * same list into an error line. Because the list is kept in the result, the message names the
 * places that were really tried.
 */
#include "app/DataPaths.h"

#include <system_error>

#include "engine/platform/ProgramFolder.h"

namespace ringleap {
namespace {

// The overload with an error code does not throw, so a missing or unreadable folder simply does
// not count.
bool HoldsData(const std::filesystem::path& root) {
    std::error_code ignored;
    return std::filesystem::is_directory(root / "data", ignored);
}

}  // namespace

AssetLocation FindAssets(const AssetSearch& search) {
    AssetLocation location;
    if (!search.assetsFolder.empty()) {
        location.searched.push_back(search.assetsFolder);
    } else {
        if (!search.programFolder.empty())
            location.searched.push_back(
                (search.programFolder / ".." / "share" / "ringleap").lexically_normal());
        if (!search.sourceAssets.empty()) location.searched.push_back(search.sourceAssets);
    }
    for (const std::filesystem::path& candidate : location.searched) {
        if (HoldsData(candidate)) {
            location.root = candidate;
            break;
        }
    }
    // A given data folder is taken without a check, and only once a root was found.
    if (location.found())
        location.data = search.dataFolder.empty() ? location.root / "data" : search.dataFolder;
    return location;
}

AssetSearch ProgramAssetSearch(const std::filesystem::path& assetsFolder,
                               const std::filesystem::path& dataFolder) {
    AssetSearch search;
    search.assetsFolder = assetsFolder;
    search.dataFolder = dataFolder;
    search.programFolder = engine::ProgramFolder();
    // The build sets it: the source tree's assets/, or empty in a build that ships without it.
    search.sourceAssets = RINGLEAP_SOURCE_ASSETS;
    return search;
}

std::string NotFoundLine(const AssetLocation& location) {
    std::string line = "no game files (a folder with data/, sounds/ and textures/) in ";
    for (std::size_t i = 0; i < location.searched.size(); ++i) {
        // The last place is joined with "or", the earlier ones with commas: two places read "A or
        // B".
        if (i > 0) line += i + 1 == location.searched.size() ? " or " : ", ";
        line += location.searched[i].string();
    }
    if (location.searched.empty()) line += "no place at all";
    line +=
        "; pass --assets DIR with the folder that holds them (the checkout's assets/, or an "
        "installed share/ringleap)";
    return line;
}

}  // namespace ringleap
