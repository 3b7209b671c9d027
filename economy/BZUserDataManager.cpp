/*
 * Keeps player data in memory slots backed by the settings store. Each getter goes through a Load
 * helper that reads the store once per slot and then answers from memory; each setter goes through
 * a Store helper that updates both places. Colours pass through a hex text codec on the way in and
 * out, and the background picture address has its own load and store code because it can be unset.
 * An override's flag and its value live under separate keys, so switching the flag off leaves the
 * value in place.
 */
#include "economy/BZUserDataManager.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"

namespace ZelvoGames {

namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Rounds to the nearest step and clamps to 0..255 before the cast, because converting an
// out-of-range float to an integer type is undefined. For example 0.5 gives 127.5, which rounds to
// 128, and 1.2 gives 306, which is held at 255.
std::uint8_t ChannelByte(float channel) noexcept {
    float scaled = std::round(channel * 255.0f);
    // Written as a negated comparison because every ordered comparison with NaN is false; a plain
    // "scaled < 0" would let NaN through to the cast.
    if (!(scaled >= 0.0f)) scaled = 0.0f;  // also not a number
    if (scaled > 255.0f) scaled = 255.0f;
    return static_cast<std::uint8_t>(scaled);
}

// RRGGBBAA, upper case, no "#".
std::string ColorText(const engine::Color& color) {
    std::string text;
    text.reserve(8);
    for (int channel = 0; channel < 4; ++channel) {
        const std::uint8_t byte = ChannelByte(color[channel]);
        // High half first: byte 128 is 0x80, so it writes "8" and then "0".
        text.push_back(kHexDigits[byte >> 4]);
        text.push_back(kHexDigits[byte & 0x0F]);
    }
    return text;
}

// Returns 0 to 15, or -1 for a character that is not a hex digit. Lower case is accepted although
// ColorText writes upper case.
int HexValue(char digit) noexcept {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return -1;
}

// "#RRGGBBAA", or "#RRGGBB" with full alpha; false, leaving `color` alone, for anything else.
bool TryParseHexColor(std::string_view text, engine::Color& color) noexcept {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text.front() != '#') return false;
    // Parsing fills this local array, so a bad digit halfway through leaves the caller's colour
    // untouched. Alpha starts at 1 and keeps that value for the seven-character form.
    std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
    // Two digits a channel after the "#": 9 characters give 4 channels, 7 give 3. Channel 1 reads
    // positions 3 and 4.
    const std::size_t count = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const int high = HexValue(text[1 + 2 * i]);
        const int low = HexValue(text[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    color = engine::Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace

BZUserDataManager* BZUserDataManager::Instance() {
    // The singleton is held under the base class, so the cast decides whether it is this class. A
    // null pointer passes through dynamic_cast as null, and callers must test the result.
    return dynamic_cast<BZUserDataManager*>(MonoSingleton<ZGUserDataManager>::Instance());
}

// Only the level-up flag is cleared after the base set-up; currentScore and the loaded slots are
// left as they are.
void BZUserDataManager::Init() {
    ZGUserDataManager::Init();
    isLevelUp = false;
}

// ---------------------------------------------------------------------------------------------
// Loading and storing by kind
// ---------------------------------------------------------------------------------------------

int BZUserDataManager::LoadInt(Lazy<int>& slot, std::string_view key, int defaultValue) {
    // Until the flag is set, the slot's initial value is a placeholder: the first read replaces it
    // with the stored number or defaultValue.
    if (!slot.loaded) {
        slot.value = engine::Settings::GetInt(key, defaultValue);
        slot.loaded = true;
    }
    return slot.value;
}

bool BZUserDataManager::LoadBool(Lazy<bool>& slot, std::string_view key) {
    if (!slot.loaded) {
        // A missing key reads as 0 and so as false; a stored 2 is false as well.
        slot.value = engine::Settings::GetInt(key, 0) == 1;
        slot.loaded = true;
    }
    return slot.value;
}

engine::Color BZUserDataManager::LoadColor(Lazy<engine::Color>& slot, std::string_view key,
                                           const engine::Color& defaultValue) {
    if (slot.loaded) return slot.value;
    // The default goes through the same text form as a saved colour, so both take one parsing
    // path. Magenta, for instance, is passed as "FF00FFFF".
    const std::string text = engine::Settings::GetString(key, ColorText(defaultValue));
    // Starts as the default because TryParseHexColor doesn't write to it on failure; the fallback
    // needs no further assignment.
    engine::Color parsed = defaultValue;
    const bool ok = TryParseHexColor("#" + text, parsed);
    engine::Debug::Log(ok ? "True" : "False");
    if (!ok) {
        engine::Debug::LogWarning("The stored colour under " + std::string(key) +
                                  " is not RRGGBBAA: \"" + text + "\"; using " +
                                  ColorText(defaultValue) + ".");
    }
    slot.value = parsed;
    // Set after a failed parse too, so a bad text is reported once and the default then stays in
    // memory. The stored text itself is not rewritten here.
    slot.loaded = true;
    return slot.value;
}

void BZUserDataManager::StoreInt(Lazy<int>& slot, std::string_view key, int value) {
    slot.value = value;
    engine::Settings::SetInt(key, value);
}

void BZUserDataManager::StoreBool(Lazy<bool>& slot, std::string_view key, bool value) {
    slot.value = value;
    engine::Settings::SetInt(key, value ? 1 : 0);
}

void BZUserDataManager::StoreColor(Lazy<engine::Color>& slot, std::string_view key,
                                   const engine::Color& value) {
    // Memory takes the exact value while the store gets 8 bits a channel. With the slot already
    // loaded, a channel of 0.5 reads back as 0.5 now, but as 128/255, about 0.502, when loaded
    // from its text "80".
    slot.value = value;
    engine::Settings::SetString(key, ColorText(value));
}

// ---------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------

int BZUserDataManager::DeathCount() const {
    return LoadInt(deathCount, DeathCountKey, 0);
}
void BZUserDataManager::SetDeathCount(int value) {
    StoreInt(deathCount, DeathCountKey, value);
}

int BZUserDataManager::RoadLevel() const {
    return LoadInt(roadLevel, RoadLevelKey, 0);
}
void BZUserDataManager::SetRoadLevel(int value) {
    StoreInt(roadLevel, RoadLevelKey, value);
}

int BZUserDataManager::SelectedBall() const {
    // SelectedBallKey is a changeable member string, unlike the constant keys. Changing it after
    // the first read does not reload the slot, while later writes go to the new key.
    return LoadInt(selectedBall, SelectedBallKey, kNoSelection);
}
void BZUserDataManager::SetSelectedBall(int value) {
    StoreInt(selectedBall, SelectedBallKey, value);
}

int BZUserDataManager::SelectedRoad() const {
    return LoadInt(selectedRoad, SelectedRoadKey, kNoSelection);
}
void BZUserDataManager::SetSelectedRoad(int value) {
    StoreInt(selectedRoad, SelectedRoadKey, value);
}

bool BZUserDataManager::IsBGColorOverride() const {
    return LoadBool(isBGColorOverride, IsBGColorOverrideKey);
}
void BZUserDataManager::SetIsBGColorOverride(bool value) {
    StoreBool(isBGColorOverride, IsBGColorOverrideKey, value);
}

engine::Color BZUserDataManager::BGColorOverride() const {
    return LoadColor(bgColorOverride, BGColorOverrideKey, kMagenta);
}
void BZUserDataManager::SetBGColorOverride(const engine::Color& value) {
    StoreColor(bgColorOverride, BGColorOverrideKey, value);
}

bool BZUserDataManager::IsBGTextureOverride() const {
    return LoadBool(isBGTextureOverride, IsBGTextureOverrideKey);
}
void BZUserDataManager::SetIsBGTextureOverride(bool value) {
    StoreBool(isBGTextureOverride, IsBGTextureOverrideKey, value);
}

// Returns a reference to the slot's own value, so a later SetBGTextureOverride changes what the
// caller sees through it. Copy it to keep the old address.
const std::optional<std::string>& BZUserDataManager::BGTextureOverride() const {
    if (!bgTextureOverride.loaded) {
        // The store cannot hold "none": it holds an empty text, which leaves the address unset.
        std::string text = engine::Settings::GetString(BGTextureOverrideKey);
        if (!text.empty()) bgTextureOverride.value = std::move(text);
        bgTextureOverride.loaded = true;
    }
    return bgTextureOverride.value;
}
void BZUserDataManager::SetBGTextureOverride(std::optional<std::string> value) {
    // An empty address is none in memory too, so what is read now is what a restart reads.
    if (value && value->empty()) value.reset();
    // The store is written before the move below, because the text passed here still belongs to
    // value.
    engine::Settings::SetString(BGTextureOverrideKey, value ? *value : std::string_view{});
    bgTextureOverride.value = std::move(value);
}

bool BZUserDataManager::IsBallColorOverride() const {
    return LoadBool(isBallColorOverride, IsBallColorOverrideKey);
}
void BZUserDataManager::SetIsBallColorOverride(bool value) {
    StoreBool(isBallColorOverride, IsBallColorOverrideKey, value);
}

engine::Color BZUserDataManager::BallColorOverride() const {
    return LoadColor(ballColorOverride, BallColorOverrideKey, engine::kColorWhite);
}
void BZUserDataManager::SetBallColorOverride(const engine::Color& value) {
    StoreColor(ballColorOverride, BallColorOverrideKey, value);
}

bool BZUserDataManager::IsRoadColorOverride() const {
    return LoadBool(isRoadColorOverride, IsRoadColorOverrideKey);
}
void BZUserDataManager::SetIsRoadColorOverride(bool value) {
    StoreBool(isRoadColorOverride, IsRoadColorOverrideKey, value);
}

engine::Color BZUserDataManager::RoadColorOverride() const {
    return LoadColor(roadColorOverride, RoadColorOverrideKey, engine::kColorWhite);
}
void BZUserDataManager::SetRoadColorOverride(const engine::Color& value) {
    StoreColor(roadColorOverride, RoadColorOverrideKey, value);
}

bool BZUserDataManager::IsLevelOverride() const {
    return LoadBool(isLevelOverride, IsLevelOverrideKey);
}
void BZUserDataManager::SetIsLevelOverride(bool value) {
    StoreBool(isLevelOverride, IsLevelOverrideKey, value);
}

int BZUserDataManager::LevelOverride() const {
    // The -1 default lies outside the 1-based level numbers, so it can't be mistaken for a chosen
    // level.
    return LoadInt(levelOverride, LevelOverrideKey, kNoLevelOverride);
}
void BZUserDataManager::SetLevelOverride(int value) {
    StoreInt(levelOverride, LevelOverrideKey, value);
}

}  // namespace ZelvoGames
