// The settings store's file back end: one SQLite database in WAL mode, one row per key.
//
// Schema: settings(key TEXT PRIMARY KEY, kind INTEGER, value), kind being SettingKind's number.
// Ints are INTEGER, floats REAL (NULL for NaN, which SQLite cannot hold), strings TEXT. Every
// write is its own autocommit transaction, so it is on file when Put returns; WAL with
// synchronous=NORMAL makes that cost tens of microseconds instead of an fsync each.
//
// What must stay true: a damaged file is moved aside, never overwritten, so a player's progress can
// still be rescued by hand. Damage shows as "not a database" (a wrecked header) or "database disk
// image is malformed" (a wrecked page): at open the load reads every row, so damage to the table
// is found there; damage found by a later write (a free page the load never read, or a file hurt
// while the game ran) moves the file aside too and saves what memory holds to a new one. A file
// that is not ours (a settings table of another shape) is left
// alone and the store runs in memory. Rows that do not fit their kind are skipped with a warning
// and stay on file until that key is written again.
//
// This is the only file that includes SQLite; it also asks SDL for the user's data folder.
#include <SDL.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "engine/debug/Log.h"
#include "engine/platform/PersistentFolder.h"
#include "engine/platform/Settings.h"

namespace engine {

namespace {

static_assert(std::variant_size_v<SettingValue> == 3);
static_assert(
    std::is_same_v<
        std::variant_alternative_t<static_cast<std::size_t>(SettingKind::Int), SettingValue>, int>);
static_assert(
    std::is_same_v<
        std::variant_alternative_t<static_cast<std::size_t>(SettingKind::Float), SettingValue>,
        float>);
static_assert(
    std::is_same_v<
        std::variant_alternative_t<static_cast<std::size_t>(SettingKind::String), SettingValue>,
        std::string>);

// Another process holding the write lock (a second copy of the game on a desktop) gets this
// long before a write counts as failed and waits for a retry.
constexpr int kBusyTimeoutMs = 50;
constexpr const char* kDamagedSuffix = ".damaged";
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};
#ifdef __EMSCRIPTEN__
// A page is the file's one user and its files are in memory, copied whole to the browser's storage
// after each write (PersistentFolder.h): the rollback journal is gone again when a write returns,
// so there is one file to copy instead of a WAL beside it.
constexpr std::string_view kJournalMode = "delete";
#else
constexpr std::string_view kJournalMode = "wal";
#endif

constexpr const char* kSchemaSql =
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;";
constexpr const char* kLoadSql = "SELECT key, kind, value FROM settings;";
constexpr const char* kPutSql =
    "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3);";
constexpr const char* kEraseSql = "DELETE FROM settings WHERE key = ?1;";
constexpr const char* kEraseAllSql = "DELETE FROM settings;";

// SQLite binds a null pointer as NULL; an empty key or text must stay an empty text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                             static_cast<int>(text.size()), SQLITE_STATIC);
}

[[nodiscard]] bool IsDamage(int code) noexcept {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What went wrong while opening, with the SQLite code that decides between "damaged" and "cannot".
struct OpenError {
    int code = SQLITE_OK;
    std::string message;
};

class SqliteSettingsBackend final : public SettingsBackend {
public:
    SqliteSettingsBackend() = default;
    ~SqliteSettingsBackend() override { Close(); }
    SqliteSettingsBackend(const SqliteSettingsBackend&) = delete;
    SqliteSettingsBackend& operator=(const SqliteSettingsBackend&) = delete;

    // Opens and loads; on failure everything is closed again and the error says why.
    [[nodiscard]] OpenError Open(const std::string& path, SettingMap& values);

    [[nodiscard]] bool Put(std::string_view key, const SettingValue& value) override;
    [[nodiscard]] bool Erase(std::string_view key) override;
    [[nodiscard]] bool EraseAll() override;
    [[nodiscard]] std::string LastError() const override { return lastError_; }
    [[nodiscard]] Recovery RecoverFromDamage(const SettingMap& values) override;

private:
    [[nodiscard]] OpenError Fail(int code);
    [[nodiscard]] bool Run(sqlite3_stmt* statement);
    void Load(sqlite3_stmt* statement, const std::string& path, SettingMap& values, int& code);
    [[nodiscard]] bool PutAll(const SettingMap& values);
    void Close() noexcept;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    std::string lastError_;
    int lastCode_ = SQLITE_OK;
};

[[nodiscard]] bool MoveAside(const std::string& path);

OpenError SqliteSettingsBackend::Fail(int code) {
    OpenError error{code, db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code)};
    Close();
    return error;
}

OpenError SqliteSettingsBackend::Open(const std::string& path, SettingMap& values) {
    path_ = path;
    int code =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) return Fail(code);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // journal_mode answers with the mode it got; a file system without shared memory keeps the
    // rollback journal, which is as safe, only slower.
    sqlite3_stmt* statement = nullptr;
    const std::string pragma = "PRAGMA journal_mode=" + std::string(kJournalMode) + ";";
    code = sqlite3_prepare_v2(db_, pragma.c_str(), -1, &statement, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (mode == nullptr || std::string_view(mode) != kJournalMode) {
            Debug::LogWarning("Settings store \"" + path + "\" runs in journal mode " +
                              (mode != nullptr ? mode : "unknown") + " instead of " +
                              std::string(kJournalMode) + ".");
        }
        code = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_OK) return Fail(code);

    code = sqlite3_exec(db_, kSchemaSql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return Fail(code);

    code = sqlite3_prepare_v2(db_, kLoadSql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return Fail(code);
    Load(statement, path, values, code);
    sqlite3_finalize(statement);
    if (code != SQLITE_OK) {
        values.clear();
        return Fail(code);
    }

    for (auto [sql, target] : {std::pair{kPutSql, &put_}, std::pair{kEraseSql, &erase_},
                               std::pair{kEraseAllSql, &eraseAll_}}) {
        code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
        if (code != SQLITE_OK) return Fail(code);
    }
    PersistentFolder::Changed();  // a new file, or a schema just made
    return {};
}

void SqliteSettingsBackend::Load(sqlite3_stmt* statement, const std::string& path,
                                 SettingMap& values, int& code) {
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) {
            Debug::LogWarning("Settings store \"" + path +
                              "\" skipped a row whose key is not text.");
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        const sqlite3_int64 kind = sqlite3_column_int64(statement, 1);
        const int type = sqlite3_column_type(statement, 2);
        const char* problem = nullptr;
        if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER) {
            problem = "its kind is not a number";
        } else if (kind == static_cast<sqlite3_int64>(SettingKind::Int)) {
            const sqlite3_int64 number = sqlite3_column_int64(statement, 2);
            if (type != SQLITE_INTEGER) {
                problem = "an int that is not an integer";
            } else if (number < std::numeric_limits<int>::min() ||
                       number > std::numeric_limits<int>::max()) {
                problem = "an int out of the 32-bit range";
            } else {
                values.insert_or_assign(std::move(key), SettingValue(static_cast<int>(number)));
            }
        } else if (kind == static_cast<sqlite3_int64>(SettingKind::Float)) {
            if (type == SQLITE_NULL) {
                values.insert_or_assign(std::move(key),
                                        SettingValue(std::numeric_limits<float>::quiet_NaN()));
            } else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                // Beyond the float range a cast is undefined; such a number reads as infinity.
                const double number = sqlite3_column_double(statement, 2);
                constexpr double kMax = std::numeric_limits<float>::max();
                const float value = number > kMax    ? std::numeric_limits<float>::infinity()
                                    : number < -kMax ? -std::numeric_limits<float>::infinity()
                                                     : static_cast<float>(number);
                values.insert_or_assign(std::move(key), SettingValue(value));
            } else {
                problem = "a float that is not a number";
            }
        } else if (kind == static_cast<sqlite3_int64>(SettingKind::String)) {
            if (type == SQLITE_TEXT) {
                values.insert_or_assign(
                    std::move(key),
                    SettingValue(std::in_place_type<std::string>,
                                 reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)),
                                 static_cast<std::size_t>(sqlite3_column_bytes(statement, 2))));
            } else {
                problem = "a string that is not text";
            }
        } else {
            problem = "its kind is unknown";
        }
        if (problem != nullptr) {
            Debug::LogWarning("Settings store \"" + path + "\" skipped the value of \"" + key +
                              "\": " + problem + ".");
        }
    }
    if (code == SQLITE_DONE) code = SQLITE_OK;
}

bool SqliteSettingsBackend::Run(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    lastCode_ = code;
    if (code != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Inside PutAll's transaction nothing is on file until its COMMIT, which says so itself.
    if (code == SQLITE_DONE && sqlite3_get_autocommit(db_) != 0) PersistentFolder::Changed();
    return code == SQLITE_DONE;
}

bool SqliteSettingsBackend::Put(std::string_view key, const SettingValue& value) {
    BindText(put_, 1, key);
    sqlite3_bind_int(put_, 2, static_cast<int>(value.index()));
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(put_, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        if (std::isnan(*real)) {
            sqlite3_bind_null(put_, 3);
        } else {
            sqlite3_bind_double(put_, 3, static_cast<double>(*real));
        }
    } else {
        BindText(put_, 3, std::get<std::string>(value));
    }
    return Run(put_);
}

bool SqliteSettingsBackend::Erase(std::string_view key) {
    BindText(erase_, 1, key);
    return Run(erase_);
}

bool SqliteSettingsBackend::EraseAll() {
    return Run(eraseAll_);
}

SettingsBackend::Recovery SqliteSettingsBackend::RecoverFromDamage(const SettingMap& values) {
    if (db_ == nullptr || !IsDamage(lastCode_)) return Recovery::NotDamaged;
    const std::string why = lastError_;
    Close();
    SettingMap onFile;
    if (!MoveAside(path_) || Open(path_, onFile).code != SQLITE_OK || !PutAll(values)) {
        Close();
        Debug::LogError("Settings store \"" + path_ + "\" is damaged (" + why +
                        ") and could not be replaced; settings are kept in memory only.");
        return Recovery::Lost;
    }
    Debug::LogError("Settings store \"" + path_ + "\" is damaged (" + why + "); moved it to \"" +
                    path_ + kDamagedSuffix + "\" and saved the " + std::to_string(values.size()) +
                    " values in memory to a new store.");
    return Recovery::Recovered;
}

// One transaction, so the new file holds all of them or none.
bool SqliteSettingsBackend::PutAll(const SettingMap& values) {
    if (sqlite3_exec(db_, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    for (const auto& [key, value] : values) {
        if (!Put(key, value)) {
            sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    PersistentFolder::Changed();
    return true;
}

void SqliteSettingsBackend::Close() noexcept {
    for (sqlite3_stmt** statement : {&put_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    // The last connection's close checkpoints the WAL into the file and removes it.
    sqlite3_close(db_);
    db_ = nullptr;
}

// Moves the file and its WAL aside together: a WAL left beside a new, empty file could be
// replayed into it.
bool MoveAside(const std::string& path) {
    std::error_code error;
    std::filesystem::rename(path, path + kDamagedSuffix, error);
    if (error) return false;
    for (const char* suffix : kCompanionSuffixes) {
        std::filesystem::rename(path + suffix, path + kDamagedSuffix + suffix, error);
    }
    PersistentFolder::Changed();
    return true;
}

}  // namespace

SettingsStore SettingsStore::Open(const std::string& path) {
    if (path.empty()) {
        Debug::LogError("Settings store has no file name; settings are kept in memory only.");
        return SettingsStore();
    }
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);

    auto backend = std::make_unique<SqliteSettingsBackend>();
    SettingMap values;
    OpenError error = backend->Open(path, values);
    if (IsDamage(error.code)) {
        if (!MoveAside(path)) {
            Debug::LogError("Settings store \"" + path + "\" is damaged (" + error.message +
                            ") and could not be moved aside; settings are kept in memory only.");
            return SettingsStore();
        }
        Debug::LogError("Settings store \"" + path + "\" is damaged (" + error.message +
                        "); moved it to \"" + path + kDamagedSuffix +
                        "\" and started an empty store.");
        error = backend->Open(path, values);
    }
    if (error.code != SQLITE_OK) {
        Debug::LogError("Settings store \"" + path + "\" could not be opened (" + error.message +
                        "); settings are kept in memory only.");
        return SettingsStore();
    }
    return SettingsStore(std::move(backend), std::move(values), path);
}

std::string Settings::DefaultPath() {
    // In a browser: the folder kept in IndexedDB.
    if (const std::string_view kept = PersistentFolder::Path(); !kept.empty())
        return std::string(kept) + "/settings.db";
    // $XDG_DATA_HOME/ringleap/ on Linux; the app's own storage on Android.
    char* folder = SDL_GetPrefPath("", "ringleap");
    if (folder == nullptr) {
        Debug::LogWarning(std::string("Settings store has no user data folder (") + SDL_GetError() +
                          ").");
        return {};
    }
    std::string path = std::string(folder) + "settings.db";
    SDL_free(folder);
    return path;
}

}  // namespace engine
