// The device's key-value settings store: 32-bit ints, 32-bit floats and strings under string keys.
//
// What must stay true:
// - A read returns the caller's default when the key is absent or holds a value of another kind
//   (a string read of an int key gives the default). A write replaces both the value and its kind.
// - A write is saved before it returns. The SQLite back end commits each write on its own in WAL
//   mode, so killing the app at any moment loses nothing already written and never leaves a
//   half-written file. (synchronous=NORMAL: an operating-system crash or power cut may lose the
//   last writes, never the file.)
// - Reads come from memory (a store loads every value when it opens) and neither touch the disk
//   nor allocate; only GetString copies its text.
// - Failure never stops the game: a file that cannot be opened gives a store in memory, a write
//   that cannot be saved stays in memory and is retried on the next write or Flush. A file found
//   damaged, at open or at a later write, is moved aside to `path` + ".damaged", never written
//   over; the new file starts empty at open and with every value in memory at a write. Each
//   trouble writes one log line.
//
// Game code uses the static Settings. The app opens the device's file into it at start; tests
// install a fresh store with ScopedSettings. Main thread only. Only SqliteSettings.cpp includes
// SQLite.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The alternatives are in SettingKind order.
using SettingValue = std::variant<int, float, std::string>;
enum class SettingKind : std::uint8_t { Int, Float, String };
using SettingMap = std::map<std::string, SettingValue, std::less<>>;

// Where a store's values persist. A call that returns true has made the change durable; one that
// returns false has changed nothing that a later call cannot repair, and says why in LastError.
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    [[nodiscard]] virtual bool Put(std::string_view key, const SettingValue& value) = 0;
    [[nodiscard]] virtual bool Erase(std::string_view key) = 0;
    [[nodiscard]] virtual bool EraseAll() = 0;
    [[nodiscard]] virtual std::string LastError() const = 0;

    // What a back end made of a failed call whose cause may be a damaged file.
    enum class Recovery {
        NotDamaged,  // the file is sound; the call may succeed later
        Recovered,   // the damaged file was moved aside; a new one holds `values`
        Lost,        // the file is damaged and could not be replaced; nothing reaches a file now
    };
    // Called after a failed Put, Erase or EraseAll with every value the store holds. A file found
    // damaged only now (a page the opening load never read, or damage done while the game ran) is
    // moved aside like one found at open, never written over. Back ends without a file keep the
    // default.
    [[nodiscard]] virtual Recovery RecoverFromDamage(const SettingMap& values) {
        (void)values;
        return Recovery::NotDamaged;
    }
};

class SettingsStore {
public:
    // A store in memory only: it forgets everything when it is destroyed.
    SettingsStore() = default;
    // A store over `backend`, starting from the values the back end holds.
    SettingsStore(std::unique_ptr<SettingsBackend> backend, SettingMap values, std::string path);
    // Opens the SQLite file at `path`, creating it and its folders when missing. A damaged file is
    // moved aside to `path` + ".damaged" and replaced by an empty one. When the file cannot be
    // opened at all the store keeps its values in memory only; both cases log an error line.
    [[nodiscard]] static SettingsStore Open(const std::string& path);

    SettingsStore(SettingsStore&&) noexcept = default;
    SettingsStore& operator=(SettingsStore&&) noexcept = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore() = default;

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const noexcept;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const noexcept;
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue = {}) const;
    [[nodiscard]] bool HasKey(std::string_view key) const noexcept;

    // Writing the value a key already holds saves nothing.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Tries again to save the writes that failed; true when nothing is left unsaved.
    bool Flush();
    [[nodiscard]] std::size_t UnsavedCount() const noexcept { return unsaved_.size(); }
    // Whether writes reach a file (false for a memory store and after a failed Open).
    [[nodiscard]] bool persistent() const noexcept { return backend_ != nullptr; }
    [[nodiscard]] const std::string& path() const noexcept { return path_; }

private:
    template <class T>
    void Write(std::string_view key, const T& value);
    void Save(std::string_view key);
    [[nodiscard]] bool SaveOne(std::string_view key);
    void RetryUnsaved();
    void NoteFailure(std::string_view what);
    [[nodiscard]] bool RecoveredFromDamage();

    SettingMap values_;
    // Keys whose value in memory differs from the file's because a save failed.
    std::set<std::string, std::less<>> unsaved_;
    std::unique_ptr<SettingsBackend> backend_;
    std::string path_;
};

// The store game code reads and writes. Until the app opens a file it is an empty memory store.
class Settings {
public:
    Settings() = delete;

    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0) noexcept {
        return Current().GetInt(key, defaultValue);
    }
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f) noexcept {
        return Current().GetFloat(key, defaultValue);
    }
    [[nodiscard]] static std::string GetString(std::string_view key,
                                               std::string_view defaultValue = {}) {
        return Current().GetString(key, defaultValue);
    }
    [[nodiscard]] static bool HasKey(std::string_view key) noexcept {
        return Current().HasKey(key);
    }
    static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Current().SetString(key, value);
    }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static bool Flush() { return Current().Flush(); }

    [[nodiscard]] static SettingsStore& Current() noexcept;
    // Makes `store` the current one and hands back the one it replaces.
    static SettingsStore Install(SettingsStore store) noexcept;
    // Opens the file at `path` as the current store; true when it persists (see
    // SettingsStore::Open for what happens otherwise).
    static bool Open(const std::string& path);
    // Retries unsaved writes, closes the file and leaves an empty memory store. A write that
    // still cannot be saved is lost, with an error line.
    static void Close();
    // The store file in the user's data folder (SDL's preference path: ~/.local/share/... on
    // Linux, the app's internal storage on Android; in a browser the folder kept in IndexedDB,
    // engine/platform/PersistentFolder.h); empty, with a warning, when there is none.
    [[nodiscard]] static std::string DefaultPath();
};

// Installs a store as Settings::Current() while it lives and puts the previous one back after.
class ScopedSettings {
public:
    // A fresh, empty memory store.
    ScopedSettings();
    // The file at `path`, opened with SettingsStore::Open.
    explicit ScopedSettings(const std::string& path);
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

    [[nodiscard]] SettingsStore& store() noexcept { return Settings::Current(); }

private:
    SettingsStore previous_;
};

}  // namespace engine
