// LangMgr: the table that turns the English keys of interface texts into their display texts.
//
// The game shows Chinese: a key the table knows is shown in Chinese, any other key in its own
// English wording. Until init() runs every lookup gives its key back.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ZelvoGames {

class LangMgr {
public:
    using WordMap = std::map<std::string, std::string, std::less<>>;

    // The process-wide table. Tests may make their own.
    [[nodiscard]] static LangMgr& Instance();

    // Fills both maps. Only the first call does: a later one leaves the maps as they are, edits
    // included.
    void init();
    // The selected map's text for `key` (exact, case-sensitive), or `key` itself when the map
    // has no such key.
    [[nodiscard]] std::string getWord(std::string_view key) const;

    WordMap cn;   // English key -> Chinese text
    WordMap eng;  // English key -> itself; never selected, since isCn stays true
    bool isCn = true;

private:
    bool initialized_ = false;
};

}  // namespace ZelvoGames
