// ZelvoHapticManager: the game's one entry point for haptic feedback, and the user's haptics
// switch.
//
// It carries the device layer's pulse constants and patterns, but no request reaches a device:
// every call ends here without a vibration, on every device, switched on or off. The switch is
// written to the settings store on every change and never read back, so haptics are on at every
// launch.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ZelvoGames::Haptic {

enum class HapticTypes : std::int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};

class ZelvoHapticManager {
private:
    // The patterns below are built from these.
    static constexpr std::int64_t kLightDuration = 20;
    static constexpr std::int64_t kMediumDuration = 35;
    static constexpr std::int64_t kHeavyDuration = 50;
    static constexpr std::int32_t kLightAmplitude = 40;
    static constexpr std::int32_t kMediumAmplitude = 100;
    static constexpr std::int32_t kHeavyAmplitude = 200;

public:
    ZelvoHapticManager() = delete;

    static constexpr const char* kDisabledKey = "iOSHapticFeedbackDisabled";

    // Milliseconds and amplitudes of the three pulses.
    static inline std::int64_t LightDuration = kLightDuration;
    static inline std::int64_t MediumDuration = kMediumDuration;
    static inline std::int64_t HeavyDuration = kHeavyDuration;
    static inline std::int32_t LightAmplitude = kLightAmplitude;
    static inline std::int32_t MediumAmplitude = kMediumAmplitude;
    static inline std::int32_t HeavyAmplitude = kHeavyAmplitude;

    // Android vibration patterns: timings alternate pause and pulse from a pause of 0, and every
    // pause has the amplitude 0.
    static inline std::array<std::int64_t, 4> _successPattern{0, kLightDuration, kLightDuration,
                                                              kHeavyDuration};
    static inline std::array<std::int32_t, 4> _successPatternAmplitude{0, kLightAmplitude, 0,
                                                                       kHeavyAmplitude};
    static inline std::array<std::int64_t, 4> _warningPattern{0, kHeavyDuration, kLightDuration,
                                                              kMediumDuration};
    static inline std::array<std::int32_t, 4> _warningPatternAmplitude{0, kHeavyAmplitude, 0,
                                                                       kMediumAmplitude};
    static inline std::array<std::int64_t, 8> _failurePattern{0,
                                                              kMediumDuration,
                                                              kLightDuration,
                                                              kMediumDuration,
                                                              kLightDuration,
                                                              kHeavyDuration,
                                                              kLightDuration,
                                                              kLightDuration};
    static inline std::array<std::int32_t, 8> _failurePatternAmplitude{
        0, kMediumAmplitude, 0, kMediumAmplitude, 0, kHeavyAmplitude, 0, kLightAmplitude};

    static inline std::int32_t DefaultAmplitude = 0;  // not used
    // The parameter buffer of the device's vibration call: one jvalue-sized slot.
    static inline std::array<std::int64_t, 1> AndroidVibrateMethodRawClassParameters{};
    static inline bool iOSHapticsInitialized = false;

    // Where the operating system's description comes from (on Android it reads like
    // "Android OS 9 / API-28 (...)"). Unset, the description is empty. Setting a source forgets
    // the cached API level.
    using OperatingSystemSource = std::string (*)();
    static void SetOperatingSystemSource(OperatingSystemSource source) noexcept;

    [[nodiscard]] static bool IsDisabled() noexcept { return isDisabled; }
    // Stores 1 under kDisabledKey when haptics are now on and 0 when they are now off.
    static void SetIsDisabled(bool disabled);
    // Back to a fresh process's state: enabled, no operating-system source, the version unread
    // (the store is left alone).
    static void ResetState() noexcept;

    // The game's request. No vibration is produced, whatever the type or the switch.
    static void Haptic(HapticTypes type, bool defaultToRegularVibrate);
    // How many requests got past the switch since the last reset: where a device back end would
    // vibrate. A request made while haptics are off is not counted.
    [[nodiscard]] static int PassedRequests() noexcept { return passedRequests; }
    static void Vibrate() noexcept {}

    // The Android device layer; none vibrates. The form with an amplitude falls back to the
    // plain form at API level 25 or lower.
    static void AndroidVibrate(std::int64_t milliseconds) noexcept;
    static void AndroidVibrate(std::int64_t milliseconds, std::int32_t amplitude);
    static void AndroidVibrate(std::span<const std::int64_t> pattern, int repeat) noexcept;
    static void AndroidVibrate(std::span<const std::int64_t> pattern,
                               std::span<const std::int32_t> amplitudes, int repeat) noexcept;
    static void AndroidCancelVibrations() noexcept {}
    static void VibrationEffectClassInitialization() noexcept {}
    // The API level: the number in the three characters after the first "-" of the operating
    // system's description, read once and cached. A description with no "-" (a desktop) gives 0;
    // one whose number does not parse gives 0 with a warning.
    [[nodiscard]] static int AndroidSDKVersion();

    // The iOS device layer; none has an effect.
    static void InstantiateFeedbackGenerators() noexcept {}
    static void ReleaseFeedbackGenerators() noexcept {}
    static void iOSInitializeHaptics() noexcept {}
    static void iOSReleaseHaptics() noexcept {}
    static void iOSTriggerHaptics(HapticTypes /*type*/) noexcept {}
    static void SelectionHaptic() noexcept {}
    static void SuccessHaptic() noexcept {}
    static void WarningHaptic() noexcept {}
    static void FailureHaptic() noexcept {}
    static void LightImpactHaptic() noexcept {}
    static void MediumImpactHaptic() noexcept {}
    static void HeavyImpactHaptic() noexcept {}

    [[nodiscard]] static constexpr bool Android() noexcept { return true; }
    [[nodiscard]] static constexpr bool iOS() noexcept { return false; }
    [[nodiscard]] static constexpr bool HapticsSupported() noexcept { return false; }
    [[nodiscard]] static std::optional<std::string> iOSSDKVersion() { return std::nullopt; }

private:
    static inline std::int32_t _sdkVersion = -1;  // -1 until read
    static inline bool isDisabled = false;
    static inline int passedRequests = 0;
    static inline OperatingSystemSource operatingSystem = nullptr;
};

}  // namespace ZelvoGames::Haptic
