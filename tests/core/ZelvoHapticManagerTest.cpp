/*
 * Checks the static haptic manager: which number its switch stores, that requests finish without
 * logging, how an Android API level is read out of a system description, and what the vibration
 * patterns hold. Because the manager's state is static, the fixture puts the description source
 * and the switch back after each test. Effects that no return value shows are read from the
 * fixture's own settings store and log capture.
 */
#include "core/ZelvoHapticManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"

using engine::LogLevel;
using ZelvoGames::Haptic::HapticTypes;
using ZelvoGames::Haptic::ZelvoHapticManager;

namespace {

class ZelvoHapticManagerTest : public ::testing::Test {
protected:
    // State left in the manager would carry over into the next test. This body runs before the
    // members are destroyed, so the write made by SetIsDisabled still finds the scoped settings in
    // place.
    ~ZelvoHapticManagerTest() override {
        ZelvoHapticManager::SetOperatingSystemSource(nullptr);
        ZelvoHapticManager::SetIsDisabled(false);
    }

    engine::ScopedSettings settings;
    engine::LogCapture log;
};

TEST_F(ZelvoHapticManagerTest, TheSwitchStoresOneForOnAndZeroForOffOnEveryChange) {
    EXPECT_FALSE(ZelvoHapticManager::IsDisabled());
    const auto stored = [this] {
        // The fallback -1 keeps a missing key apart from a stored 0 or 1.
        return settings.store().GetInt(ZelvoHapticManager::kDisabledKey, -1);
    };

    ZelvoHapticManager::SetIsDisabled(true);
    EXPECT_TRUE(ZelvoHapticManager::IsDisabled());
    // The stored number says whether haptics are on, the reverse of IsDisabled, so disabling
    // writes 0.
    EXPECT_EQ(stored(), 0);

    ZelvoHapticManager::SetIsDisabled(false);
    EXPECT_FALSE(ZelvoHapticManager::IsDisabled());
    EXPECT_EQ(stored(), 1);
}

TEST_F(ZelvoHapticManagerTest, TheStoredSwitchIsNeverReadBack) {
    settings.store().SetInt(ZelvoHapticManager::kDisabledKey, 0);
    // Any request still passes as with haptics on, and nothing rewrites the key.
    ZelvoHapticManager::Haptic(HapticTypes::LightImpact, false);
    EXPECT_FALSE(ZelvoHapticManager::IsDisabled());
    EXPECT_EQ(settings.store().GetInt(ZelvoHapticManager::kDisabledKey, -1), 0);
}

TEST_F(ZelvoHapticManagerTest, EveryRequestEndsQuietlyWhateverTheTypeOrSwitch) {
    for (bool disabled : {false, true}) {
        ZelvoHapticManager::SetIsDisabled(disabled);
        for (int type = 0; type <= 8; ++type) {
            for (bool regular : {false, true})
                ZelvoHapticManager::Haptic(static_cast<HapticTypes>(type), regular);
        }
    }
    // The loops end with the switch disabled, so these direct calls run in that state.
    ZelvoHapticManager::Vibrate();
    ZelvoHapticManager::AndroidVibrate(20, 40);
    ZelvoHapticManager::AndroidVibrate(ZelvoHapticManager::_failurePattern,
                                       ZelvoHapticManager::_failurePatternAmplitude, -1);
    ZelvoHapticManager::iOSTriggerHaptics(HapticTypes::Failure);
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_FALSE(ZelvoHapticManager::iOSSDKVersion().has_value());
    EXPECT_FALSE(ZelvoHapticManager::HapticsSupported());
}

// The source is a plain function and can capture nothing, so its text and its call count live at
// namespace scope.
std::string gDescription;
int gReads = 0;
std::string Description() {
    ++gReads;
    return gDescription;
}

// With "API-29 (" the three characters are "29 " and give 29, and "100" gives 100. Text without a
// dash gives 0 silently, while a dash followed by no number gives 0 with a warning.
TEST_F(ZelvoHapticManagerTest, TheApiLevelComesFromTheThreeCharactersAfterTheFirstDash) {
    struct Case {
        const char* description;
        int level;
        bool warns;
    };
    for (const Case& c : {
             Case{"Android OS 10 / API-29 (QKQ1.190716.003/V12.0.1.0.QFKMIXM)", 29, false},
             Case{"Android OS 9 / API-28 (PPR1.180610.011/G960FXXU2CRLI)", 28, false},
             Case{"Android OS 7.1.1 / API-25", 25, false},
             Case{"Android OS 20 / API-100 (future)", 100, false},
             Case{"Linux 6.1 Debian 12 64bit", 0, false},  // a desktop: no dash
             Case{"", 0, false},
             Case{"Android OS ? / API-x1 (odd)", 0, true},
             Case{"API-", 0, true},
         }) {
        log.Clear();
        gDescription = c.description;
        gReads = 0;
        // Setting the source also drops the cached level; otherwise later cases would see the
        // first case's 29 and no read.
        ZelvoHapticManager::SetOperatingSystemSource(&Description);
        EXPECT_EQ(ZelvoHapticManager::AndroidSDKVersion(), c.level) << c.description;
        EXPECT_EQ(ZelvoHapticManager::AndroidSDKVersion(), c.level) << c.description;
        EXPECT_EQ(gReads, 1) << "read once, then cached: " << c.description;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1u : 0u) << c.description;
    }
    // The log is cleared for each case, so this message depends on "API-" being the last row.
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "ZelvoHapticManager: no API level in the system description \"API-\"; "
                        "taken as 0."));
}

// Entry i of a pattern pairs with entry i of its amplitudes, so both arrays need the same length.
// Success reads as no initial pause, 20 at strength 40, a pause of 20, then 50 at strength 200.
TEST_F(ZelvoHapticManagerTest, PatternsAlternatePausesOfAmplitudeZeroWithThePulses) {
    using M = ZelvoHapticManager;
    EXPECT_EQ(M::_successPattern, (std::array<std::int64_t, 4>{0, 20, 20, 50}));
    EXPECT_EQ(M::_successPatternAmplitude, (std::array<std::int32_t, 4>{0, 40, 0, 200}));
    EXPECT_EQ(M::_warningPattern, (std::array<std::int64_t, 4>{0, 50, 20, 35}));
    EXPECT_EQ(M::_warningPatternAmplitude, (std::array<std::int32_t, 4>{0, 200, 0, 100}));
    EXPECT_EQ(M::_failurePattern, (std::array<std::int64_t, 8>{0, 35, 20, 35, 20, 50, 20, 20}));
    EXPECT_EQ(M::_failurePatternAmplitude,
              (std::array<std::int32_t, 8>{0, 100, 0, 100, 0, 200, 0, 40}));
}

}  // namespace
