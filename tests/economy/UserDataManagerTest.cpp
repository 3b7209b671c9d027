/*
 * Exercises the user data store across simulated launches: the store object is destroyed and
 * rebuilt while the settings behind it stay, so a value that returns must have been saved. The
 * tests cover defaults, the stored form of each kind of value, recovery from malformed text, and
 * the limits put on balance, experience and ranking. Some state lives only in memory, and the
 * tests tell it apart by relaunching or by reading the settings directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "economy/BZUserDataManager.h"
#include "tests/support/GameFixture.h"

using engine::Color;
using engine::GameObject;
using engine::LogLevel;
using engine::Settings;
using WorldTest = testing_support::GameWorldTest;
using ZelvoGames::BZUserDataManager;
using ZelvoGames::ZGUserDataManager;

namespace {

// References returned by Launch or Relaunch are valid only until the next Quit or Relaunch, which
// destroys the object behind them.
class UserDataManagerTest : public WorldTest {
protected:
    // One launch of the game: a fresh store object against whatever the settings store holds.
    BZUserDataManager& Launch(double defaultCurrency = 0.0) {
        GameObject* object = nullptr;
        {
            // Within this scope the default balance can be assigned before the store loads;
            // Launch(120.0) would otherwise find no default to fall back on.
            engine::World::BuildScope build(world);
            object = &world.CreateObject("UserData");
            object->AddComponent<BZUserDataManager>().DefaultCurrency = defaultCurrency;
        }
        current = object;
        return *object->GetComponent<BZUserDataManager>();
    }

    // The app closes: the object goes, the settings store stays.
    void Quit() {
        // Nothing has been launched yet on the first call in some tests, so Relaunch can also
        // serve as a first launch.
        if (current) world.DestroyImmediate(*current.Get());
    }

    // Relaunches with a default balance of 0. A test that needs another default calls Quit and
    // Launch itself.
    BZUserDataManager& Relaunch() {
        Quit();
        return Launch();
    }

    // Colours are stored as one byte per channel, so a channel can be off by up to half a step,
    // 0.5 / 255 or about 0.002, after a round trip.
    static void ExpectColor(const Color& actual, const Color& expected) {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(actual[i], expected[i], 0.5f / 255.0f) << "channel " << i;
    }

    engine::Ref<GameObject> current;
};

TEST_F(UserDataManagerTest, AFreshStoreGivesTheDefaultsAndTheSecondLaunchIsNoLongerNew) {
    BZUserDataManager& data = Launch(120.0);
    EXPECT_EQ(BZUserDataManager::Instance(), &data);
    // The store moves itself into the scene that survives scene loads.
    EXPECT_EQ(data.gameObject().scene().name(), "DontDestroyOnLoad");
    EXPECT_TRUE(data.IsNewUser());
    // The key already holds 1 during the first launch while IsNewUser still answers true: the flag
    // in memory serves this run and the stored one the next.
    EXPECT_EQ(Settings::GetInt(ZGUserDataManager::NewUserKey, -1), 1);
    EXPECT_EQ(data.Currency(), 120.0);
    EXPECT_EQ(data.VisibleCurrency(), 120.0);
    // The default balance is written at once, as text, and does not wait for the first change.
    EXPECT_EQ(Settings::GetString(ZGUserDataManager::CurrencyKey), "120");
    EXPECT_EQ(data.HighScore(), 0.0f);
    EXPECT_EQ(data.RoadLevel(), 0);
    EXPECT_EQ(data.DeathCount(), 0);
    EXPECT_EQ(data.SelectedBall(), -1);
    EXPECT_EQ(data.SelectedRoad(), -1);
    EXPECT_EQ(data.LevelOverride(), -1);
    EXPECT_FALSE(data.IsBGColorOverride());
    EXPECT_FALSE(data.IsBGTextureOverride());
    EXPECT_FALSE(data.IsBallColorOverride());
    EXPECT_FALSE(data.IsRoadColorOverride());
    EXPECT_FALSE(data.IsLevelOverride());
    EXPECT_FALSE(data.BGTextureOverride().has_value());
    ExpectColor(data.BGColorOverride(), BZUserDataManager::kMagenta);
    ExpectColor(data.BallColorOverride(), engine::kColorWhite);
    EXPECT_FALSE(data.IsLevelUp());
    // Absent keys are normal on a first launch and are not reported as malformed values.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    EXPECT_FALSE(Relaunch().IsNewUser());
}

TEST_F(UserDataManagerTest, SetNewUserStoresTheReversedFlag) {
    BZUserDataManager& data = Launch();
    ZGUserDataManager::SetNewUser(true);
    EXPECT_TRUE(data.IsNewUser());
    // The key means "not new", so true is stored as 0 and the next launch reads the user as new
    // again.
    EXPECT_EQ(Settings::GetInt(ZGUserDataManager::NewUserKey, -1), 0);
    EXPECT_TRUE(Relaunch().IsNewUser());
}

TEST_F(UserDataManagerTest, StoredValuesComeBackAfterARestart) {
    {
        // The inner block ends this reference's life before Relaunch destroys the object.
        BZUserDataManager& data = Launch();
        data.SetRoadLevel(7);
        data.SetSelectedBall(3);
        data.SetSelectedRoad(0);
        data.SetLevelOverride(12);
        data.SetIsLevelOverride(true);
        data.SetIsBallColorOverride(true);
        data.SetBallColorOverride(Color(0.2f, 0.4f, 1.0f, 1.0f));
        data.SetBGTextureOverride("https://example.com/bg.png");
        data.SetCurrency(12.5);
        EXPECT_EQ(Settings::GetInt(BZUserDataManager::IsLevelOverrideKey, -1), 1);
        // Each channel is scaled to 255 and written as two hex digits: 0.2 is 51 or 33, 0.4 is 102
        // or 66, and 1.0 is FF.
        EXPECT_EQ(Settings::GetString(BZUserDataManager::BallColorOverrideKey), "3366FFFF");
        EXPECT_EQ(Settings::GetString(ZGUserDataManager::CurrencyKey), "12.5");
    }
    BZUserDataManager& data = Relaunch();
    EXPECT_EQ(data.RoadLevel(), 7);
    EXPECT_EQ(data.SelectedBall(), 3);
    EXPECT_EQ(data.SelectedRoad(), 0);
    EXPECT_EQ(data.LevelOverride(), 12);
    EXPECT_TRUE(data.IsLevelOverride());
    EXPECT_TRUE(data.IsBallColorOverride());
    ExpectColor(data.BallColorOverride(), Color(0.2f, 0.4f, 1.0f, 1.0f));
    EXPECT_EQ(data.BGTextureOverride(), "https://example.com/bg.png");
    EXPECT_EQ(data.Currency(), 12.5);
    EXPECT_TRUE(log.Has(LogLevel::Info, "True")) << "a colour's first read reports its parse";
}

TEST_F(UserDataManagerTest, ABoolIsTrueOnlyForExactlyOne) {
    // Every value needs its own launch, so that the flag is read from the store again and not from
    // the object's memory.
    for (const int stored : {1, 2, -1, 0}) {
        Settings::SetInt(BZUserDataManager::IsRoadColorOverrideKey, stored);
        EXPECT_EQ(Relaunch().IsRoadColorOverride(), stored == 1) << "stored " << stored;
    }
}

TEST_F(UserDataManagerTest, AnEmptyOrClearedPictureAddressIsNone) {
    Settings::SetString(BZUserDataManager::BGTextureOverrideKey, "");
    EXPECT_FALSE(Launch().BGTextureOverride().has_value());

    BZUserDataManager& data = Relaunch();
    data.SetBGTextureOverride("https://example.com/a.png");
    data.SetBGTextureOverride(std::nullopt);
    // The fallback "x" would come back if clearing removed the key; the key stays and holds empty
    // text.
    EXPECT_EQ(Settings::GetString(BZUserDataManager::BGTextureOverrideKey, "x"), "");
    EXPECT_FALSE(Relaunch().BGTextureOverride().has_value());
}

TEST_F(UserDataManagerTest, ABalanceThatCannotBeHeldIsStoredAsTheNearestThatCan) {
    BZUserDataManager& data = Launch(40.0);
    std::vector<double> raised;
    data.OnCurrencyUpdate.AddListener([&raised](double balance) { raised.push_back(balance); });

    struct Case {
        double set;
        double balance;
        const char* text;
    };
    // Negative and NaN balances become 0 and infinity becomes the largest finite double. The last
    // row is written with all the digits needed to restore the same double, and it must stay last,
    // because the relaunch after the loop reads it back.
    const double kMax = std::numeric_limits<double>::max();
    const Case cases[] = {
        {-5.0, 0.0, "0"},
        {std::nan(""), 0.0, "0"},
        {std::numeric_limits<double>::infinity(), kMax, "1.7976931348623157e+308"},
        {250.0, 250.0, "250"},
        {0.1 + 0.2, 0.1 + 0.2, "0.30000000000000004"},
    };
    for (const Case& c : cases) {
        raised.clear();
        data.SetCurrency(c.set);
        EXPECT_EQ(data.Currency(), c.balance) << c.set;
        EXPECT_EQ(Settings::GetString(ZGUserDataManager::CurrencyKey), c.text) << c.set;
        // Listeners are called once per change and receive the balance that was kept, not the one
        // passed in: setting -5 raises 0.
        EXPECT_EQ(raised, std::vector<double>{c.balance}) << c.set;
    }
    EXPECT_EQ(Relaunch().Currency(), 0.1 + 0.2) << "the text reads back to the same double";
}

TEST_F(UserDataManagerTest, AnOlderIntBalanceIsReadAsAnIntAndKeptAsTextFromThenOn) {
    // Seeds the key with an int, where the store otherwise keeps text. After one launch the same
    // key holds "250" as text, and the second launch reads that form.
    Settings::SetInt(ZGUserDataManager::CurrencyKey, 250);
    EXPECT_EQ(Launch().Currency(), 250.0);
    EXPECT_EQ(Settings::GetString(ZGUserDataManager::CurrencyKey), "250");
    EXPECT_EQ(Relaunch().Currency(), 250.0);

    Settings::SetString(ZGUserDataManager::CurrencyKey, "0");
    EXPECT_EQ(Relaunch().Currency(), 0.0);
}

TEST_F(UserDataManagerTest, AStoredBalanceThatIsNotANumberGivesTheDefaultOnce) {
    // The whole text has to be a finite number: a trailing letter, a decimal comma, an exponent
    // beyond the range of double, empty text and "nan" are each refused.
    for (const char* text : {"abc", "1e999x", "1e999", "", "12,5", "nan"}) {
        log.Clear();
        Settings::SetString(ZGUserDataManager::CurrencyKey, text);
        // Relaunch would use a default of 0, which could not be told from a failed read, so the
        // default is given explicitly as 30.
        Quit();
        BZUserDataManager& data = Launch(30.0);
        EXPECT_EQ(data.Currency(), 30.0) << '"' << text << '"';
        // Stops the test when there is no warning, because the last log line is read next and an
        // empty list has none.
        ASSERT_EQ(log.Count(LogLevel::Warning), 1u) << '"' << text << '"';
        const std::string& line = log.Lines().back().text;
        EXPECT_NE(line.find(ZGUserDataManager::CurrencyKey), std::string::npos) << line;
        EXPECT_NE(line.find('"' + std::string(text) + '"'), std::string::npos) << line;
        // Init already wrote the balance it settled on; any later write is well formed too.
        EXPECT_EQ(Settings::GetString(ZGUserDataManager::CurrencyKey), "30");
        data.SetCurrency(data.Currency() + 1.0);
        EXPECT_EQ(Settings::GetString(ZGUserDataManager::CurrencyKey), "31");
    }
}

TEST_F(UserDataManagerTest, AStoredColourThatIsNotAColourGivesTheDefaultOnce) {
    // Refused are a wrong number of digits, letters outside hex and a leading hash, even when
    // eight valid digits follow it.
    for (const char* text : {"12", "#12", "GGGGGGGG", "#3366FFFF", "3366FFFF00"}) {
        log.Clear();
        Settings::SetString(BZUserDataManager::BGColorOverrideKey, text);
        BZUserDataManager& data = Relaunch();
        ExpectColor(data.BGColorOverride(), BZUserDataManager::kMagenta);
        // The second read must add no log line, so the outcome of the parse is kept after the
        // first.
        ExpectColor(data.BGColorOverride(), BZUserDataManager::kMagenta);
        EXPECT_EQ(log.Count(LogLevel::Info, "False"), 1u) << text;
        ASSERT_EQ(log.Count(LogLevel::Warning), 1u) << text;
        EXPECT_NE(log.Lines().back().text.find(text), std::string::npos);
        data.SetBGColorOverride(Color(0.0f, 0.0f, 0.0f, 0.5f));
        // An alpha of 0.5 is 127.5 of 255 and rounds up to 128, which is 80 in hex.
        EXPECT_EQ(Settings::GetString(BZUserDataManager::BGColorOverrideKey), "00000080");
    }
    // Six digits are accepted too, in lower case as well, and the missing alpha counts as fully
    // opaque.
    Settings::SetString(BZUserDataManager::BGColorOverrideKey, "3366ff");
    ExpectColor(Relaunch().BGColorOverride(), Color(0.2f, 0.4f, 1.0f, 1.0f));
}

TEST_F(UserDataManagerTest, ColourChannelsAreRoundedAndClampedToBytes) {
    BZUserDataManager& data = Launch();
    // One channel for each edge: below 0 gives 00, above 1 gives FF, 0.5 rounds to 80, and NaN
    // gives 00.
    data.SetRoadColorOverride(Color(-0.5f, 1.5f, 0.5f, std::nanf("")));
    EXPECT_EQ(Settings::GetString(BZUserDataManager::RoadColorOverrideKey), "00FF8000");
}

TEST_F(UserDataManagerTest, OnlyAnEqualOrHigherScoreBecomesTheHighScore) {
    Settings::SetFloat(ZGUserDataManager::HighScoreKey, 500.0f);
    BZUserDataManager& data = Launch();
    EXPECT_EQ(data.HighScore(), 500.0f) << "loaded before the first frame";

    EXPECT_FALSE(data.AddNewScore(499));
    EXPECT_EQ(data.HighScore(), 500.0f);
    // With the key removed, its return can only come from the next call, which shows that an equal
    // score is written and not just accepted.
    Settings::DeleteKey(ZGUserDataManager::HighScoreKey);
    EXPECT_TRUE(data.AddNewScore(500));
    EXPECT_EQ(Settings::GetFloat(ZGUserDataManager::HighScoreKey, -1.0f), 500.0f)
        << "an equal score is stored again";
    EXPECT_TRUE(data.AddNewScore(612.5f));
    EXPECT_EQ(Settings::GetFloat(ZGUserDataManager::HighScoreKey), 612.5f);
    EXPECT_EQ(data.GetLevelForPoint(), 6);

    data.ResetHighScore();
    EXPECT_EQ(data.HighScore(), 0.0f);
    // The old reference is gone after this call; the new object loads 612.5, since the reset never
    // reached the store.
    EXPECT_EQ(Relaunch().HighScore(), 612.5f) << "the reset is in memory only";
}

TEST_F(UserDataManagerTest, AReaderWhoseAwakeRunsFirstStillFindsAKeptAndLoadedStore) {
    // A scene where a reader is built before the store: its Awake sets the store up early.
    Settings::SetFloat(ZGUserDataManager::HighScoreKey, 42.0f);
    struct Reader final : engine::Behaviour {
        // Starts at -1, so a reader that found no store differs from one that found a store not
        // yet loaded, which would give 0.
        float seen = -1.0f;
        void Awake() override {
            if (BZUserDataManager* data = BZUserDataManager::Instance()) seen = data->HighScore();
        }
    };
    world.scenes().AddToBuild("First", [](engine::World& w) {
        w.CreateObject("Reader").AddComponent<Reader>();
        w.CreateObject("UserData").AddComponent<BZUserDataManager>();
    });
    world.scenes().AddToBuild("Next", [](engine::World&) {});
    world.scenes().LoadScene("First");
    const Reader* reader = world.FindObjectOfType<Reader>();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->seen, 42.0f);

    BZUserDataManager* data = BZUserDataManager::Instance();
    // These two values are set on the object alone here and must still be there after the scene
    // change, so they depend on the same object being kept.
    data->SetCurrentScore(90);
    data->SetIsLevelUp(true);
    world.scenes().LoadScene("Next");
    Frames(2);
    // Has to hold before data is used again, because the pointer would dangle if the store had
    // been rebuilt.
    ASSERT_EQ(BZUserDataManager::Instance(), data) << "the store outlives the scene";
    EXPECT_EQ(data->CurrentScore(), 90);
    EXPECT_TRUE(data->IsLevelUp());
    EXPECT_EQ(data->HighScore(), 42.0f);
}

TEST_F(UserDataManagerTest, ExperienceIsKeptWithinZeroToThree) {
    BZUserDataManager& data = Launch();
    // The steps build on each other: 0 + 5 is capped at 3, 3 - 1 gives 2, and 2 - 4 stops at 0.
    // Adding NaN still leaves 0 stored, so the following 0.5 adds up normally.
    const std::pair<float, float> steps[] = {
        {5.0f, 3.0f}, {-1.0f, 2.0f}, {-4.0f, 0.0f}, {std::nanf(""), 0.0f}, {0.5f, 0.5f}};
    for (const auto& [add, stored] : steps) {
        data.AddExpPoint(add);
        EXPECT_EQ(Settings::GetFloat(ZGUserDataManager::ExpPointKey, -1.0f), stored) << add;
    }
}

TEST_F(UserDataManagerTest, TheDifficultyRateRunsFromWorstRankToBest) {
    BZUserDataManager& data = Launch();
    EXPECT_EQ(data.GetDifficultyRate(), 0.0f) << "nothing stored reads as the worst rank";
    // The rate is (10 - rank) / 9, kept between 0 and 1. Rank 4 gives 6/9, rank 0 would give 10/9
    // and is cut to 1, and rank 25 would be negative and becomes 0.
    const std::pair<int, float> ranks[] = {{10, 0.0f}, {1, 1.0f},        {0, 1.0f},
                                           {-3, 1.0f}, {4, 6.0f / 9.0f}, {25, 0.0f}};
    for (const auto& [rank, rate] : ranks) {
        data.SetLastRanking(rank);
        EXPECT_FLOAT_EQ(data.GetDifficultyRate(), rate) << rank;
    }
}

}  // namespace
