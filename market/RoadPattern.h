// A road skin: the textures of the ordinary road pieces and of the last piece of a segment, its
// market icon and how it is unlocked. Like the ball skin, its unlock and video counts are read
// from the settings store every time.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "market/UnlockType.h"

namespace ZelvoGames {

struct RoadPattern {
    std::shared_ptr<engine::Texture> RoadTexture;
    std::shared_ptr<engine::Texture> EndRoadTexture;
    std::shared_ptr<engine::Texture> MarketIcon;  // market/MarketIcons.h; none without its file
    int Id = 0;
    int Price = 0;
    int VideoWatchPrice = 0;
    ZelvoGames::UnlockType UnlockType = ZelvoGames::UnlockType::Default;

    [[nodiscard]] std::string unlockedKey() const;
    [[nodiscard]] std::string watchedVideosKey() const;
    [[nodiscard]] bool IsUnlocked() const;
    [[nodiscard]] bool CanAfford() const;
    [[nodiscard]] int WatchedVideos() const;
    void SetWatchedVideos(int value) const;
    void UnlockRoad() const;
    [[nodiscard]] MarketState State() const;
};

}  // namespace ZelvoGames
