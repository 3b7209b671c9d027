// The developer panel's rules, without drawing it: the fourth press opens it, its switches and
// fields keep what they are given, a level text that is not a whole number is dropped, and
// Apply stores everything in order, fetching the picture over real HTTP on 127.0.0.1 first.
#include "ui/DeveloperPanelHandler.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "economy/BZUserDataManager.h"
#include "engine/render/Picture.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "ui/DeveloperPanelButton.h"

namespace {

using engine::Color;
using ZelvoGames::BZUserDataManager;
using ZelvoGames::DeveloperPanelButton;
using ZelvoGames::DeveloperPanelHandler;

// Goes through a temporary file because WritePng writes to a path, not to memory. The picture is 4
// pixels wide, and the fetch test later checks that width on the downloaded sprite, so a change of
// size here has to be followed there.
std::string PngBytes() {
    engine::Picture picture;
    picture.width = 4;
    picture.height = 2;
    // Four bytes for each of the 4 by 2 pixels, 32 in all, matching the width and height set
    // above.
    picture.rgba.assign(4 * 2 * 4, 0xC0);
    // The process id keeps test processes running side by side from writing and removing each
    // other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("ringleap-panel-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(engine::WritePng(file.string(), picture));
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // The stream still has the file open, which POSIX allows when a file is removed, and the bytes
    // are already copied out.
    std::filesystem::remove(file);
    return bytes;
}

// The fixture makes the player data at once but the panel only when a test calls Panel(), so a
// test can first store overrides for the panel to read when it appears. The panel and button
// pointers own nothing. They go stale once an apply has reloaded the scene, and a test that goes
// on after that calls Panel() again.
class DeveloperPanelTest : public testing_support::GameWorldTest {
protected:
    DeveloperPanelTest() {
        data = &world.CreateObject("PlayerData").AddComponent<BZUserDataManager>();
        // The apply reloads this scene; here it is an empty one.
        world.scenes().AddToBuild("GameScene", [this](engine::World&) { ++reloads; });
    }

    // The panel with its button, as a scene builds it (an apply's reload takes them away).
    DeveloperPanelHandler& Panel() {
        // A second call overwrites both pointers and does not remove an earlier panel. That is
        // left to the reload.
        panel = &world.CreateObject("DeveloperPanel").AddComponent<DeveloperPanelHandler>();
        // Stands in for the banner's removal and only counts, so a test can tell that an opening
        // asked for it exactly once.
        panel->destroyBanner = [this] { ++bannersDestroyed; };
        panel->fontPath = "/nonexistent";  // never drawn here
        button = &panel->gameObject().AddComponent<DeveloperPanelButton>();
        button->devPanel = *panel;
        return *panel;
    }
    // The count of presses lives in the button and carries on between calls: Press(3) followed by
    // Press(1) makes the fourth press.
    void Press(int times) {
        for (int i = 0; i < times; ++i)
            button->ButtonPressed();
    }

    // Runs frames until `done` or ten seconds; a download runs on its own thread.
    template <class Done>
    bool FramesUntil(Done done) {
        // The limit is real time on a steady clock, not a number of frames, because the download
        // does not advance with the frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frames();
            // Gives the download's thread time to run, and keeps a wait that fails to about ten
            // thousand frames at most.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more, so a condition that came true in the very last frame still counts as
        // met.
        return done();
    }

    BZUserDataManager* data = nullptr;
    DeveloperPanelHandler* panel = nullptr;
    DeveloperPanelButton* button = nullptr;
    // Counts loads of GameScene. An apply ends in one, so the fetch tests wait for this to leave
    // zero before they read the results.
    int reloads = 0;
    int bannersDestroyed = 0;
};

// The count of presses is not reset by closing the panel or by opening it: three presses do
// nothing, the fourth opens, three more do nothing again and the eighth opens.
TEST_F(DeveloperPanelTest, EveryFourthPressOpensThePanelWithTheTestersBalance) {
    Panel();
    Press(3);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(data->Currency(), 0.0);
    Press(1);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(data->Currency(), DeveloperPanelHandler::kTesterBalance);
    EXPECT_EQ(bannersDestroyed, 1);
    EXPECT_EQ(panel->versionText, "Version 0.1.0");

    panel->Disappear();
    // Moves the balance away from the tester's value. Otherwise the last check would pass on what
    // the first opening had left behind.
    data->SetCurrency(10.0);
    Press(3);
    EXPECT_FALSE(panel->IsShown());
    Press(1);
    EXPECT_TRUE(panel->IsShown()) << "the eighth press opens it again";
    EXPECT_EQ(data->Currency(), DeveloperPanelHandler::kTesterBalance);
}

TEST_F(DeveloperPanelTest, TheFirstOpeningShowsTheStoredOverrides) {
    data->SetIsBallColorOverride(true);
    // Each channel is a whole step of 255 (51, 102 and 153), so keeping it at 8 bits a channel
    // loses nothing.
    data->SetBallColorOverride(Color(0.2f, 0.4f, 0.6f, 1.0f));
    data->SetIsBGTextureOverride(true);
    data->SetIsLevelOverride(true);
    data->SetLevelOverride(7);
    // The overrides have to be stored before this call, since appearing is what copies them into
    // the controls.
    Panel().Appear();
    const DeveloperPanelHandler::Controls& c = panel->controls;
    // In these arrays index 1 is the ball and index 2 the road, the same numbers that
    // OnColorButtonTap takes.
    EXPECT_EQ(c.toggles, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(c.swatchTappable, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(c.swatches[1], Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(c.swatches[0], engine::kColorWhite) << "a colour whose switch is off shows white";
    EXPECT_TRUE(c.urlGroupShown);
    EXPECT_EQ(c.levelField, "7");
    EXPECT_TRUE(c.levelFieldEditable);
    EXPECT_EQ(panel->levelOverride, 7);
}

// The level and its switch reach the store at different times. Switching off overwrites the stored
// 12 within the call, while the flag stays as it was until Apply.
TEST_F(DeveloperPanelTest, SwitchingTheLevelOverrideOffStoresNoLevelAtOnce) {
    data->SetIsLevelOverride(true);
    data->SetLevelOverride(12);
    Panel().Appear();
    panel->OnLevelOverrideToggle(false);
    EXPECT_EQ(data->LevelOverride(), BZUserDataManager::kNoLevelOverride);
    EXPECT_TRUE(data->IsLevelOverride()) << "the switch itself waits for Apply";
    EXPECT_EQ(panel->controls.levelField, "");
    EXPECT_FALSE(panel->controls.levelFieldEditable);
}

TEST_F(DeveloperPanelTest, ALevelTextThatIsNotAWholeNumberIsDroppedAndTheFieldShownEmpty) {
    Panel().Appear();
    panel->OnLevelOverrideToggle(true);
    struct Case {
        const char* text;
        int level;
        const char* field;
    };
    // The whole text must be a number that fits an int. A prefix is not enough, so "1.5" does not
    // become 1 nor "3abc" 3, and a leading plus or space is refused, though std::stoi would take
    // all four. 2147483647 is the largest value accepted, and a negative number such as -3 passes.
    const Case cases[] = {
        {"12", 12, "12"},
        {"", -1, ""},
        {"1.5", -1, ""},
        {"3abc", -1, ""},
        {"99999999999", -1, ""},
        {"-", -1, ""},
        {"+3", -1, ""},
        {" 4", -1, ""},
        {"2147483647", 2147483647, "2147483647"},
        {"-3", -3, "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from a valid 5, so an expected -1 proves that the bad text cleared the
        // level and did not merely leave an earlier -1 in place.
        panel->OnLevelOverrideChange("5");
        panel->OnLevelOverrideChange(c.text);
        EXPECT_EQ(panel->levelOverride, c.level);
        EXPECT_EQ(panel->controls.levelField, c.field);
    }
}

// Cancel only closes the picker. The colour picked so far stays in the swatch, and Apply stores it
// because the road's switch is on.
TEST_F(DeveloperPanelTest, ACancelledColourIsStillAppliedWhileItsSwitchIsOn) {
    Panel().Appear();
    // The switch goes on before the tap, because a swatch can be tapped only while its switch is
    // on.
    panel->OnRoadColorToggle(true);
    panel->OnColorButtonTap(2);
    EXPECT_TRUE(panel->controls.pickerShown);
    const Color picked(0.9f, 0.1f, 0.3f, 1.0f);
    panel->OnColorPickerChange(picked);
    panel->OnColorPickerCancelTap();
    EXPECT_FALSE(panel->controls.pickerShown);
    EXPECT_EQ(panel->controls.swatches[2], picked);

    panel->OnApplySettings();
    // The apply finishes in the frames that follow and its reload takes the panel away, so from
    // here on only the stored data and the counter are read.
    Frames(2);
    EXPECT_TRUE(data->IsRoadColorOverride());
    EXPECT_EQ(data->RoadColorOverride(), picked);
    EXPECT_FALSE(data->IsBallColorOverride());
    EXPECT_EQ(reloads, 1);
}

// One picker serves all the swatches. After the road's colour was picked, opening it for the ball
// and saving without a change must give back the ball's own colour. A picker still holding the
// road's red would overwrite the ball with it.
TEST_F(DeveloperPanelTest, SavingThePickerUntouchedKeepsTheSwatchsColour) {
    const Color ball(0.1f, 0.7f, 0.4f, 1.0f);
    data->SetIsBallColorOverride(true);
    data->SetBallColorOverride(ball);
    Panel().Appear();
    panel->OnRoadColorToggle(true);
    panel->OnColorButtonTap(2);
    panel->OnColorPickerChange(Color(0.9f, 0.1f, 0.3f, 1.0f));
    panel->OnColorPickerSaveTap();
    panel->OnColorButtonTap(1);  // the ball's swatch, saved as it is
    panel->OnColorPickerSaveTap();
    // The expected colour is read back and not taken from the constant, since 0.1 and 0.7 fall
    // between two steps of 255 (25.5 and 178.5).
    const Color stored = data->BallColorOverride();  // as the store keeps it, 8 bits a channel
    EXPECT_EQ(panel->colorsToChange[1], stored);
    EXPECT_EQ(panel->controls.swatches[1], stored);
}

// With the switch on but no address there is nothing to fetch. Apply then clears the stored
// address, leaves the picture's flag as it found it, here true, and reloads without waiting for a
// download.
TEST_F(DeveloperPanelTest, ThePictureSwitchWithAnEmptyAddressKeepsTheStoredPictureState) {
    data->SetIsBGTextureOverride(true);
    data->SetBGTextureOverride(std::string("http://127.0.0.1:1/old.png"));
    Panel().Appear();
    panel->OnRoadTextureURLChange("");
    panel->OnApplySettings();
    Frames(2);
    EXPECT_TRUE(data->IsBGTextureOverride());
    EXPECT_EQ(data->BGTextureOverride(), std::nullopt) << "no address is stored";
    EXPECT_EQ(reloads, 1);

    // Switched off, the picture is off (in the reloaded scene's panel).
    Panel().Appear();
    panel->OnRoadTextureOverrideChange(false);
    panel->OnApplySettings();
    Frames(2);
    EXPECT_FALSE(data->IsBGTextureOverride());
}

// Adds a local server that hands out one picture and counts how often it is asked for, so a test
// can tell a single fetch from a repeated one.
class DeveloperPanelFetchTest : public DeveloperPanelTest {
protected:
    DeveloperPanelFetchTest() {
        // The route is registered before the server starts to listen, so no request can arrive
        // ahead of it.
        server.Get("/picture.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(png, "image/png");
        });
        listening = std::make_unique<testing_support::Listening>(server);
    }
    ~DeveloperPanelFetchTest() override {
        // A download still running goes with its panel before the server stops.
        if (auto* open = world.FindObjectOfType<DeveloperPanelHandler>())
            world.DestroyImmediate(open->gameObject());
        listening.reset();
    }

    // Members are destroyed in reverse order: the listening goes before the server it uses, and
    // the server before the counter and the bytes its handler reads.
    const std::string png = PngBytes();
    // Atomic because the handler adds to it on a server thread while the test reads it on its own.
    std::atomic<int> requests{0};
    httplib::Server server;
    std::unique_ptr<testing_support::Listening> listening;
};

TEST_F(DeveloperPanelFetchTest, ApplyFetchesThePictureOnceAndThenStoresEverything) {
    Panel().Appear();
    panel->OnRoadTextureOverrideChange(true);
    // Set by hand so that the reset is visible: the changed address must turn it back to false, or
    // Apply could take an older picture for the new one.
    data->IsBGTextureOverrideDownloaded = true;
    panel->OnRoadTextureURLChange(listening->Url("/picture.png"));
    EXPECT_FALSE(data->IsBGTextureOverrideDownloaded) << "a new address is fetched afresh";
    panel->OnBallColorToggle(true);
    panel->OnApplySettings();
    panel->OnApplySettings();  // a second tap while the first runs
    EXPECT_TRUE(panel->isApplySettingsInProgress);
    EXPECT_EQ(reloads, 0) << "the reload waits for the picture";
    ASSERT_TRUE(FramesUntil([&] { return reloads > 0; }));
    // Leaves time for a second reload or request to show up, had the second tap started one.
    Frames(5);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(requests.load(), 1);
    EXPECT_TRUE(data->IsBGTextureOverride());
    EXPECT_TRUE(data->IsBGTextureOverrideDownloaded);
    ASSERT_NE(data->DownloadedBGSprite, nullptr);
    EXPECT_EQ(data->DownloadedBGSprite->width(), 4);
    EXPECT_EQ(data->BGTextureOverride(), listening->Url("/picture.png"));
    EXPECT_TRUE(data->IsBallColorOverride());
}

TEST_F(DeveloperPanelFetchTest, APictureThatCannotBeFetchedChangesNothingButTheRestIsStored) {
    const std::string port = std::to_string(listening->port());
    // The first address reaches the server but has no route there. The second names the real
    // picture under a scheme that is not HTTP, so a fetch that ignored the scheme would be seen in
    // the request count.
    const std::string addresses[] = {listening->Url("/missing.png"),
                                     "ftp://127.0.0.1:" + port + "/picture.png"};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // The round before has left a reload counted and the level's flag set. Without this reset
        // the second address would pass on the results of the first.
        reloads = 0;
        data->SetIsBGTextureOverride(false);
        data->SetIsLevelOverride(false);
        Panel().Appear();
        panel->OnRoadTextureOverrideChange(true);
        panel->OnRoadTextureURLChange(address);
        panel->OnLevelOverrideToggle(true);
        panel->OnLevelOverrideChange("9");
        panel->OnApplySettings();
        ASSERT_TRUE(FramesUntil([&] { return reloads > 0; }));
        EXPECT_FALSE(data->IsBGTextureOverride());
        EXPECT_EQ(data->DownloadedBGSprite, nullptr);
        EXPECT_TRUE(data->IsLevelOverride());
        EXPECT_EQ(data->LevelOverride(), 9);
        Frames(1);  // the reload takes the panel away
    }
    EXPECT_EQ(requests.load(), 0) << "neither address is the picture's";
}

}  // namespace
