// The store's memory side: typed reads, write-through with retry, the current store.
//
// The map is the truth for reads. A write changes the map first and then asks the back end to
// save it. A key whose save failed goes into unsaved_ and is saved again (its value in the map at
// that time, or its erasure) after the next write that succeeds, or on Flush. Only the first
// failure of a run of failures is logged, so a full disk writes one line, not one per frame.
#include "engine/platform/Settings.h"

#include <cstdint>
#include <string>
#include <utility>

#include "engine/debug/Log.h"
#include "engine/util/BitCast.h"

namespace engine {

namespace {

// Bitwise for floats: -0 differs from 0 and a NaN equals itself, so "unchanged" never hides a
// change and never repeats a save of the same NaN.
[[nodiscard]] bool Holds(const SettingValue& stored, int value) noexcept {
    const int* held = std::get_if<int>(&stored);
    return held != nullptr && *held == value;
}
[[nodiscard]] bool Holds(const SettingValue& stored, float value) noexcept {
    const float* held = std::get_if<float>(&stored);
    return held != nullptr &&
           std::bit_cast<std::uint32_t>(*held) == std::bit_cast<std::uint32_t>(value);
}
[[nodiscard]] bool Holds(const SettingValue& stored, std::string_view value) noexcept {
    const std::string* held = std::get_if<std::string>(&stored);
    return held != nullptr && *held == value;
}

void Assign(SettingValue& stored, int value) noexcept {
    stored = value;
}
void Assign(SettingValue& stored, float value) noexcept {
    stored = value;
}
// Reuses the text's buffer when the key already held a string.
void Assign(SettingValue& stored, std::string_view value) {
    if (std::string* held = std::get_if<std::string>(&stored)) {
        held->assign(value);
    } else {
        stored.emplace<std::string>(value);
    }
}

[[nodiscard]] SettingValue MakeValue(int value) noexcept {
    return SettingValue(std::in_place_type<int>, value);
}
[[nodiscard]] SettingValue MakeValue(float value) noexcept {
    return SettingValue(std::in_place_type<float>, value);
}
[[nodiscard]] SettingValue MakeValue(std::string_view value) {
    return SettingValue(std::in_place_type<std::string>, value);
}

SettingsStore& CurrentStore() noexcept {
    static SettingsStore store;
    return store;
}

}  // namespace

SettingsStore::SettingsStore(std::unique_ptr<SettingsBackend> backend, SettingMap values,
                             std::string path)
    : values_(std::move(values)), backend_(std::move(backend)), path_(std::move(path)) {}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const noexcept {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const noexcept {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    const std::string* value =
        it != values_.end() ? std::get_if<std::string>(&it->second) : nullptr;
    return value != nullptr ? *value : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const noexcept {
    return values_.find(key) != values_.end();
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Write(key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, value);
}

template <class T>
void SettingsStore::Write(std::string_view key, const T& value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // An unsaved key is saved again even when unchanged: the file still holds the old value.
        if (Holds(it->second, value) && !unsaved_.contains(key)) return;
        Assign(it->second, value);
    } else {
        it = values_.emplace(std::string(key), MakeValue(value)).first;
    }
    Save(it->first);
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end() && !unsaved_.contains(key)) return;
    // Saved under its own copy of the name: the map's copy goes with the erase.
    std::string name(key);
    if (it != values_.end()) values_.erase(it);
    Save(name);
}

void SettingsStore::DeleteAll() {
    if (backend_ != nullptr && !backend_->EraseAll()) {
        // Memory is empty either way; a damaged file is replaced by an empty one.
        const SettingMap erased = std::exchange(values_, {});
        if (RecoveredFromDamage()) return;
        const bool firstFailure = unsaved_.empty();
        for (const auto& [key, value] : erased)
            unsaved_.insert(key);
        if (firstFailure) NoteFailure("erase every value");
        return;
    }
    unsaved_.clear();
    values_.clear();
}

bool SettingsStore::Flush() {
    if (backend_ != nullptr && !unsaved_.empty()) RetryUnsaved();
    return unsaved_.empty();
}

void SettingsStore::Save(std::string_view key) {
    if (backend_ == nullptr) return;
    if (!SaveOne(key)) {
        if (RecoveredFromDamage()) return;
        const bool firstFailure = unsaved_.empty();
        if (!unsaved_.contains(key)) unsaved_.emplace(key);
        if (firstFailure) NoteFailure("save \"" + std::string(key) + "\"");
        return;
    }
    if (unsaved_.empty()) return;
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    RetryUnsaved();
}

bool SettingsStore::SaveOne(std::string_view key) {
    auto it = values_.find(key);
    return it != values_.end() ? backend_->Put(key, it->second) : backend_->Erase(key);
}

// True when the failure was a damaged file and the back end has dealt with it: the new file holds
// every value in memory, or there is no file any more and the store runs in memory.
bool SettingsStore::RecoveredFromDamage() {
    switch (backend_->RecoverFromDamage(values_)) {
        case SettingsBackend::Recovery::NotDamaged:
            return false;
        case SettingsBackend::Recovery::Recovered:
            break;
        case SettingsBackend::Recovery::Lost:
            backend_.reset();
            break;
    }
    unsaved_.clear();
    return true;
}

// Called only while something is unsaved, so draining the set is a recovery worth a line.
void SettingsStore::RetryUnsaved() {
    while (!unsaved_.empty()) {
        if (!SaveOne(*unsaved_.begin())) return;
        unsaved_.erase(unsaved_.begin());
    }
    Debug::Log("Settings store \"" + path_ + "\" saves again: every value is on file.");
}

void SettingsStore::NoteFailure(std::string_view what) {
    Debug::LogError("Settings store \"" + path_ + "\" could not " + std::string(what) + " (" +
                    backend_->LastError() +
                    "); the change is kept in memory and saved again on the next write.");
}

SettingsStore& Settings::Current() noexcept {
    return CurrentStore();
}

SettingsStore Settings::Install(SettingsStore store) noexcept {
    SettingsStore previous = std::move(CurrentStore());
    CurrentStore() = std::move(store);
    return previous;
}

bool Settings::Open(const std::string& path) {
    Install(SettingsStore::Open(path));
    return Current().persistent();
}

void Settings::Close() {
    SettingsStore& store = Current();
    if (!store.Flush()) {
        Debug::LogError("Settings store \"" + store.path() + "\" closed with " +
                        std::to_string(store.UnsavedCount()) +
                        " value(s) that could not be saved.");
    }
    Install(SettingsStore());
}

ScopedSettings::ScopedSettings() : previous_(Settings::Install(SettingsStore())) {}

ScopedSettings::ScopedSettings(const std::string& path)
    : previous_(Settings::Install(SettingsStore::Open(path))) {}

ScopedSettings::~ScopedSettings() {
    Settings::Install(std::move(previous_));
}

}  // namespace engine
