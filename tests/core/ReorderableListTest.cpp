/*
 * Checks the list wrapper that holds designer data: adding, removing and walking in order,
 * indexing with a bounds check, and conversion from and to JSON. Bad indexes and bad data do not
 * throw; they are logged and answered with a default value, so the rest of the list stays usable.
 * The tests catch those messages with a LogCapture and compare their text or count.
 */
#include "core/ReorderableList.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/debug/Log.h"

namespace ZelvoGames {
namespace {

// A designer record as the game's tuning lists hold them.
struct Record {
    std::string name;
    int weight = 0;
    // Lets the tests compare whole vectors of records in one check.
    bool operator==(const Record&) const = default;
};

void from_json(const nlohmann::json& json, Record& record) {
    // at() and get_to() throw when a field is missing or has the wrong type. The list's reader has
    // to catch that for each element, which the bad-data test relies on.
    json.at("name").get_to(record.name);
    json.at("weight").get_to(record.weight);
}

void to_json(nlohmann::json& json, const Record& record) {
    json = {{"name", record.name}, {"weight", record.weight}};
}

ReorderableList<std::string> Words(std::initializer_list<const char*> words) {
    ReorderableList<std::string> list;
    for (const char* word : words)
        list.Add(word);
    return list;
}

TEST(ReorderableList, AddRemoveAndEnumerationKeepOrder) {
    ReorderableList<std::string> list = Words({"b", "a", "b", "c"});
    // Only the first match goes: b, a, b, c becomes a, b, c. A word that is not there returns
    // false and changes nothing.
    EXPECT_TRUE(list.Remove("b"));
    EXPECT_FALSE(list.Remove("z"));
    EXPECT_EQ(list.Count(), 3);
    std::vector<std::string> walked;
    for (const std::string& word : list)
        walked.push_back(word);
    EXPECT_EQ(walked, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ReorderableList, IndexerReadsAndWritesInsideTheBounds) {
    ReorderableList<std::string> list = Words({"a", "b"});
    list[1] = "x";
    EXPECT_EQ(list.List, (std::vector<std::string>{"a", "x"}));
    const auto& view = list;
    EXPECT_EQ(view[0], "a");
}

TEST(ReorderableList, IndexOutsideTheBoundsLogsAndReadsADefault) {
    // With three elements, 3 is the first index past the end. The int limits catch a bounds check
    // whose arithmetic overflows.
    const int keys[] = {-1, 3, 4, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    for (const int key : keys) {
        ReorderableList<std::string> list = Words({"a", "b", "c"});
        engine::LogCapture capture;
        // A write through a bad index must land outside the list's own data, and the next bad read
        // must not see it either.
        list[key] = "written through a bad index";
        EXPECT_EQ(list[key], "");
        const auto& view = list;
        EXPECT_EQ(view[key], "");
        EXPECT_EQ(list.List, (std::vector<std::string>{"a", "b", "c"})) << key;
        // The write, the read and the const read each log once, which makes three.
        EXPECT_EQ(
            capture.Count(engine::LogLevel::Error, "Index " + std::to_string(key) +
                                                       " is out of range of a list of 3 elements."),
            3u);
    }

    ReorderableList<int> empty;
    engine::LogCapture capture;
    EXPECT_EQ(empty[0], 0);
    EXPECT_TRUE(
        capture.Has(engine::LogLevel::Error, "Index 0 is out of range of a list of 0 elements."));
}

// Editor code deletes concrete lists through the base.
static_assert(std::has_virtual_destructor_v<BaseReorderableList>);

TEST(ReorderableList, ReadsAJsonArrayOfRecords) {
    const auto json =
        nlohmann::json::parse(R"([{"name": "easy", "weight": 3}, {"name": "hard", "weight": 1}])");
    const auto list = json.get<ReorderableList<Record>>();
    EXPECT_EQ(list.List, (std::vector<Record>{{"easy", 3}, {"hard", 1}}));
    EXPECT_EQ(nlohmann::json(list), json);
}

TEST(ReorderableList, BadJsonLogsAndKeepsPositions) {
    engine::LogCapture capture;
    ReorderableList<Record> list;
    // An old record is put in first to show that a failed read empties the list instead of leaving
    // earlier contents behind.
    list.Add({"stale", 9});
    nlohmann::json::parse(R"({"name": "not a list"})").get_to(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error,
                            "A list in the data must be a JSON array (found: object); the list "
                            "is left empty."));

    capture.Clear();
    nlohmann::json::parse(
        R"([{"name": "a", "weight": 1}, {"name": 5}, {"name": "c", "weight": 3}])")
        .get_to(list);
    // The second record fails because 5 is not a string. It becomes a default record in its place,
    // so c stays at index 2 and anything that refers to positions still fits.
    EXPECT_EQ(list.List, (std::vector<Record>{{"a", 1}, {}, {"c", 3}}));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);

    capture.Clear();
    const auto numbers = nlohmann::json::parse("[1, \"two\", 3]").get<ReorderableList<int>>();
    EXPECT_EQ(numbers.List, (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace ZelvoGames
