// Where the game's files come from. The asset root is one folder holding data/ (the designer
// JSON), sounds/ and textures/; it is the first of, in this order:
//   1. --assets DIR, when given (nothing else is tried: a wrong folder fails loudly);
//   2. the installed layout next to the program: <folder of the program>/../share/ringleap;
//   3. the assets/ folder of the source tree the program was built from (compiled in).
// A candidate counts when it holds a data/ folder. --data DIR replaces only the designer JSON;
// sounds and textures still come from the asset root, so an asset root is needed either way.
// The working folder plays no part: a game started from anywhere reads the same files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ringleap {

struct AssetSearch {
    std::filesystem::path assetsFolder;   // --assets; empty: search
    std::filesystem::path dataFolder;     // --data; empty: <asset root>/data
    std::filesystem::path programFolder;  // the folder of the running program; empty: skip
    std::filesystem::path sourceAssets;   // compiled in; empty: skip
};

struct AssetLocation {
    std::filesystem::path root;  // empty when no candidate counts
    std::filesystem::path data;  // the designer JSON folder; meaningful only with a root
    std::vector<std::filesystem::path> searched;  // the candidates tried, in order

    [[nodiscard]] bool found() const noexcept { return !root.empty(); }
};

// The search of the order above; touches nothing but the file system's folder checks.
[[nodiscard]] AssetLocation FindAssets(const AssetSearch& search);

// The search of this program: its own folder, and the source tree of its build.
[[nodiscard]] AssetSearch ProgramAssetSearch(const std::filesystem::path& assetsFolder,
                                             const std::filesystem::path& dataFolder);

// One line for a failed search: where it looked and how to point the game at its files.
[[nodiscard]] std::string NotFoundLine(const AssetLocation& location);

}  // namespace ringleap
