// The ordered list wrapper that tuning records, difficulty curves, sounds, upgrades and skins keep
// their records in, readable from designer JSON as a plain array.
//
// What must stay true: the indexer follows the inner list's bounds. An index outside them logs one
// error line and yields the list's fallback element, freshly reset to T{}, instead of touching
// memory it does not own; a write through such an index lands in the fallback and is lost.
//
// Main thread only (the fallback is shared by all readers of one list). Depends on the debug log
// and nlohmann-json.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/debug/Log.h"

namespace ZelvoGames {

// Lets editor and loading code hold any concrete list without knowing its element type.
class BaseReorderableList {
public:
    BaseReorderableList() = default;
    BaseReorderableList(const BaseReorderableList&) = default;
    BaseReorderableList(BaseReorderableList&&) = default;
    BaseReorderableList& operator=(const BaseReorderableList&) = default;
    BaseReorderableList& operator=(BaseReorderableList&&) = default;
    virtual ~BaseReorderableList() = default;
};

template <class T>
class ReorderableList : public BaseReorderableList {
    static_assert(std::default_initializable<T>,
                  "ReorderableList needs a default-constructible element: an index out of range "
                  "reads a default element.");

public:
    std::vector<T> List;

    void Add(const T& element) { List.push_back(element); }
    void Add(T&& element) { List.push_back(std::move(element)); }

    // Removes the first element equal to `element`; false when there is none.
    bool Remove(const T& element) {
        const auto found = std::find(List.begin(), List.end(), element);
        if (found == List.end()) return false;
        List.erase(found);
        return true;
    }

    [[nodiscard]] T& operator[](int key) {
        if (!InRange(key)) return Fallback(key);
        return List[static_cast<std::size_t>(key)];
    }
    [[nodiscard]] const T& operator[](int key) const {
        if (!InRange(key)) return Fallback(key);
        return List[static_cast<std::size_t>(key)];
    }

    [[nodiscard]] int Count() const noexcept { return static_cast<int>(List.size()); }

    [[nodiscard]] auto begin() noexcept { return List.begin(); }
    [[nodiscard]] auto end() noexcept { return List.end(); }
    [[nodiscard]] auto begin() const noexcept { return List.begin(); }
    [[nodiscard]] auto end() const noexcept { return List.end(); }

private:
    [[nodiscard]] bool InRange(int key) const noexcept {
        return key >= 0 && static_cast<std::size_t>(key) < List.size();
    }

    T& Fallback(int key) const {
        engine::Debug::LogError("Index " + std::to_string(key) + " is out of range of a list of " +
                                std::to_string(List.size()) + " elements.");
        fallback_ = T{};
        return fallback_;
    }

    mutable T fallback_{};
};

// A JSON array reads element by element into the list, replacing its contents. Anything else logs
// an error and leaves the list empty. An element that cannot be read logs an error and stays a
// default element, so that record i of the data is still record i of the list.
template <class T>
void from_json(const nlohmann::json& json, ReorderableList<T>& list) {
    list.List.clear();
    if (!json.is_array()) {
        engine::Debug::LogError(std::string("A list in the data must be a JSON array (found: ") +
                                json.type_name() + "); the list is left empty.");
        return;
    }
    list.List.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        T element{};
        try {
            json[i].get_to(element);
        } catch (const nlohmann::json::exception& error) {
            engine::Debug::LogError("Element " + std::to_string(i) +
                                    " of a list could not be read (" + error.what() +
                                    "); it is left at its default.");
            element = T{};
        }
        list.List.push_back(std::move(element));
    }
}

template <class T>
void to_json(nlohmann::json& json, const ReorderableList<T>& list) {
    json = list.List;
}

}  // namespace ZelvoGames
