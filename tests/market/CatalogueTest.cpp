// The shipped catalogue and its checks, and the ball looks' meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/debug/Log.h"
#include "market/BallMeshes.h"
#include "market/MarketCatalogue.h"

namespace {

using ZelvoGames::UnlockType;

// Checks the market's data from both sides: the catalogue in the source tree has to load without a
// log line, and broken texts have to be refused with one exact message each. The ball looks are
// then built as meshes and measured against the radius, first on the plain grid and then on a
// finer one. Paths start from RINGLEAP_SOURCE_DIR, so the loading test reads the real assets and
// fails when a skin names a texture that is not there.
TEST(MarketCatalogue, TheShippedOneHoldsEnoughSkinsOfEveryUnlockTypeAndItsFilesExist) {
    // Created before the load, so that whatever the loader logs is captured and the count of 0
    // below means something.
    engine::LogCapture log;
    const auto catalogue =
        ZelvoGames::LoadMarketCatalogue(std::filesystem::path(RINGLEAP_SOURCE_DIR) / "assets/data");
    ASSERT_TRUE(catalogue.has_value());
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_GE(catalogue->Balls.size(), 12u);
    EXPECT_GE(catalogue->Roads.size(), 8u);
    // A set drops repeats, so the size counts distinct unlock types: twelve skins of one type give
    // 1, not 12. The 5 has to change along with the list of unlock types.
    const auto covers = [](const auto& list) {
        std::set<UnlockType> types;
        for (const auto& entry : list)
            types.insert(entry.Unlock);
        return types.size() == 5;
    };
    EXPECT_TRUE(covers(catalogue->Balls));
    EXPECT_TRUE(covers(catalogue->Roads));
    for (const auto& road : catalogue->Roads) {
        // Both textures are written relative to the assets folder, one level above the data folder
        // the catalogue is loaded from.
        for (const std::string& file : {road.Texture, road.EndTexture})
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(RINGLEAP_SOURCE_DIR) /
                                                "assets" / file))
                << file;
    }
}

TEST(MarketCatalogue, ABrokenCatalogueIsRefusedWithOneLineNamingTheField) {
    struct Case {
        const char* text;
        const char* line;
    };
    // A valid road list shared by the cases, so that the ball list is the only thing left to
    // complain about.
    const std::string roads =
        R"("Roads": [{"Id": 0, "Texture": "a.png", "EndTexture": "a.png", "UnlockType": "Default"}])";
    // Each ball text stops after a comma with its object still open; the loop adds the roads and
    // the closing brace. The parentheses ending each expected line hold the offending value: 0 for
    // a price left out, -1 for a negative id, nothing where no single value is to blame.
    const Case cases[] = {
        {"[1]", "m.json: the file is not a JSON object ()"},
        {R"({"Balls": [{"Id": 0, "Look": "Classic", "UnlockType": "Zelvo", "Price": 5}], )",
         "m.json: Balls must hold at least one Default skin ()"},
        {R"({"Balls": [{"Id": 0, "Look": "Classic", "UnlockType": "Default"},
                      {"Id": 0, "Look": "Star", "UnlockType": "Video", "VideoWatchPrice": 2}], )",
         "m.json: Balls[1].Id is used twice in the list (0)"},
        {R"({"Balls": [{"Id": 0, "Look": "Classic", "UnlockType": "Default"},
                      {"Id": 1, "Look": "Star", "UnlockType": "Zelvo"}], )",
         "m.json: Balls[1].Price must be at least 1 for a gem skin (0)"},
        {R"({"Balls": [{"Id": 0, "Look": "Teapot", "UnlockType": "Default"}], )",
         "m.json: Balls[0].Look is not a ball look (\"Teapot\")"},
        {R"({"Balls": [{"Id": -1, "Look": "Classic", "UnlockType": "Default"}], )",
         "m.json: Balls[0].Id must be a whole number of at least 0 (-1)"},
        {R"({"Balls": [{"Id": 0, "Look": "Classic", "UnlockType": "Free"}], )",
         "m.json: Balls[0].UnlockType must be Default, Zelvo, Video, FollowPlumwick or "
         "FollowZelvo (\"Free\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        std::string text = c.text;
        // "[1]" is complete as it stands and has to stay an array to reach the check for an
        // object.
        if (text != "[1]") text += roads + "}";
        EXPECT_FALSE(ZelvoGames::ParseMarketCatalogue(text, "m.json").has_value());
        // Stops here on any other count, as the next line reads the first entry.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, c.line);
    }
}

// The radius bounds the farthest vertex from both sides: at 0.5 it has to lie between 0.3 and
// 0.5005, which catches a look that sticks out as well as one built too small.
TEST(BallMeshes, EveryLookIsAValidMeshWithinTheBallsRadius) {
    constexpr float kRadius = 0.5f;
    for (const std::string_view look : ZelvoGames::BallLookNames()) {
        SCOPED_TRACE(look);
        const auto mesh = ZelvoGames::MakeBallMesh(look, kRadius);
        ASSERT_NE(mesh, nullptr);
        // A string_view need not end in a null character, so it is copied into a string before
        // being passed as a C string.
        EXPECT_TRUE(mesh->Validate(std::string(look).c_str()));
        EXPECT_EQ(mesh->colors.size(), mesh->vertices.size());
        float farthest = 0.0f;
        for (const engine::Vector3& v : mesh->vertices)
            farthest = std::max(farthest, glm::length(v));
        EXPECT_LE(farthest, kRadius * 1.001f);
        EXPECT_GE(farthest, kRadius * 0.6f);
    }
    EXPECT_EQ(ZelvoGames::MakeBallMesh("Teapot", kRadius), nullptr);
}

// The finer meshes the market's icons are drawn from: the smooth looks gain triangles and stay
// within the radius, the few-faceted ones keep their cut.
TEST(BallMeshes, AFinerGridRefinesTheSmoothLooksOnly) {
    constexpr float kRadius = 0.5f;
    struct Case {
        const char* look;
        bool refined;
    };
    for (const Case& c : {Case{"Classic", true}, Case{"Eye", true}, Case{"Star", true},
                          Case{"Faceted", false}, Case{"Checker", false}, Case{"Gem", false}}) {
        SCOPED_TRACE(c.look);
        const auto plain = ZelvoGames::MakeBallMesh(c.look, kRadius);
        const auto fine = ZelvoGames::MakeBallMesh(c.look, kRadius, 3);
        ASSERT_NE(fine, nullptr);
        EXPECT_TRUE(fine->Validate(c.look));
        if (c.refined) {
            // Only the ratio matters: a look with 100 entries in its triangle list needs at least
            // 800 on the finer grid.
            EXPECT_GE(fine->triangles.size(), plain->triangles.size() * 8);
        } else {
            EXPECT_EQ(fine->triangles.size(), plain->triangles.size());
        }
        for (const engine::Vector3& v : fine->vertices)
            EXPECT_LE(glm::length(v), kRadius * 1.001f);
    }
    // Out of range asks for the plain grid, never for none or a huge one.
    EXPECT_EQ(ZelvoGames::MakeBallMesh("Classic", kRadius, -2)->triangles.size(),
              ZelvoGames::MakeBallMesh("Classic", kRadius)->triangles.size());
}

}  // namespace
