/*
 * Gates haptic requests on the user's switch and counts those that pass, with no vibration behind
 * them. The amplitude form of AndroidVibrate asks AndroidSDKVersion which path to take; that
 * parses the system description on first use and caches the result. All state is static, and -1 in
 * _sdkVersion marks the level as unread, so whatever changes the description source must put -1
 * back.
 */
#include "core/ZelvoHapticManager.h"

#include <string_view>

#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"
#include "engine/util/CharConv.h"

namespace ZelvoGames::Haptic {

namespace {

// Levels at or below this have no amplitude control.
constexpr int kLastLevelWithoutAmplitude = 25;
constexpr std::size_t kLevelChars = 3;

std::string_view Trim(std::string_view text) noexcept {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The API level in `description`; 0 when there is none.
int ParseApiLevel(const std::string& description) {
    // Traced on "Android OS 9 / API-28 (...)": the three characters after the dash are "28 ",
    // trimmed to "28", giving 28.
    const std::size_t dash = description.find('-');
    if (dash == std::string::npos) return 0;
    const std::string_view digits =
        Trim(std::string_view(description).substr(dash + 1, kLevelChars));
    int level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // The whole trimmed slice must be digits, so "28x" is refused. from_chars accepts a minus
    // sign, hence the separate test for a negative level, which also keeps the result clear of the
    // -1 marker.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
        level < 0) {
        engine::Debug::LogWarning("ZelvoHapticManager: no API level in the system description \"" +
                                  description + "\"; taken as 0.");
        return 0;
    }
    return level;
}

}  // namespace

void ZelvoHapticManager::SetOperatingSystemSource(OperatingSystemSource source) noexcept {
    operatingSystem = source;
    _sdkVersion = -1;
}

void ZelvoHapticManager::ResetState() noexcept {
    isDisabled = false;
    passedRequests = 0;
    operatingSystem = nullptr;
    _sdkVersion = -1;
}

void ZelvoHapticManager::SetIsDisabled(bool disabled) {
    isDisabled = disabled;
    engine::Settings::SetInt(kDisabledKey, disabled ? 0 : 1);
}

void ZelvoHapticManager::Haptic(HapticTypes /*type*/, bool defaultToRegularVibrate) {
    if (isDisabled) return;
    // Requests with this flag set leave before the counter, so PassedRequests doesn't include
    // them.
    if (defaultToRegularVibrate) return;
    ++passedRequests;
    // The class is set up by its static initialisers; no request goes further.
}

void ZelvoHapticManager::AndroidVibrate(std::int64_t /*milliseconds*/) noexcept {}

void ZelvoHapticManager::AndroidVibrate(std::int64_t milliseconds, std::int32_t /*amplitude*/) {
    // Level 0, the result when no description is available, also takes the plain form.
    if (AndroidSDKVersion() <= kLastLevelWithoutAmplitude) AndroidVibrate(milliseconds);
}

void ZelvoHapticManager::AndroidVibrate(std::span<const std::int64_t> /*pattern*/,
                                        int /*repeat*/) noexcept {}

void ZelvoHapticManager::AndroidVibrate(std::span<const std::int64_t> /*pattern*/,
                                        std::span<const std::int32_t> /*amplitudes*/,
                                        int /*repeat*/) noexcept {}

int ZelvoHapticManager::AndroidSDKVersion() {
    // A result of 0 is cached too, so a description that fails to parse warns once per source, not
    // on each call.
    if (_sdkVersion == -1) {
        _sdkVersion = ParseApiLevel(operatingSystem != nullptr ? operatingSystem() : std::string());
    }
    return _sdkVersion;
}

}  // namespace ZelvoGames::Haptic
