// The order in which the game looks for its files, over real folders: --assets alone when given,
// else the installed share/ringleap next to the program, else the source tree; --data replaces only
// the designer JSON.
#include "app/DataPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DataPathsTest : public testing::Test {
protected:
    void SetUp() override {
        // One folder per test, so that tests run side by side do not share it.
        top = fs::path(testing::TempDir()) /
              (std::string("ringleap-data-paths-") +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(top);
        // An installed prefix, a prefix whose share/ringleap lacks data/, a source tree, a folder
        // handed to --assets and one without any data.
        for (const char* folder :
             {"prefix/bin", "prefix/share/ringleap/data", "bare/bin", "bare/share/ringleap/sounds",
              "source/assets/data", "mine/data", "empty", "json"})
            fs::create_directories(top / folder);
    }
    void TearDown() override { fs::remove_all(top); }

    fs::path top;
};

TEST_F(DataPathsTest, TakesTheFirstCandidateHoldingData) {
    struct Case {
        const char* name;
        const char* assets;   // --assets, relative to top; "" for none
        const char* data;     // --data, relative to top; "" for none
        const char* program;  // the program's folder; "" for none
        const char* source;   // the compiled-in source assets; "" for none
        const char* root;     // expected asset root; "" when nothing is found
        const char* json;     // expected designer data folder
    };
    const std::vector<Case> cases = {
        {"installed before the source tree", "", "", "prefix/bin", "source/assets",
         "prefix/share/ringleap", "prefix/share/ringleap/data"},
        {"an install without data/ falls back on the source tree", "", "", "bare/bin",
         "source/assets", "source/assets", "source/assets/data"},
        {"--assets wins over the install", "mine", "", "prefix/bin", "source/assets", "mine",
         "mine/data"},
        {"--assets without data/ tries nothing else", "empty", "", "prefix/bin", "source/assets",
         "", ""},
        {"--data replaces only the JSON", "", "json", "prefix/bin", "source/assets",
         "prefix/share/ringleap", "json"},
        {"--data still needs an asset root", "", "json", "bare/bin", "", "", ""},
        {"no candidate at all", "", "", "", "", "", ""},
    };
    const auto at = [&](const char* relative) {
        return std::string(relative).empty() ? fs::path() : top / relative;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ringleap::AssetLocation found =
            ringleap::FindAssets({at(c.assets), at(c.data), at(c.program), at(c.source)});
        EXPECT_EQ(found.found(), !std::string(c.root).empty());
        EXPECT_EQ(found.root.lexically_normal(), at(c.root).lexically_normal());
        if (found.found()) {
            EXPECT_EQ(found.data.lexically_normal(), at(c.json).lexically_normal());
        }
    }
}

TEST_F(DataPathsTest, AFailedSearchSaysWhereItLookedAndHowToFixIt) {
    const ringleap::AssetLocation found =
        ringleap::FindAssets({{}, {}, top / "bare/bin", top / "empty"});
    ASSERT_FALSE(found.found());
    const std::string line = ringleap::NotFoundLine(found);
    EXPECT_NE(line.find((top / "bare/share/ringleap").string()), std::string::npos) << line;
    EXPECT_NE(line.find((top / "empty").string()), std::string::npos) << line;
    EXPECT_NE(line.find("--assets"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

}  // namespace
