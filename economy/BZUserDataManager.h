// This game's player data: the level reached, the chosen skins, the developer overrides of the
// colours, the background picture and the level, and two values carried across the scene reload
// between levels (the running score and a level-up flag).
//
// What must stay true:
// - Each stored value loads from the settings store on its first read and is kept in memory
//   after; a write goes to memory and to the store at once and leaves the loaded flag alone.
// - Stored forms: ints as they are; bools as 1 and 0, read back true only for exactly 1; colours
//   as 8 upper-case hex digits RRGGBBAA (8 bits a channel); the picture address as its text, an
//   empty text meaning none.
// - A stored colour text that does not read as a colour gives the property's default colour and
//   one warning line; the game never crashes on its own save.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "economy/ZGUserDataManager.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace ZelvoGames {

class BZUserDataManager final : public ZGUserDataManager {
public:
    static constexpr const char* DeathCountKey = StoreKeys::DeathCount;
    static constexpr const char* RoadLevelKey = StoreKeys::RoadLevel;
    static constexpr const char* IsBGColorOverrideKey = StoreKeys::IsBGColorOverride;
    static constexpr const char* BGColorOverrideKey = StoreKeys::BGColorOverride;
    static constexpr const char* IsBGTextureOverrideKey = StoreKeys::IsBGTextureOverride;
    static constexpr const char* BGTextureOverrideKey = StoreKeys::BGTextureOverride;
    static constexpr const char* IsBallColorOverrideKey = StoreKeys::IsBallColorOverride;
    static constexpr const char* BallColorOverrideKey = StoreKeys::BallColorOverride;
    static constexpr const char* IsRoadColorOverrideKey = StoreKeys::IsRoadColorOverride;
    static constexpr const char* RoadColorOverrideKey = StoreKeys::RoadColorOverride;
    static constexpr const char* IsLevelOverrideKey = StoreKeys::IsLevelOverride;
    static constexpr const char* LevelOverrideKey = StoreKeys::LevelOverride;

    static constexpr engine::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
    // A skin id of "nothing chosen yet", and a level override of "none set".
    static constexpr int kNoSelection = -1;
    static constexpr int kNoLevelOverride = -1;

    std::string SelectedBallKey = StoreKeys::SelectedBall;
    std::string SelectedRoadKey = StoreKeys::SelectedRoad;

    // The store as this game's class; none when there is no store or it is only the toolkit's.
    [[nodiscard]] static BZUserDataManager* Instance();

    [[nodiscard]] int DeathCount() const;
    void SetDeathCount(int value);
    // 0-based index of the level the player is on, as stored. The game reads it bounded to the
    // designer's last level, through ReadRoadLevel (game/StoredLevel.h).
    [[nodiscard]] int RoadLevel() const;
    void SetRoadLevel(int value);
    // Skin ids; kNoSelection when nothing was ever chosen.
    [[nodiscard]] int SelectedBall() const;
    void SetSelectedBall(int value);
    [[nodiscard]] int SelectedRoad() const;
    void SetSelectedRoad(int value);

    // Developer overrides: each colour replaces the level's while its flag is set.
    [[nodiscard]] bool IsBGColorOverride() const;
    void SetIsBGColorOverride(bool value);
    [[nodiscard]] engine::Color BGColorOverride() const;
    void SetBGColorOverride(const engine::Color& value);
    [[nodiscard]] bool IsBGTextureOverride() const;
    void SetIsBGTextureOverride(bool value);
    // The web address of the picture behind the road; none when unset. An empty address is none.
    [[nodiscard]] const std::optional<std::string>& BGTextureOverride() const;
    void SetBGTextureOverride(std::optional<std::string> value);
    [[nodiscard]] bool IsBallColorOverride() const;
    void SetIsBallColorOverride(bool value);
    [[nodiscard]] engine::Color BallColorOverride() const;
    void SetBallColorOverride(const engine::Color& value);
    [[nodiscard]] bool IsRoadColorOverride() const;
    void SetIsRoadColorOverride(bool value);
    [[nodiscard]] engine::Color RoadColorOverride() const;
    void SetRoadColorOverride(const engine::Color& value);
    // A 1-based level number forced at scene start while IsLevelOverride is set.
    [[nodiscard]] bool IsLevelOverride() const;
    void SetIsLevelOverride(bool value);
    [[nodiscard]] int LevelOverride() const;
    void SetLevelOverride(int value);

    // Memory only: the score of the run in progress, carried over to the next level's scene.
    [[nodiscard]] int CurrentScore() const noexcept { return currentScore; }
    void SetCurrentScore(int value) noexcept { currentScore = value; }
    // Memory only: a level has been finished since Init.
    [[nodiscard]] bool IsLevelUp() const noexcept { return isLevelUp; }
    void SetIsLevelUp(bool value) noexcept { isLevelUp = value; }

    // The override picture fetched since launch (it is fetched once and shown in every level).
    bool IsBGTextureOverrideDownloaded = false;
    std::shared_ptr<engine::Texture> DownloadedBGSprite;

protected:
    void Init() override;

private:
    template <class T>
    struct Lazy {
        T value;
        bool loaded = false;
    };

    static int LoadInt(Lazy<int>& slot, std::string_view key, int defaultValue);
    static bool LoadBool(Lazy<bool>& slot, std::string_view key);
    static engine::Color LoadColor(Lazy<engine::Color>& slot, std::string_view key,
                                   const engine::Color& defaultValue);
    static void StoreInt(Lazy<int>& slot, std::string_view key, int value);
    static void StoreBool(Lazy<bool>& slot, std::string_view key, bool value);
    static void StoreColor(Lazy<engine::Color>& slot, std::string_view key,
                           const engine::Color& value);

    // Loaded on first read, so the getters stay const.
    mutable Lazy<int> deathCount{0};
    mutable Lazy<int> roadLevel{0};
    mutable Lazy<int> selectedBall{0};
    mutable Lazy<int> selectedRoad{0};
    mutable Lazy<bool> isBGColorOverride{false};
    mutable Lazy<engine::Color> bgColorOverride{kMagenta};
    mutable Lazy<bool> isBGTextureOverride{false};
    mutable Lazy<std::optional<std::string>> bgTextureOverride{std::nullopt};
    mutable Lazy<bool> isBallColorOverride{false};
    mutable Lazy<engine::Color> ballColorOverride{engine::kColorWhite};
    mutable Lazy<bool> isRoadColorOverride{false};
    mutable Lazy<engine::Color> roadColorOverride{engine::kColorWhite};
    mutable Lazy<bool> isLevelOverride{false};
    mutable Lazy<int> levelOverride{kNoLevelOverride};

    int currentScore = 0;
    bool isLevelUp = false;
};

}  // namespace ZelvoGames
