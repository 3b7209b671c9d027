// A ball skin: its mesh, its market icon and how it is unlocked. The record is catalogue data
// (assets/data/market.json); the unlock and video counts live in the settings store under keys
// made from Id, and are read there every time (nothing of a skin is cached).
#pragma once

#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "market/UnlockType.h"

namespace ZelvoGames {

struct BallType {
    std::shared_ptr<engine::Texture> MarketIcon;  // market/MarketIcons.h; none without its file
    std::shared_ptr<engine::Mesh> Mesh;
    int Price = 0;
    int VideoWatchPrice = 0;
    int Id = 0;
    ZelvoGames::UnlockType UnlockType = ZelvoGames::UnlockType::Default;

    [[nodiscard]] std::string unlockedKey() const;
    [[nodiscard]] std::string watchedVideosKey() const;
    [[nodiscard]] bool IsUnlocked() const;
    // The rounded balance (a float, halves to even) covers Price.
    [[nodiscard]] bool CanAfford() const;
    [[nodiscard]] int WatchedVideos() const;
    void SetWatchedVideos(int value) const;
    void UnlockBall() const;
    [[nodiscard]] MarketState State() const;
};

}  // namespace ZelvoGames
