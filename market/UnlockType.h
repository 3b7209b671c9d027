// How a skin is obtained, and what the market shows for it.
//
// What must stay true: the numbers are stored and compared as they are. A locked skin's market
// state is its unlock type's number plus 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ZelvoGames {

enum class UnlockType : std::int32_t {
    Default = 0,         // owned from the start
    Zelvo = 1,           // bought for Price gems
    Video = 2,           // unlocked after VideoWatchPrice rewarded videos
    FollowPlumwick = 3,  // gift for following the partner firm's social account
    FollowZelvo = 4,     // gift for following the maker's social account
};

enum class MarketState : std::int32_t {
    Selected = 0,
    Unlocked = 1,
    Buy = 2,
    Watch = 3,
    FollowPlumwick = 4,
    FollowZelvo = 5,
};

// The enumerator's name as the catalogue spells it ("Default", "Zelvo", ...); none when unknown.
[[nodiscard]] std::optional<UnlockType> UnlockTypeFromName(std::string_view name) noexcept;

// The shared state rule of both skin kinds: selected when the stored selection names `id` (or
// nothing is stored and the skin is a default one), then unlocked, then the locked state of its
// unlock type. An unlock type outside the enumeration logs `unknownMessage` and reads unlocked.
[[nodiscard]] MarketState SkinState(int id, UnlockType type, bool isUnlocked, int storedSelection,
                                    std::string_view unknownMessage);

}  // namespace ZelvoGames
