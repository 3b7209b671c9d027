// The settings fold-out: its own stored sound switch beside the sound manager's mute, the haptics
// switch, the gear's opening and closing; and stored switches that hold something else.
#include "ui/SettingsPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/SoundManager.h"
#include "core/StoredSwitch.h"
#include "core/ZelvoHapticManager.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameFixture.h"
#include "ui/Popup/PopupSettings.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector2;
using ZelvoGames::SettingsPanel;
using ZelvoGames::SoundManager;
using ZelvoGames::Haptic::HapticTypes;
using ZelvoGames::Haptic::ZelvoHapticManager;

// Drives the settings fold-out by calling its tap handlers directly, then compares what is stored,
// what the managers report and what the listener volume or the rectangles show. Build() wires a
// closed panel, and Frames() lets it start and moves its animation on. Sound depends on two
// independent switches, the panel's stored one and the sound manager's mute, which meet only in
// the listener volume. Settings, audio and the haptic manager are reached through static calls, so
// the tests set or measure their starting state where it matters.
class SettingsPanelTest : public testing_support::GameWorldTest {
protected:
    SettingsPanelTest() { engine::AudioSystem::Get().Init(engine::AudioSystem::Mode::Null); }
    // Runs before the inherited world is destroyed, since a derived destructor goes ahead of its
    // base's.
    ~SettingsPanelTest() override { engine::AudioSystem::Get().Shutdown(); }

    // The fold-out as the start menu has it: a bar, two switches and the gear.
    SettingsPanel& Build() {
        engine::World::BuildScope scope(world);
        GameObject& root = world.CreateObject("SettingsPanel");
        root.AddComponent<engine::RectTransform>();
        auto& panel = root.AddComponent<SettingsPanel>();
        const auto rect = [&](const char* name, Vector2 size) -> engine::RectTransform& {
            auto& image = world.CreateObject(name, &root.transform()).AddComponent<engine::Image>();
            image.rectTransform()->sizeDelta = size;
            return *image.rectTransform();
        };
        panel.background = rect("Bar", {0.0f, 76.0f});
        engine::RectTransform& sound = rect("Sound", {0.0f, 0.0f});
        // Closed means inactive and zero-sized; opening has to activate the switches as well as
        // grow them.
        sound.gameObject().SetActive(false);
        // The sound switch lives in the field gameCenterButton, so later checks on that field are
        // about sound.
        panel.gameCenterButton = sound;
        engine::RectTransform& haptic = rect("Haptic", {0.0f, 0.0f});
        haptic.gameObject().SetActive(false);
        panel.hapticButton = haptic;
        panel.hapticButtonAnimator = haptic.gameObject().AddComponent<engine::Animator>();
        engine::RectTransform& gear = rect("Gear", {96.0f, 96.0f});
        panel.settingsButton = gear.gameObject().AddComponent<engine::Button>();
        return panel;
    }

    static float Volume() { return engine::AudioSystem::Get().listenerVolume(); }
};

TEST_F(SettingsPanelTest, ItsSoundSwitchIsStoredAndEitherSwitchOffSilencesTheGame) {
    SettingsPanel& panel = Build();
    auto& popup =
        world.CreateObject("SettingsPopup").AddComponent<ZelvoGames::Popup::PopupSettings>();
    Frames();
    EXPECT_FALSE(SettingsPanel::IsSoundDisabled()) << "on at the first start";
    struct Step {
        const char* what;
        std::function<void()> tap;
        int stored;  // under the panel's key
        bool muted;  // the sound manager's switch
        float volume;
    };
    // The steps build on each other, so their order matters. Volume is 1 only when the stored
    // value is 1 and mute is off: after "panel off again" both switches silence the game, unmuting
    // in the popup leaves the stored 0 in force, and only the last tap brings 1 back.
    const Step steps[] = {
        {"panel off", [&] { panel.OnMusicButtonTap(); }, 0, false, 0.0f},
        {"panel on", [&] { panel.OnMusicButtonTap(); }, 1, false, 1.0f},
        {"muted", [] { SoundManager::SetMute(true); }, 1, true, 0.0f},
        {"panel off while muted", [&] { panel.OnMusicButtonTap(); }, 0, true, 0.0f},
        {"panel on while muted", [&] { panel.OnMusicButtonTap(); }, 1, true, 0.0f},
        {"panel off again", [&] { panel.OnMusicButtonTap(); }, 0, true, 0.0f},
        {"unmuted in the popup: the panel still holds it silent", [&] { popup.OnSoundButtonTap(); },
         0, false, 0.0f},
        {"panel on", [&] { panel.OnMusicButtonTap(); }, 1, false, 1.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.tap();
        // The default -1 tells a key that was never written from a stored 0, which here means off.
        EXPECT_EQ(engine::Settings::GetInt(SettingsPanel::kSoundSettingKey, -1), step.stored);
        EXPECT_EQ(SoundManager::Mute(), step.muted);
        EXPECT_EQ(Volume(), step.volume);
    }
}

TEST_F(SettingsPanelTest, AStoredPanelSwitchOffKeepsTheNextSceneSilent) {
    SettingsPanel::SetIsSoundDisabled(true);
    // Raised after the switch is stored, so the silence checked below can only come from the
    // panel's own start.
    engine::AudioSystem::Get().SetListenerVolume(1.0f);  // as the sound manager left it
    Build();
    Frames();
    EXPECT_EQ(Volume(), 0.0f);
}

TEST_F(SettingsPanelTest, HapticsOffStopsTheRequestsAndTheSwitchShowsTheStateAfterTheTap) {
    SettingsPanel& panel = Build();
    Frames();
    const int before = ZelvoHapticManager::PassedRequests();
    // Three taps end on off, the state the request below needs.
    for (bool off : {true, false, true}) {
        panel.OnHapticButtonTap();
        EXPECT_EQ(ZelvoHapticManager::IsDisabled(), off);
        EXPECT_EQ(panel.hapticButtonAnimator->GetBool("IsActive"), !off);
        // Despite the key's name, 0 is stored for disabled and 1 for enabled.
        EXPECT_EQ(engine::Settings::GetInt(ZelvoHapticManager::kDisabledKey, -1), off ? 0 : 1);
    }
    ZelvoHapticManager::Haptic(HapticTypes::LightImpact, false);
    // The count was taken before the taps, so this also shows that the taps themselves pass no
    // request on.
    EXPECT_EQ(ZelvoHapticManager::PassedRequests(), before) << "off: no request goes on";
    panel.OnHapticButtonTap();
    ZelvoHapticManager::Haptic(HapticTypes::LightImpact, false);
    EXPECT_EQ(ZelvoHapticManager::PassedRequests(), before + 1);
}

TEST_F(SettingsPanelTest, TheGearOpensAndClosesAndHidesTheSwitchesOnlyWhenItsTurnEnds) {
    SettingsPanel& panel = Build();
    Frames();
    engine::Button& gear = *panel.settingsButton;
    panel.OnSettingsButtonTap();
    EXPECT_TRUE(panel.isOpen());
    EXPECT_FALSE(gear.interactable()) << "no tap while the gear turns";
    EXPECT_TRUE(panel.gameCenterButton->gameObject().activeSelf());
    Frames(20);  // past the gear's 0.3 s turn
    ASSERT_TRUE(panel.isOpen());
    EXPECT_TRUE(gear.interactable());
    EXPECT_EQ(panel.background->sizeDelta, Vector2(189.0f, 76.0f));
    EXPECT_EQ(panel.gameCenterButton->sizeDelta, Vector2(52.0f, 53.0f));
    EXPECT_EQ(panel.hapticButton->sizeDelta, Vector2(52.0f, 51.0f));
    // Angles read back as 0 to 360, so 315 is the same position as -45.
    EXPECT_NEAR(gear.transform().localEulerAngles().z, 315.0f, 0.01f);

    panel.OnSettingsButtonTap();
    // At 60 frames a second 17 frames are 0.283 s, short of the 0.3 s turn; three more make 0.333
    // s. isOpen() is already false in between, so it can't be used to tell whether the switches
    // are hidden.
    Frames(17);  // 0.28 s: the switches are shrunk but the gear still turns
    EXPECT_FALSE(panel.isOpen());
    EXPECT_TRUE(panel.hapticButton->gameObject().activeSelf());
    Frames(3);
    EXPECT_FALSE(panel.hapticButton->gameObject().activeSelf());
    EXPECT_FALSE(panel.gameCenterButton->gameObject().activeSelf());
    EXPECT_EQ(panel.background->sizeDelta.x, 0.0f);
    EXPECT_TRUE(gear.interactable());
}

TEST_F(SettingsPanelTest, AStoredSwitchThatIsNotABooleanReadsAsItsDefaultWithOneLine) {
    struct Case {
        const char* what;
        std::function<void(const char* key)> store;
        bool bad;
    };
    // The float 1.0 and the text "0" would convert to valid switch values, yet the wrong type
    // alone must make them count as bad.
    const Case cases[] = {
        {"absent", [](const char*) {}, false},
        {"7", [](const char* key) { engine::Settings::SetInt(key, 7); }, true},
        {"-1", [](const char* key) { engine::Settings::SetInt(key, -1); }, true},
        {"a float", [](const char* key) { engine::Settings::SetFloat(key, 1.0f); }, true},
        {"a text", [](const char* key) { engine::Settings::SetString(key, "0"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Settings::DeleteAll();
        c.store(SoundManager::SoundSettingKey);
        c.store(SettingsPanel::kSoundSettingKey);
        // Cleared after storing, so only the two reads below are counted; a further read of either
        // switch here would break the expected 2.
        log.Clear();
        EXPECT_FALSE(SoundManager::Mute());
        EXPECT_FALSE(SettingsPanel::IsSoundDisabled());
        EXPECT_EQ(log.Count(LogLevel::Warning), c.bad ? 2u : 0u) << "one line per switch read";
    }
    // Each default is the opposite of the stored value, so a read that fell back to it would fail.
    engine::Settings::SetInt("switch", 0);
    EXPECT_FALSE(ZelvoGames::ReadStoredSwitch("switch", true));
    engine::Settings::SetInt("switch", 1);
    EXPECT_TRUE(ZelvoGames::ReadStoredSwitch("switch", false));
}

}  // namespace
