// The settings store: typed reads with defaults, write-through to SQLite, what survives a kill,
// and how damaged files, foreign files, bad rows and failed writes are survived.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/debug/Log.h"
#include "engine/platform/Settings.h"
#include "tests/support/AllocationCounter.h"

using engine::LogLevel;
using engine::Settings;
using engine::SettingsStore;

namespace {

namespace fs = std::filesystem;

// A folder of its own per test, removed afterwards.
class SettingsFileTest : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs apart. The folder is removed first as well,
    // since an earlier process with the same id may have died before its destructor ran.
    SettingsFileTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() /
                 ("ringleap-settings-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "settings.db").string();
    }
    ~SettingsFileTest() override { fs::remove_all(folder); }

    // Runs SQL on the file through a connection of its own, as another program would.
    void RawSql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error != nullptr ? error : "");
        // The message was allocated by SQLite and goes back through its own free, which does
        // nothing for null.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    engine::LogCapture log;
    fs::path folder;
    std::string path;
};

// Floats read from the file are compared by bits because NaN is not equal to itself and -0 is
// equal to 0; == would fail the first and miss a lost sign in the second.
[[nodiscard]] std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

TEST(SettingsStoreTest, AReadOfAnotherKindOrAnAbsentKeyGivesTheDefault) {
    SettingsStore store;
    store.SetInt("int", 7);
    store.SetFloat("float", 2.5f);
    store.SetString("text", "hello");

    EXPECT_EQ(store.GetInt("int", -1), 7);
    EXPECT_EQ(store.GetFloat("float", -1.0f), 2.5f);
    EXPECT_EQ(store.GetString("text", "none"), "hello");
    // Reads do not convert: 2.5 read as an int gives the default, not 2.
    for (const char* key : {"float", "text", "absent"})
        EXPECT_EQ(store.GetInt(key, -1), -1) << key;
    for (const char* key : {"int", "text", "absent"})
        EXPECT_EQ(store.GetFloat(key, -1.0f), -1.0f) << key;
    for (const char* key : {"int", "float", "absent"})
        EXPECT_EQ(store.GetString(key, "none"), "none") << key;

    // The balance of older data: an int key read as text gives the default "0".
    store.SetInt("Balance", 250);
    EXPECT_EQ(store.GetString("Balance", "0"), "0");
    EXPECT_EQ(store.GetInt("Balance", 0), 250);
    // A write of another kind replaces the kind too.
    store.SetString("Balance", "250.5");
    EXPECT_EQ(store.GetInt("Balance", 0), 0);
    EXPECT_EQ(store.GetString("Balance"), "250.5");

    store.DeleteKey("int");
    EXPECT_FALSE(store.HasKey("int"));
    EXPECT_TRUE(store.HasKey("float"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("float"));
    EXPECT_FALSE(store.persistent());
}

TEST(SettingsStoreTest, ScopedSettingsIsolatesAndRestoresTheCurrentStore) {
    // Settings is one current store reached through static calls. Each scope puts in a store of
    // its own and brings back the previous one when it ends, so scopes must end in reverse order,
    // as nested blocks do.
    engine::ScopedSettings outer;
    Settings::SetInt("Count", 3);
    {
        engine::ScopedSettings inner;
        EXPECT_FALSE(Settings::HasKey("Count"));
        Settings::SetInt("Count", 9);
    }
    EXPECT_EQ(Settings::GetInt("Count"), 3);
}

TEST_F(SettingsFileTest, EveryKindRoundTripsExactlyThroughTheFile) {
    const std::string withNul("a\0b", 3);
    // The limits catch a value narrowed on its way to the file; the empty key and the key with a
    // nul inside catch keys handled as C strings.
    const std::vector<std::pair<std::string, int>> ints = {{"min", std::numeric_limits<int>::min()},
                                                           {"max", std::numeric_limits<int>::max()},
                                                           {"", 5},
                                                           {withNul, 6}};
    // Values that a detour through decimal text could change: a signed zero, NaN, infinity, the
    // smallest denormal, and 1/3, which uses the full precision.
    const std::vector<std::pair<std::string, float>> floats = {
        {"negativeZero", -0.0f},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"infinity", -std::numeric_limits<float>::infinity()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"third", 1.0f / 3.0f}};
    // The quotes and semicolon would upset an SQL statement put together from the text itself.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""}, {"chinese", "游戏胜利！"}, {"nul", withNul}, {"quote", "it's \"x\"; --"}};
    {
        // The inner scope closes this store, so the reads below come from the file and not from
        // memory.
        SettingsStore store = SettingsStore::Open(path);
        ASSERT_TRUE(store.persistent());
        for (const auto& [key, value] : ints)
            store.SetInt(key, value);
        for (const auto& [key, value] : floats)
            store.SetFloat(key, value);
        for (const auto& [key, value] : texts)
            store.SetString(key, value);
        store.SetInt("deleted", 1);
        store.DeleteKey("deleted");
    }
    SettingsStore store = SettingsStore::Open(path);
    for (const auto& [key, value] : ints)
        EXPECT_EQ(store.GetInt(key, 0), value) << key;
    for (const auto& [key, value] : floats)
        EXPECT_EQ(Bits(store.GetFloat(key, 0.0f)), Bits(value)) << key;
    for (const auto& [key, value] : texts)
        EXPECT_EQ(store.GetString(key, "?"), value) << key;
    EXPECT_FALSE(store.HasKey("deleted"));
    EXPECT_TRUE(log.Lines().empty());

    store.DeleteAll();
    // The first store is still open here: a second connection sees the deletion, so it was written
    // at once.
    EXPECT_FALSE(SettingsStore::Open(path).HasKey("max"));
}

// Every write is on file when it returns: a child process writes and reports each write, and is
// killed at an arbitrary moment; the file then opens cleanly and holds at least what was reported.
TEST_F(SettingsFileTest, AKilledWriterLosesNoReportedWrite) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        // Opened after the fork, because an SQLite connection must not be carried into a child
        // process.
        SettingsStore store = SettingsStore::Open(path);
        // The child leaves this loop only through _exit or the kill. Returning would run the rest
        // of the test program a second time.
        for (int i = 1;; ++i) {
            store.SetInt("count", i);
            store.SetString("text", std::to_string(i));
            if (::write(report[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(report[1]);
    int reported = 0;
    // Waiting for 300 reports makes sure the kill hits a writer at work; reported ends as 300. The
    // child may have gone further, and reports still in the pipe are not read.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(::read(report[0], &reported, sizeof reported), sizeof reported);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(report[0]);

    SettingsStore store = SettingsStore::Open(path);
    const int count = store.GetInt("count", 0);
    EXPECT_GE(count, reported);
    const std::string text = store.GetString("text");
    // count is written before text, so a kill between the two leaves text one behind, such as
    // count 301 with text "300".
    EXPECT_TRUE(text == std::to_string(count) || text == std::to_string(count - 1)) << text;
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsFileTest, ADamagedFileIsMovedAsideAndAFreshStoreTakesItsPlace) {
    const std::string garbage(4096, 'x');
    std::ofstream(path, std::ios::binary) << garbage;

    {
        SettingsStore store = SettingsStore::Open(path);
        EXPECT_TRUE(
            log.Has(LogLevel::Error, "Settings store \"" + path +
                                         "\" is damaged (file is not a database); moved it to \"" +
                                         path + ".damaged\" and started an empty store."));
        ASSERT_TRUE(store.persistent());
        store.SetInt("Level", 4);
    }
    EXPECT_EQ(SettingsStore::Open(path).GetInt("Level"), 4);
    std::ifstream aside(path + ".damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), garbage);
}

// The file as bytes, and one of its pages overwritten in place as a failing disk would.
std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// SQLite numbers pages from 1; the header gives their size (big-endian, at byte 16).
std::size_t PageSize(const std::string& bytes) {
    // The casts to unsigned char stop a byte of 0x80 or more from being sign-extended. Bytes 0x10
    // 0x00 give 4096.
    return (static_cast<std::size_t>(static_cast<unsigned char>(bytes[16])) << 8) |
           static_cast<unsigned char>(bytes[17]);
}

void OverwritePage(const std::string& path, std::uint32_t page) {
    const std::size_t size = PageSize(FileBytes(path));
    // Opened for reading as well as writing, since writing alone would cut the file to nothing.
    // With 4096-byte pages, page 2 starts at offset (2 - 1) * 4096.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>((page - 1) * size));
    const std::string garbage(size, '\xA5');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

// Rows of about 100 bytes each: enough of them fill several pages.
void FillRows(SettingsStore& store, int first, int count) {
    // Adding 1000 gives keys of equal length, so they sort as text in the order of their numbers.
    // Neighbouring rows share pages, and deleting a long run of them frees whole pages.
    for (int i = first; i < first + count; ++i)
        store.SetString("key" + std::to_string(1000 + i), std::string(100, 'a' + i % 26));
}

// "Not a database" is a wrecked header; a wrecked page inside is "malformed". Both are damage.
TEST_F(SettingsFileTest, AFileWithAWreckedPageIsMovedAsideAtOpen) {
    {
        SettingsStore store = SettingsStore::Open(path);
        FillRows(store, 0, 300);
    }
    const std::string sound = FileBytes(path);
    ASSERT_GE(sound.size(), 5 * PageSize(sound)) << "the rows span several pages";
    // Page 1 holds the header, so wrecking page 2 leaves a file that still passes for a database
    // and fails only when the table is read.
    OverwritePage(path, 2);  // the table's root
    const std::string wrecked = FileBytes(path);
    {
        SettingsStore store = SettingsStore::Open(path);
        EXPECT_TRUE(log.Has(LogLevel::Error,
                            "Settings store \"" + path +
                                "\" is damaged (database disk image is malformed); moved it to \"" +
                                path + ".damaged\" and started an empty store."));
        ASSERT_TRUE(store.persistent());
        EXPECT_FALSE(store.HasKey("key1000"));
        store.SetInt("Level", 4);
    }
    EXPECT_EQ(SettingsStore::Open(path).GetInt("Level"), 4);
    EXPECT_EQ(FileBytes(path + ".damaged"), wrecked);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// Damage the opening load never reads: a page on the free list, which SQLite takes only when a
// write needs room. The write that finds it moves the file aside and saves what memory holds.
TEST_F(SettingsFileTest, AWreckedPageFoundByALaterWriteIsMovedAsideAndMemoryIsSavedAnew) {
    {
        SettingsStore store = SettingsStore::Open(path);
        // Of 300 rows, key1200 to key1299 stay. The scope closes the store, so the file is
        // complete before its bytes are read.
        FillRows(store, 0, 300);
        for (int i = 0; i < 200; ++i)
            store.DeleteKey("key" + std::to_string(1000 + i));
    }
    const std::string bytes = FileBytes(path);
    // The first free-list page, big-endian at byte 32 of the header.
    std::uint32_t freePage = 0;
    // Each step shifts the value up a byte and adds the next: bytes 0, 0, 0, 5 give page 5.
    for (int i = 32; i < 36; ++i)
        freePage = freePage << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    ASSERT_NE(freePage, 0u) << "the deletions freed pages";
    OverwritePage(path, freePage);
    const std::string wrecked = FileBytes(path);

    SettingsStore store = SettingsStore::Open(path);
    EXPECT_TRUE(log.Lines().empty()) << "the load reads no free page";
    ASSERT_EQ(store.GetString("key1299"), std::string(100, 'a' + 299 % 26));
    // With 4096-byte pages the 20000 bytes take at least five, more than the row's own page can
    // hold, so SQLite turns to the free list.
    store.SetString("big", std::string(20000, 'b'));  // needs pages from the free list
    // The 100 remaining rows and "big" make 101: the value that ran into the damage is saved too.
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Settings store \"" + path +
                            "\" is damaged (database disk image is malformed); moved it to \"" +
                            path +
                            ".damaged\" and saved the 101 values in memory to a new store."));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.UnsavedCount(), 0u);
    store.SetInt("after", 1);

    const SettingsStore reopened = SettingsStore::Open(path);
    EXPECT_EQ(reopened.GetString("big").size(), 20000u);
    EXPECT_EQ(reopened.GetString("key1299"), std::string(100, 'a' + 299 % 26));
    EXPECT_EQ(reopened.GetInt("after"), 1);
    // Deleted rows do not come back, since the new file is filled from memory and not from the
    // damaged one.
    EXPECT_FALSE(reopened.HasKey("key1000"));
    EXPECT_EQ(FileBytes(path + ".damaged"), wrecked);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(SettingsFileTest, AFileThatCannotBeOpenedLeavesAStoreInMemory) {
    // A path that goes through a plain file cannot be opened whoever runs the test; missing
    // permissions would not ensure that, as root ignores them.
    std::ofstream(folder / "plain-file") << "not a folder";
    const std::string blocked = (folder / "plain-file" / "settings.db").string();
    {
        engine::ScopedSettings scope(blocked);
        EXPECT_TRUE(log.Has(LogLevel::Error,
                            "Settings store \"" + blocked +
                                "\" could not be opened (unable to open database file); settings "
                                "are kept in memory only."));
        EXPECT_FALSE(scope.store().persistent());
        Settings::SetInt("HighScoreKey", 12);
        EXPECT_EQ(Settings::GetInt("HighScoreKey"), 12);
    }

    // A database of another program, with its own "settings" table, is left as it was.
    RawSql("CREATE TABLE settings (name TEXT, data BLOB); INSERT INTO settings VALUES ('a', 'b');");
    log.Clear();
    SettingsStore store = SettingsStore::Open(path);
    // The foreign table has no key column, so the store's query fails. That is not damage, so the
    // file must not be moved aside.
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(log.Has(LogLevel::Error, "Settings store \"" + path +
                                             "\" could not be opened (no such column: key); "
                                             "settings are kept in memory only."));
    EXPECT_FALSE(fs::exists(path + ".damaged"));
}

TEST_F(SettingsFileTest, RowsThatDoNotFitTheirKindAreSkippedOneLineEach) {
    // The temporary store creates the table and one good row, then closes at the end of the
    // statement, before RawSql opens the file.
    SettingsStore(SettingsStore::Open(path)).SetInt("good", 1);
    // Columns are key, kind and value, with kind 0 an int, 1 a float and 2 a string. 4294967296 is
    // 2 to the 32nd and fits no 32-bit int. The last two rows are unusual but valid, as the checks
    // below show.
    RawSql(
        "INSERT INTO settings VALUES ('wide', 0, 4294967296), ('textInt', 0, 'x'),"
        " ('blobText', 2, x'00'), ('textFloat', 1, 'y'), ('odd', 7, 1), ('kindless', 'a', 1),"
        " ('huge', 1, 1e300), ('whole', 1, 3);");
    SettingsStore store = SettingsStore::Open(path);

    const auto skipped = [&](const std::string& key, const std::string& problem) {
        return log.Has(LogLevel::Warning, "Settings store \"" + path +
                                              "\" skipped the value of \"" + key +
                                              "\": " + problem + ".");
    };
    EXPECT_TRUE(skipped("wide", "an int out of the 32-bit range"));
    EXPECT_TRUE(skipped("textInt", "an int that is not an integer"));
    EXPECT_TRUE(skipped("blobText", "a string that is not text"));
    EXPECT_TRUE(skipped("textFloat", "a float that is not a number"));
    EXPECT_TRUE(skipped("odd", "its kind is unknown"));
    EXPECT_TRUE(skipped("kindless", "its kind is not a number"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 6u);
    EXPECT_EQ(store.GetInt("good"), 1);
    // 1e300 is past the largest float and becomes infinity; the integer 3 in a float row reads as
    // 3.0.
    EXPECT_EQ(store.GetFloat("huge"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetFloat("whole"), 3.0f);
    EXPECT_FALSE(store.HasKey("wide"));

    // Writing a skipped key replaces its row.
    store.SetInt("wide", 2);
    EXPECT_EQ(SettingsStore::Open(path).GetInt("wide"), 2);
}

// Another process holds the write lock: writes stay in memory, one error line is written, and
// the first write after the lock is gone saves everything, deletions included.
TEST_F(SettingsFileTest, WritesBlockedByALockAreSavedOnceItIsReleased) {
    engine::ScopedSettings scope(path);
    Settings::SetInt("Level", 1);
    Settings::SetInt("Deaths", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock without changing anything; other connections cannot write until
    // the COMMIT.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    Settings::SetInt("Level", 2);
    Settings::SetString("Balance", "10");
    Settings::DeleteKey("Deaths");
    EXPECT_FALSE(Settings::Flush());
    // Level, Balance and the deleted Deaths are waiting: a deletion counts as an unsaved change
    // too.
    EXPECT_EQ(scope.store().UnsavedCount(), 3u);
    EXPECT_EQ(Settings::GetInt("Level"), 2);
    // Three writes and a flush have failed, yet only the first failure is reported; the next line
    // comes when saving works again.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Settings store \"" + path +
                                             "\" could not save \"Level\" (database is "
                                             "locked); the change is kept in memory and saved "
                                             "again on the next write."));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Unchanged, yet saved: the file still holds the old value.
    Settings::SetInt("Level", 2);
    EXPECT_EQ(scope.store().UnsavedCount(), 0u);
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "Settings store \"" + path + "\" saves again: every value is on file."));
    SettingsStore reopened = SettingsStore::Open(path);
    EXPECT_EQ(reopened.GetInt("Level"), 2);
    EXPECT_EQ(reopened.GetString("Balance"), "10");
    EXPECT_FALSE(reopened.HasKey("Deaths"));
}

// Counts what reaches the back end; fails while `failing` is set.
class CountingBackend final : public engine::SettingsBackend {
public:
    int puts = 0;
    // Erase and EraseAll share this counter.
    int erases = 0;
    bool failing = false;

    bool Put(std::string_view, const engine::SettingValue&) override { return Call(puts); }
    bool Erase(std::string_view) override { return Call(erases); }
    bool EraseAll() override { return Call(erases); }
    std::string LastError() const override { return "disk full"; }

private:
    bool Call(int& counter) {
        // A failed call is not counted, so the counts stand for changes that were saved.
        if (failing) return false;
        ++counter;
        return true;
    }
};

TEST(SettingsStoreTest, OnlyChangesReachTheFile) {
    auto owned = std::make_unique<CountingBackend>();
    // The store takes over the back end, so a reference is kept to read the counts; it holds for
    // as long as the store lives.
    CountingBackend& backend = *owned;
    SettingsStore store(std::move(owned), {}, "test.db");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Step {
        const char* what;
        std::function<void()> write;
        int puts;  // saves it should cost
    };
    // The steps run in order on one store, each judged against what the earlier ones left. -0 over
    // 0 is a change and NaN over the same NaN is none, so comparing the floats with == would get
    // both wrong.
    const Step steps[] = {
        {"new int", [&] { store.SetInt("a", 1); }, 1},
        {"same int", [&] { store.SetInt("a", 1); }, 0},
        {"new float", [&] { store.SetFloat("f", 0.0f); }, 1},
        {"same float", [&] { store.SetFloat("f", 0.0f); }, 0},
        {"-0 over 0", [&] { store.SetFloat("f", -0.0f); }, 1},
        {"new NaN", [&] { store.SetFloat("n", nan); }, 1},
        {"same NaN", [&] { store.SetFloat("n", nan); }, 0},
        {"new text", [&] { store.SetString("s", "x"); }, 1},
        {"same text", [&] { store.SetString("s", "x"); }, 0},
        {"another kind", [&] { store.SetInt("s", 0); }, 1},
    };
    for (const Step& step : steps) {
        const int before = backend.puts;
        step.write();
        EXPECT_EQ(backend.puts - before, step.puts) << step.what;
    }

    // Three deletions cost one erase: a key that is absent, or already deleted, has nothing to
    // take off the file.
    store.DeleteKey("absent");
    store.DeleteKey("a");
    store.DeleteKey("a");
    EXPECT_EQ(backend.erases, 1);
}

TEST(SettingsStoreTest, DeleteAllThatFailsIsRetriedKeyByKey) {
    auto owned = std::make_unique<CountingBackend>();
    CountingBackend& backend = *owned;
    // These values count as already on file, so a failed DeleteAll leaves a and b to be erased.
    engine::SettingMap values{{"a", 1}, {"b", 2.0f}};
    SettingsStore store(std::move(owned), std::move(values), "test.db");
    engine::LogCapture log;

    backend.failing = true;
    store.DeleteAll();
    store.SetInt("c", 3);
    // Two pending erases, for a and b, and one pending save, for c, make 3.
    EXPECT_EQ(store.UnsavedCount(), 3u);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Settings store \"test.db\" could not erase every value (disk full); the "
                        "change is kept in memory and saved again on the next write."));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    backend.failing = false;
    EXPECT_TRUE(store.Flush());
    // Two erases, for a and b, show that the retry went by key; a repeated EraseAll would have
    // counted once.
    EXPECT_EQ(backend.erases, 2);
    EXPECT_EQ(backend.puts, 1);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("c"), 3);
}

TEST_F(SettingsFileTest, ReadsAndRewritesOfKnownKeysAllocateNothing) {
    SettingsStore store = SettingsStore::Open(path);
    // The first writes may allocate, so they come before the counter. The longest text goes first,
    // 42 characters against 36 and 32, so later ones fit in the room it got.
    store.SetInt("Count", 0);
    store.SetFloat("Best", 0.0f);
    store.SetString("Balance", "a text longer than the small-string buffer");

    testing_support::AllocationCounter counter;
    int sum = 0;
    for (int i = 1; i <= 100; ++i) {
        store.SetInt("Count", i);
        store.SetFloat("Best", static_cast<float>(i));
        // Two texts in turn make each round a real change; both are too long for the small-string
        // buffer.
        store.SetString("Balance", i % 2 == 0 ? "an even text, longer than the buffer"
                                              : "an odd text, also longer than it");
        sum += store.GetInt("Count") + static_cast<int>(store.GetFloat("Best"));
        sum += store.HasKey("absent") ? 1 : 0;
    }
    EXPECT_EQ(counter.Count(), 0u);
    // 1 to 100 add up to 5050, once for the int and once for the float; the absent key adds
    // nothing.
    EXPECT_EQ(sum, 2 * 5050);
}

}  // namespace
