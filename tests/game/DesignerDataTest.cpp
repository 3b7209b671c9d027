/*
 * Checks the game's JSON data from both sides: the shipped files must load without a log line and
 * hold figures that play well, and a document that breaks one rule must be refused with a single
 * error line. The refusal tables start from a shipped file, change one thing in the parsed
 * document and hand the dumped text back to its parser, so the change alone explains the refusal.
 * A LogCapture has to exist before the parse or load whose lines it counts. The shipped files are
 * subject and baseline at once, so a rule broken in one of them fails tests in both groups.
 */
#include "game/DesignerData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/debug/Log.h"

using engine::LogLevel;
using nlohmann::json;
using ZelvoGames::DesignerData;
using ZelvoGames::DifficultyTypes;
using ZelvoGames::GameSettings;
using ZelvoGames::LevelSettings;
using ZelvoGames::LevelSetup;

namespace {

// The root comes from a macro set at build time, so the tests read the project's own data files
// and not copies of them.
const std::filesystem::path kShipped = std::filesystem::path(RINGLEAP_SOURCE_DIR) / "assets/data";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// text here; the error shows only when Shipped parses that text.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Parses anew on each call, so a change made for one case cannot reach the next. Malformed text
// throws here, which fails the test instead of passing for a refusal.
json Shipped(const char* file) {
    return json::parse(ReadText(kShipped / file));
}

// Parses `text` as the named data file; true when it was accepted.
bool Accepts(const std::string& file, const std::string& text) {
    // The parsers return different types, so only their has_value survives. The name picks the
    // parser and is also what the parser puts at the start of its log lines. A name that matches
    // none of the three tests is read as the difficulty curves.
    if (file == ZelvoGames::kGameSettingsFile)
        return ZelvoGames::ParseGameSettings(text, file).has_value();
    if (file == ZelvoGames::kLevelSettingsFile)
        return ZelvoGames::ParseLevelSettings(text, file).has_value();
    if (file == ZelvoGames::kSceneFile) return ZelvoGames::ParseSceneTuning(text, file).has_value();
    return ZelvoGames::ParseDifficulties(text, file).has_value();
}

// [SECTION] The records

TEST(GameSettings, TheDropCoversTheLeapPlusItsExtraOffset) {
    GameSettings settings;
    settings.BonusStageLeapDistance = 10.0f;
    settings.BonusDescentionExtraOffset = 2.0f;
    EXPECT_FLOAT_EQ(settings.BonusStageDropDistance(), 12.0f);
}

// The index is a remainder that never goes negative. With three setups, level 4 gives 1 and level
// -1 gives 2, where the plain C++ remainder would be -1. INT_MIN leaves -2, which wraps to 1, and
// it also catches code that negates the level, since its positive counterpart does not fit in an
// int.
TEST(LevelSettings, LevelsCycleThroughTheSetupsAndAnEmptyListReadsADefault) {
    LevelSettings settings;
    // Each setup gets a shade of its own, so comparing setups by value tells which one was picked.
    for (const float shade : {0.1f, 0.2f, 0.3f}) {
        LevelSetup setup;
        setup.RoadColor = {shade, shade, shade, 1.0f};
        settings.Levels.Add(setup);
    }
    const struct {
        int level;
        int setup;
    } cases[] = {{0, 0}, {3, 0}, {6, 0}, {4, 1}, {2, 2}, {-1, 2}, {INT_MIN, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(settings.GetLevelSetup(c.level), settings.Levels.List[c.setup]) << c.level;

    // Declared after the loop, so it holds only what the read from the empty list logs.
    engine::LogCapture log;
    EXPECT_EQ(LevelSettings{}.GetLevelSetup(7), LevelSetup{});
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "LevelSettings.Levels is empty: level 7 plays in a default colour setup."));
}

// [SECTION] The shipped data

float Luminance(const engine::Color& colour) {
    // Undoes the sRGB encoding: linear near black, a power curve above 0.04045. The weights below
    // are defined for linear light, so applying them to the stored channel values would give wrong
    // contrasts.
    const auto channel = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    // The weights add up to 1, so white gives 1 and black gives 0. Alpha plays no part, which is
    // why the colour scheme test checks separately that ball and road are opaque.
    return 0.2126f * channel(colour.r) + 0.7152f * channel(colour.g) + 0.0722f * channel(colour.b);
}

// The contrast ratio used for web accessibility, from 1 for equal colours to 21 for black on
// white. Taking the lighter over the darker makes the order of the arguments irrelevant, and the
// 0.05 keeps black from dividing by zero.
float Contrast(const engine::Color& a, const engine::Color& b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Loads the whole data folder again for each test. The log is a member, so it is already capturing
// when SetUp loads and a test body can still look at what the load wrote.
class ShippedData : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = ZelvoGames::LoadDesignerData(kShipped);
        // A fatal failure in SetUp keeps the test body from running, so the bodies may dereference
        // loaded without a check of their own.
        ASSERT_TRUE(loaded.has_value());
    }
    // Reads a curve by its kind's position, so it relies on the list being in the order of the
    // enum, which the parser enforces by name.
    [[nodiscard]] float Curve(DifficultyTypes type, int level) const {
        return loaded->difficulties[static_cast<int>(type)].GetValue(level);
    }

    engine::LogCapture log;
    std::optional<DesignerData> loaded;
};

TEST_F(ShippedData, LoadsWithoutAWordAndCarriesTheDesignedTiming) {
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    const GameSettings& s = loaded->settings;
    EXPECT_EQ(s.BallJumpAnimSpeed, 2.0f);
    EXPECT_EQ(s.BonesPerObstacle, 8);
    EXPECT_EQ(s.RingStartOffset, 22);
    EXPECT_EQ(s.InitialRingSkipCount, 2);
    EXPECT_EQ(s.LevelRoadAmount, 4);
    EXPECT_EQ(s.BonusStageHeight, 6.0f);
    EXPECT_EQ(s.BonusRingAmount, 6);
    EXPECT_EQ(s.MaxRoadLevel, 9999);
    // Checks the sum of leap distance and extra offset, not the two parts, so they can be traded
    // against each other without failing here.
    EXPECT_EQ(s.BonusStageDropDistance(), 20.0f);
    EXPECT_EQ(s.MinimumFog, 50.0f);
    EXPECT_EQ(s.MaximumFog, 100.0f);
    EXPECT_EQ(s.FogStartEndDistance, 10.0f);
    // Both material pointers are still null after a load, so code that uses these settings cannot
    // count on the load to fill them.
    EXPECT_EQ(s.DefaultRoadMaterial, nullptr);
    EXPECT_EQ(s.EndOfTheRoadMaterial, nullptr);
    EXPECT_EQ(loaded->difficulties.Count(), ZelvoGames::kDifficultyTypesCount);
}

TEST_F(ShippedData, TheSceneFiguresAreRead) {
    const ZelvoGames::SceneTuning& scene = loaded->scene;
    EXPECT_EQ(scene.Ball.Radius, 0.3f);
    EXPECT_EQ(scene.Ball.BonesPerSecond, 8);
    EXPECT_EQ(scene.Ball.SideForce, 10.0f);
    EXPECT_EQ(scene.BallAnim.ballY.Keys().size(), 7u);
    // An exact comparison: a bounce retuned to peak at another time or height has to be changed
    // here too.
    EXPECT_EQ(scene.BallAnim.ballY.Evaluate(0.66f), 1.125f) << "the top of the bounce";
    EXPECT_EQ(scene.BallAnim.leapBallScaleY.Evaluate(1.0f), 0.38f);
    EXPECT_EQ(scene.Detector.HalfExtents, engine::Vector3(9.0f, 6.0f, 0.1f));
    EXPECT_EQ(scene.Camera.PointAngle, 25.0f);
    EXPECT_EQ(scene.Camera.bonusStageCameraZOffset, -3.0f);
    EXPECT_EQ(scene.Pools.Rings, 48);
    EXPECT_EQ(scene.Particles.Confetti.Burst, 140);
    EXPECT_EQ(scene.Particles.Trail.Rate, 50.0f);
    EXPECT_EQ(scene.Particles.GemSparkles.Rate, 5.0f) << "the UI's effects are read too";
    EXPECT_EQ(scene.Particles.Pop.Rate, 0.0f) << "a burst has no rate";
}

TEST_F(ShippedData, TheQuotaStartsLowAndEveryCurveRisesWithTheLevel) {
    using ZelvoGames::TruncateToInt;
    // Compares whole rings, as the game counts them: a curve value of 6.9 still passes because it
    // truncates to 6.
    for (int level = 0; level < 3; ++level)
        EXPECT_LE(TruncateToInt(Curve(DifficultyTypes::RingsNecessary, level)), 6) << level;
    // The tolerances leave room for tuning: 11 to 13 rings at level 4, and 38 to 42 at level 50.
    EXPECT_NEAR(TruncateToInt(Curve(DifficultyTypes::RingsNecessary, 4)), 12, 1);
    EXPECT_NEAR(TruncateToInt(Curve(DifficultyTypes::RingsNecessary, 50)), 40, 2);
    // The road at level 50 must bend more than three times as much as at level 1.
    EXPECT_LT(Curve(DifficultyTypes::Curvature, 1) * 3.0f, Curve(DifficultyTypes::Curvature, 50));
    EXPECT_LT(Curve(DifficultyTypes::BallSpeed, 50), 1.5f) << "the ball speeds up gently";

    // The climb is asked of these five kinds; the obstacle chances and RingMovementSpeed are not
    // compared here.
    const DifficultyTypes rising[] = {DifficultyTypes::Ring, DifficultyTypes::BallSpeed,
                                      DifficultyTypes::RingMovement, DifficultyTypes::Curvature,
                                      DifficultyTypes::RingsNecessary};
    // Each level may equal the one before, so plateaus are allowed, but level 60 must lie above
    // level 0, so a constant curve fails.
    for (const DifficultyTypes type : rising) {
        for (int level = 1; level <= 60; ++level)
            EXPECT_GE(Curve(type, level), Curve(type, level - 1))
                << ZelvoGames::DifficultyTypeName(type) << " at level " << level;
        EXPECT_GT(Curve(type, 60), Curve(type, 0)) << ZelvoGames::DifficultyTypeName(type);
    }
}

TEST_F(ShippedData, ColourSchemesReadAgainstTheWarmWhiteBackground) {
    const engine::Color background{1.0f, 253.0f / 255.0f, 234.0f / 255.0f, 1.0f};
    const ZelvoGames::ReorderableLevelSetup& levels = loaded->levelSettings.Levels;
    // Fatal, because with an empty list the loop below would check nothing and pass.
    ASSERT_GE(levels.Count(), 8);
    for (int i = 0; i < levels.Count(); ++i) {
        const LevelSetup& setup = levels[i];
        EXPECT_GE(Contrast(setup.RoadColor, background), 2.0f) << "road of scheme " << i;
        EXPECT_GE(Contrast(setup.TopBarColor, background), 2.0f) << "bar of scheme " << i;
        EXPECT_GE(Contrast(setup.BallColor, background), 1.5f) << "ball of scheme " << i;
        // The distance is measured in RGB with alpha dropped, where black to white is about 1.73.
        // Contrast alone would not do: two different hues can be equally bright, and two similar
        // ones can both pass against the background.
        EXPECT_GE(glm::length(engine::Vector3(setup.BallColor - setup.RoadColor)), 0.5f)
            << "the ball must stand out on the road of scheme " << i;
        EXPECT_EQ(setup.BallColor.a, 1.0f);
        EXPECT_EQ(setup.RoadColor.a, 1.0f);
        // The remainder pairs the last scheme with the first, because levels wrap around the list
        // and those two follow each other in play.
        EXPECT_NE(setup, levels[(i + 1) % levels.Count()]) << "neighbours differ";
    }
}

// [SECTION] Refusals

struct Broken {
    // One row breaks one rule: change edits a fresh copy of the shipped document of this name, and
    // the remaining members say what the error line must contain.
    const char* file;
    std::function<void(json&)> change;
    std::string field;  // named in the line
    std::string value;  // shown in parentheses at its end, when there is one
};

// Returns a reference into the document, so an edit through it changes what is dumped and parsed.
// The kind's number is its position in the array, as in the loaded list.
json& Curve(json& document, DifficultyTypes type) {
    return document["difficulties"][static_cast<std::size_t>(type)];
}

const char* const kSettings = ZelvoGames::kGameSettingsFile;
const char* const kLevels = ZelvoGames::kLevelSettingsFile;
const char* const kCurves = ZelvoGames::kDifficultyFile;

// Values appear in the line as JSON writes them, so a text keeps its quotes and an empty list is
// []. Some rows turn on number ranges: 3000000000 is a whole number but exceeds INT_MAX, and 1e39
// fits a double but not a float, whose largest value is about 3.4e38. Swapping BallSpeed and
// RingMovement leaves eleven curves and is caught by name, since position 7 then holds
// RingMovement.
TEST(DesignerData, DataThatBreaksARuleIsRefusedWithOneLineNamingFileFieldAndValue) {
    using D = DifficultyTypes;
    const std::vector<Broken> cases = {
        {kSettings, [](json& d) { d["BonesPerObstacle"] = 0; }, "BonesPerObstacle", "0"},
        {kSettings, [](json& d) { d["LevelRoadAmount"] = 1; }, "LevelRoadAmount", "1"},
        {kSettings, [](json& d) { d["RingStartOffset"] = 3.5; }, "RingStartOffset", "3.5"},
        {kSettings, [](json& d) { d["BonusRingAmount"] = 3000000000LL; }, "BonusRingAmount",
         "3000000000"},
        {kSettings, [](json& d) { d["BonusAscentionTime"] = -1; }, "BonusAscentionTime", "-1"},
        {kSettings, [](json& d) { d["BonusRingAmount"] = -1; }, "BonusRingAmount", "-1"},
        // A bonus stage the ball never flies through would never end.
        {kSettings, [](json& d) { d["BonusStageMovementSpeed"] = 0; }, "BonusStageMovementSpeed",
         "0"},
        {kSettings, [](json& d) { d["MaxRoadLevel"] = -1; }, "MaxRoadLevel", "-1"},
        {kSettings, [](json& d) { d["MaxRoadLevel"] = INT_MAX; }, "MaxRoadLevel must be at most",
         "2147483647"},
        {kSettings, [](json& d) { d["MinimumFog"] = 1e39; }, "MinimumFog", "1e+39"},
        {kSettings, [](json& d) { d["BallJumpAnimSpeed"] = "fast"; }, "BallJumpAnimSpeed",
         "\"fast\""},
        {kSettings,
         [](json& d) {
             // The list becomes a JSON array of four channels. Only index 1 lies outside 0..1, and
             // the line must name that element and not just the colour.
             d["NormalRing"] = {0.2, 1.5, 0, 1};
         },
         "NormalRing[1]", "1.5"},
        {kSettings, [](json& d) { d["NormalRing"] = "#FFFFFFFF"; }, "NormalRing", "\"#FFFFFFFF\""},
        // The store page leaves the game: only a web page may.
        {kSettings, [](json& d) { d["StoreAddress"] = "market://details?id=x"; }, "StoreAddress",
         "\"market://details?id=x\""},
        {kSettings, [](json& d) { d["StoreAddress"] = "file:///etc/passwd"; }, "StoreAddress",
         "\"file:///etc/passwd\""},
        {kSettings, [](json& d) { d["StoreAddress"] = 7; }, "StoreAddress must be a text", "7"},
        {kLevels, [](json& d) { d["Levels"] = json::array(); }, "Levels", "[]"},
        {kLevels, [](json& d) { d.erase("Levels"); }, "Levels is missing", ""},
        {kLevels, [](json& d) { d["Levels"][1]["RoadColor"][3] = -0.1; }, "Levels[1].RoadColor[3]",
         "-0.1"},
        {kCurves, [](json& d) { d["difficulties"].erase(10); }, "difficulties", "10 curves"},
        {kCurves, [](json& d) { d["difficulties"].push_back(d["difficulties"][0]); },
         "difficulties", "12 curves"},
        {kCurves, [](json& d) { std::swap(Curve(d, D::BallSpeed), Curve(d, D::RingMovement)); },
         "difficulties[7].name", "\"RingMovement\""},
        {kCurves, [](json& d) { Curve(d, D::Curvature)["ValueCurve"] = json::array(); },
         "difficulties[9].ValueCurve", "[]"},
        {kCurves, [](json& d) { Curve(d, D::Curvature).erase("ValueCurve"); },
         "difficulties[9].ValueCurve is missing", ""},
        {kCurves, [](json& d) { Curve(d, D::Ring)["ValueCurve"][1]["time"] = 0; },
         "difficulties[0].ValueCurve[1].time", "0"},
        {kCurves, [](json& d) { Curve(d, D::Curvature)["ValueCurve"][0]["outTangent"] = 1e39; },
         "difficulties[9].ValueCurve[0].outTangent", "1e+39"},
        {kCurves, [](json& d) { Curve(d, D::BallSpeed)["MaxLevel"] = -1; },
         "difficulties[7].MaxLevel", "-1"},
        {kCurves, [](json& d) { Curve(d, D::RingsNecessary)["StartingLevel"] = 3; },
         "difficulties[10] RingsNecessary gives fewer than 1 ring at level 0, below its "
         "StartingLevel 3",
         "0"},
        {kCurves,
         [](json& d) {
             // A quota is truncated to whole rings, so 0.99 means none at level 0. The
             // StartingLevel row above reaches the same rule another way: a curve reads 0 below
             // its StartingLevel, so starting at 3 leaves level 0 without rings.
             for (json& key : Curve(d, D::RingsNecessary)["ValueCurve"])
                 key["value"] = 0.99;
         },
         "difficulties[10] RingsNecessary gives fewer than 1 ring at level 0", "0.99"},
        {kCurves, [](json& d) { Curve(d, D::BallSpeed)["StartingLevel"] = 1; },
         "difficulties[7] BallSpeed must be positive at level 0", "0"},
        {kCurves, [](json& d) { Curve(d, D::Ring)["ValueCurve"][0]["value"] = 1.2; },
         "difficulties[0] Ring leaves 0..1", "1.2"},
        {kCurves, [](json& d) { Curve(d, D::Obstacle3)["ValueCurve"][0]["value"] = -0.5; },
         "difficulties[4] Obstacle3 leaves 0..1", "-0.5"},
        // Both keys inside 0..1, but the tangents bulge the curve past 1 between them.
        {kCurves,
         [](json& d) {
             // Each inner list of name and value pairs turns into an object, and the outer list
             // into an array of two keys. With cubic Hermite interpolation the steep start gives
             // 1.2 at time 0.5, so checking the keys alone would miss it. The reported number
             // depends on where the curve is sampled, so the row leaves the value empty.
             Curve(d, D::RingMovement)["ValueCurve"] = {
                 {{"time", 0}, {"value", 0.5}, {"outTangent", 4}},
                 {{"time", 1}, {"value", 0.9}, {"inTangent", 0}}};
         },
         "difficulties[8] RingMovement leaves 0..1 at curve time", ""},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.field);
        json document = Shipped(c.file);
        c.change(document);
        // Created for each case, after the shipped file is read, so the count below covers this
        // one parse.
        engine::LogCapture log;
        EXPECT_FALSE(Accepts(c.file, document.dump()));
        // Fatal, because the checks below read the last line. It ends the whole test, so the rows
        // after a failing one do not run.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string& line = log.Lines().back().text;
        // Searching backwards from position 0 can only match at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(line.rfind(std::string(c.file) + ": ", 0), 0u) << line;
        // The field may stand anywhere in the line here, unlike in the scene test, where it must
        // directly follow the file name.
        EXPECT_NE(line.find(c.field), std::string::npos) << line;
        if (!c.value.empty()) {
            const std::string shown = " (" + c.value + ")";
            EXPECT_TRUE(line.ends_with(shown)) << line;
        }
    }
}

// The counterpart of the refused addresses above: plain http is allowed here, whereas the remote
// switch insists on https. The address must come back unchanged.
TEST(DesignerData, AStoreAddressIsAWebPageOrEmpty) {
    for (const char* address : {"", "https://example.com/app?id=1", "http://example.com"}) {
        SCOPED_TRACE(address);
        json document = Shipped(kSettings);
        document["StoreAddress"] = address;
        const std::optional<GameSettings> read =
            ZelvoGames::ParseGameSettings(document.dump(), kSettings);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->StoreAddress, address);
    }
}

// Stands next to the refusals: -1 is refused for both fields where 0 passes, and INT_MAX is
// refused for MaxRoadLevel where the limit itself passes. An accepted edge must not log even a
// warning.
TEST(DesignerData, TheEdgesOfARuleAreAccepted) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"BonusRingAmount", 0},  // a stage without rings ends at once
        {"MaxRoadLevel", 0},
        {"MaxRoadLevel", GameSettings::kMaxRoadLevelLimit},
    };
    for (const auto& [field, value] : cases) {
        SCOPED_TRACE(field);
        json document = Shipped(kSettings);
        document[field] = value;
        engine::LogCapture log;
        const std::optional<GameSettings> read =
            ZelvoGames::ParseGameSettings(document.dump(), kSettings);
        ASSERT_TRUE(read.has_value()) << log.Lines().back().text;
        EXPECT_TRUE(log.Lines().empty());
    }
}

const char* const kScene = ZelvoGames::kSceneFile;

// Scene figures have no defaults to fall back on, so erasing one is a refusal here, while a
// setting such as BonusRingAmount may be left out. Nested fields are named by their full path from
// the root, with list positions in brackets.
TEST(DesignerData, SceneFiguresThatBreakARuleAreRefusedWithOneLineNamingFileFieldAndValue) {
    const std::vector<Broken> cases = {
        {kScene, [](json& d) { d["Ball"]["Radius"] = 0; }, "Ball.Radius must be positive", "0"},
        {kScene, [](json& d) { d["Ball"]["BonesPerSecond"] = 7.5; }, "Ball.BonesPerSecond", "7.5"},
        {kScene, [](json& d) { d["Ball"]["SideLimit"] = -1; }, "Ball.SideLimit", "-1"},
        // Every figure is required: the record's zeros would build a ball of no size.
        {kScene, [](json& d) { d["Ball"].erase("SideForce"); }, "Ball.SideForce is missing", ""},
        {kScene, [](json& d) { d.erase("Camera"); }, "Camera is missing", ""},
        {kScene, [](json& d) { d["Pools"] = 3; }, "Pools must be an object", "3"},
        {kScene, [](json& d) { d["BallAnim"]["ballY"] = json::array(); },
         "BallAnim.ballY must hold at least one key", "[]"},
        {kScene, [](json& d) { d["BallAnim"]["leapBallY"][2]["time"] = 0.5; },
         "BallAnim.leapBallY[2].time", "0.5"},
        {kScene, [](json& d) { d["BallAnim"].erase("ballScaleX"); },
         "BallAnim.ballScaleX is missing", ""},
        {kScene,
         [](json& d) {
             // Two numbers where three are needed. No single element is at fault, so the line
             // names the field and shows the whole list; the row after it has three and names the
             // element.
             d["Detector"]["HalfExtents"] = {9, 6};
         },
         "Detector.HalfExtents", "[9,6]"},
        {kScene, [](json& d) { d["Detector"]["HalfExtents"][2] = 0; }, "Detector.HalfExtents[2]",
         "0"},
        {kScene, [](json& d) { d["Detector"]["Lag"] = -0.5; }, "Detector.Lag", "-0.5"},
        {kScene, [](json& d) { d["Camera"]["followSpeed"] = 0; }, "Camera.followSpeed", "0"},
        {kScene, [](json& d) { d["Camera"]["PointHeight"] = "high"; }, "Camera.PointHeight",
         "\"high\""},
        {kScene, [](json& d) { d["Pools"]["Rings"] = 0; }, "Pools.Rings must be at least 1", "0"},
        {kScene, [](json& d) { d["Particles"].erase("Confetti"); }, "Particles.Confetti is missing",
         ""},
        {kScene, [](json& d) { d["Particles"]["Pop"]["Burst"] = -1; }, "Particles.Pop.Burst", "-1"},
        {kScene, [](json& d) { d["Particles"]["Trail"]["Rate"] = -40; }, "Particles.Trail.Rate",
         "-40"},
        {kScene, [](json& d) { d["Particles"]["Drop"]["Lifetime"] = 0; },
         "Particles.Drop.Lifetime must be positive", "0"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.field);
        json document = Shipped(c.file);
        c.change(document);
        engine::LogCapture log;
        EXPECT_FALSE(Accepts(c.file, document.dump()));
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string& line = log.Lines().back().text;
        // Field and wording must come straight after the file name, so a row may also pin the
        // message, as with "Ball.Radius must be positive".
        EXPECT_EQ(line.rfind(std::string(c.file) + ": " + c.field, 0), 0u) << line;
        if (!c.value.empty()) {
            EXPECT_TRUE(line.ends_with(" (" + c.value + ")")) << line;
        }
    }
}

TEST(DesignerData, MalformedJsonIsRefusedWithoutAnExceptionEscaping) {
    // The texts fail in different ways. 1e999 is well formed but overflows a double, which the
    // JSON library reports with another exception type than a syntax error. The list and null
    // parse without trouble, yet their root is not an object. The bytes ff fe are not valid UTF-8.
    const std::string texts[] = {
        "",
        "{",
        R"({"BonesPerObstacle": 8,})",
        R"({"MinimumFog": 1e999})",
        "[1, 2, 3]",
        "\xff\xfe{}",
        "null",
    };
    // Runs every text through all four parsers, 28 parses in all, since each has to stop the
    // library's exceptions itself or through shared code.
    for (const char* file : {kSettings, kLevels, kCurves, kScene}) {
        for (const std::string& text : texts) {
            engine::LogCapture log;
            EXPECT_FALSE(Accepts(file, text)) << file << ": " << text;
            ASSERT_EQ(log.Count(LogLevel::Error), 1u);
            EXPECT_EQ(log.Lines().back().text.rfind(std::string(file) + ": the document ", 0), 0u)
                << log.Lines().back().text;
        }
    }
}

TEST(DesignerData, UnknownFieldsAreWarnedAboutAndLeftOutFieldsKeepTheirDefaults) {
    json settings = Shipped(kSettings);
    settings.erase("BonusRingAmount");
    // The misspelling is deliberate. The correct key is still in the document, so BonesPerObstacle
    // must stay 8, and the 3 must show up only in a warning.
    settings["BonesPerObstacel"] = 3;
    json curves = Shipped(kCurves);
    Curve(curves, DifficultyTypes::Ring)["ValueCurve"][0]["tangent"] = 1;

    engine::LogCapture log;
    const std::optional<GameSettings> read =
        ZelvoGames::ParseGameSettings(settings.dump(), kSettings);
    ASSERT_TRUE(read.has_value());
    // Compared with a default record and not with a number, so changing the default does not break
    // the test.
    EXPECT_EQ(read->BonusRingAmount, GameSettings{}.BonusRingAmount);
    EXPECT_EQ(read->BonesPerObstacle, 8);
    EXPECT_TRUE(ZelvoGames::ParseDifficulties(curves.dump(), kCurves).has_value());

    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "gamesettings.json: unknown field BonesPerObstacel is ignored"));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "difficulty.json: unknown field difficulties[0].ValueCurve[0].tangent is "
                        "ignored"));
}

TEST(DesignerData, AFolderLoadStopsAtTheFirstRefusedFile) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ringleap-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Settings and levels are copied and the curves left out, so the load gets past two good files
    // before it meets the missing one.
    for (const char* file : {kSettings, kLevels})
        std::filesystem::copy_file(kShipped / file, folder / file);

    engine::LogCapture log;
    EXPECT_FALSE(ZelvoGames::LoadDesignerData(folder).has_value());
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines().back().text, (folder / kCurves).generic_string() +
                                           ": the file cannot be opened (" +
                                           (folder / kCurves).string() + ")");

    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before the next load.
    std::ofstream(folder / kCurves) << R"({"difficulties": []})";
    std::ofstream(folder / kLevels) << R"({"Levels": []})";
    // Forgets the first load's error. Levels and curves are now both invalid, so a single error
    // about the levels proves that they are read first and that the load stops there.
    log.Clear();
    EXPECT_FALSE(ZelvoGames::LoadDesignerData(folder).has_value());
    ASSERT_EQ(log.Count(LogLevel::Error), 1u) << "the curves are never reached";
    EXPECT_EQ(log.Lines().back().text,
              (folder / kLevels).generic_string() + ": Levels must hold at least one setup ([])");
    std::filesystem::remove_all(folder);
}

}  // namespace

// The remote switch's address: empty (off) or https with the switch's path; nothing else.
TEST(DesignerData, TheRemoteSwitchAddressIsEmptyOrHttpsToTheSwitch) {
    struct Case {
        const char* text;
        // nullopt means refused, while an empty text means accepted and switched off; the two must
        // not be confused.
        std::optional<std::string> url;
    };
    // A missing ServerUrl counts as empty. A port is allowed, but the host may not be empty, and a
    // correct host with another path is refused.
    const Case cases[] = {
        {R"({"ServerUrl": ""})", ""},
        {"{}", ""},
        {R"({"ServerUrl": "https://switch.example/s/SwitchingState.aspx"})",
         "https://switch.example/s/SwitchingState.aspx"},
        {R"({"ServerUrl": "https://127.0.0.1:8443/s/SwitchingState.aspx"})",
         "https://127.0.0.1:8443/s/SwitchingState.aspx"},
        {R"({"ServerUrl": "http://switch.example/s/SwitchingState.aspx"})", std::nullopt},
        {R"({"ServerUrl": "https:///s/SwitchingState.aspx"})", std::nullopt},
        {R"({"ServerUrl": "https://switch.example/other.aspx"})", std::nullopt},
        {R"({"ServerUrl": "file:///etc/passwd"})", std::nullopt},
        {R"({"ServerUrl": 7})", std::nullopt},
        {"[", std::nullopt},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // Comparing optionals checks acceptance and address together, and an empty address does
        // not equal nullopt.
        EXPECT_EQ(ZelvoGames::ParseRemoteSwitch(c.text, "remoteswitch.json"), c.url) << c.text;
        EXPECT_EQ(log.Count(LogLevel::Error), c.url ? 0u : 1u) << c.text;
    }
}
