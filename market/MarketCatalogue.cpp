/*
 * Turns the JSON text of the skin catalogue into typed ball and road entries, or into nothing at
 * the first broken rule. Loading reads the file into memory and passes it to the parser, which
 * runs one shared list reader over the balls and then the roads; a callback reads the fields in
 * which the two kinds differ. Each item gets a short-lived reader that carries a prefix such as
 * "Balls[2].", so a message points at the exact entry. The check that fails logs the error, and
 * its callers only pass the false upwards, which keeps it to one line per refused catalogue. A
 * field nobody knows is merely warned about.
 */
#include "market/MarketCatalogue.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/debug/Log.h"
#include "market/BallMeshes.h"

namespace ZelvoGames {
namespace {

using Json = nlohmann::json;

// Always false, so that a check reads `return Refuse(...)`.
bool Refuse(std::string_view source, const std::string& field, std::string_view problem,
            const std::string& value) {
    engine::Debug::LogError(std::string(source) + ": " + field + " " + std::string(problem) + " (" +
                            value + ")");
    return false;
}

// The value as JSON text for an error line, cut so that a large list or object cannot flood the
// log: 41 characters become the first 40 plus "...".
std::string Shown(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return text;
}

class EntryReader {
public:
    EntryReader(std::string_view source, std::string prefix, const Json& object)
        : source_(source), prefix_(std::move(prefix)), object_(object) {}

    // An absent optional field counts as success and leaves `out` untouched, so the entry keeps
    // its default of 0.
    bool Int(const char* name, int& out, bool required) {
        const auto found = object_.find(name);
        if (found == object_.end()) {
            if (!required) return true;
            return Refuse(source_, prefix_ + name, "is missing", "");
        }
        // The type test must come first, because get<long long>() throws on a text or a list.
        // Reading as long long lets a value such as 3000000000 be compared with INT_MAX before the
        // cast to int; 3.0 is refused too, being a float to the parser.
        if (!found->is_number_integer() || found->get<long long>() < 0 ||
            found->get<long long>() > INT_MAX)
            return Refuse(source_, prefix_ + name, "must be a whole number of at least 0",
                          Shown(*found));
        out = static_cast<int>(found->get<long long>());
        return true;
    }

    bool Text(const char* name, std::string& out) {
        const auto found = object_.find(name);
        if (found == object_.end()) return Refuse(source_, prefix_ + name, "is missing", "");
        if (!found->is_string() || found->get<std::string>().empty())
            return Refuse(source_, prefix_ + name, "must be a text that is not empty",
                          Shown(*found));
        out = found->get<std::string>();
        return true;
    }

    bool Unlock(UnlockType& out) {
        std::string name;
        if (!Text("UnlockType", name)) return false;
        const std::optional<UnlockType> type = UnlockTypeFromName(name);
        // Indexing the const object below needs the key to exist, which the successful Text call
        // has already shown.
        if (!type)
            return Refuse(source_, prefix_ + "UnlockType",
                          "must be Default, Zelvo, Video, FollowPlumwick or FollowZelvo",
                          Shown(object_["UnlockType"]));
        out = *type;
        return true;
    }

    // The price rules of the skin's unlock type.
    bool Costs(UnlockType type, int price, int videos) {
        if (type == UnlockType::Zelvo && price < 1)
            return Refuse(source_, prefix_ + "Price", "must be at least 1 for a gem skin",
                          std::to_string(price));
        if (type == UnlockType::Video && videos < 1)
            return Refuse(source_, prefix_ + "VideoWatchPrice",
                          "must be at least 1 for a video skin", std::to_string(videos));
        return true;
    }

    // Refuses the entry's field `name`.
    bool Fail(const char* name, std::string_view problem, const std::string& value) const {
        return Refuse(source_, prefix_ + name, problem, value);
    }

    // Only logs, so an entry with a misspelt optional field still loads, with that field at its
    // default.
    void WarnUnknown(std::initializer_list<std::string_view> known) const {
        for (const auto& [key, value] : object_.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end())
                engine::Debug::LogWarning(std::string(source_) + ": " + prefix_ + key +
                                          " is not a field of the catalogue; it is ignored");
        }
    }

private:
    std::string_view source_;
    std::string prefix_;
    // Not a copy: the reader must not outlive the JSON item it was made for.
    const Json& object_;
};

// Appends the entries to `out` as they pass, so after a false `out` may hold the earlier ones; the
// caller then drops the whole catalogue.
template <class Entry, class Read>
bool ReadList(std::string_view source, const Json& root, const char* name, std::vector<Entry>& out,
              Read&& read) {
    const auto found = root.find(name);
    if (found == root.end() || !found->is_array())
        return Refuse(source, name, "must be a list of skins",
                      found == root.end() ? "" : Shown(*found));
    std::set<int> ids;
    bool hasDefault = false;
    for (std::size_t i = 0; i < found->size(); ++i) {
        const Json& item = (*found)[i];
        const std::string prefix = std::string(name) + "[" + std::to_string(i) + "].";
        // The prefix loses its final dot here, since the item itself is at fault: "Balls[2]" and
        // not "Balls[2].".
        if (!item.is_object())
            return Refuse(source, prefix.substr(0, prefix.size() - 1), "must be an object",
                          Shown(item));
        EntryReader reader(source, prefix, item);
        Entry entry;
        // The first failure ends the chain, so later checks add no second error. Costs comes last
        // because it needs the type and both numbers: a Zelvo skin without a Price reaches it with
        // 0 and is refused.
        if (!reader.Int("Id", entry.Id, true) || !read(reader, entry) ||
            !reader.Unlock(entry.Unlock) || !reader.Int("Price", entry.Price, false) ||
            !reader.Int("VideoWatchPrice", entry.VideoWatchPrice, false) ||
            !reader.Costs(entry.Unlock, entry.Price, entry.VideoWatchPrice))
            return false;
        if (!ids.insert(entry.Id).second)
            return Refuse(source, prefix + "Id", "is used twice in the list",
                          std::to_string(entry.Id));
        hasDefault = hasDefault || entry.Unlock == UnlockType::Default;
        out.push_back(std::move(entry));
    }
    if (!hasDefault) return Refuse(source, name, "must hold at least one Default skin", "");
    return true;
}

}  // namespace

std::optional<MarketCatalogue> ParseMarketCatalogue(std::string_view text,
                                                    std::string_view source) {
    // With false as the last argument, broken JSON gives a discarded value instead of an
    // exception.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Refuse(source, "the file", "is not a JSON object", "");
        return std::nullopt;
    }
    MarketCatalogue catalogue;
    const bool balls = ReadList(
        source, root, "Balls", catalogue.Balls, [&](EntryReader& reader, BallEntry& entry) {
            reader.WarnUnknown({"Id", "Look", "UnlockType", "Price", "VideoWatchPrice"});
            if (!reader.Text("Look", entry.Look)) return false;
            const auto looks = BallLookNames();
            if (std::find(looks.begin(), looks.end(), entry.Look) == looks.end())
                return reader.Fail("Look", "is not a ball look", "\"" + entry.Look + "\"");
            return true;
        });
    if (!balls) return std::nullopt;
    const bool roads = ReadList(
        source, root, "Roads", catalogue.Roads, [&](EntryReader& reader, RoadEntry& entry) {
            reader.WarnUnknown(
                {"Id", "Texture", "EndTexture", "UnlockType", "Price", "VideoWatchPrice"});
            return reader.Text("Texture", entry.Texture) &&
                   reader.Text("EndTexture", entry.EndTexture);
        });
    if (!roads) return std::nullopt;
    return catalogue;
}

std::optional<MarketCatalogue> LoadMarketCatalogue(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kMarketFile;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Refuse(path.string(), "the file", "cannot be read", "");
        return std::nullopt;
    }
    // An empty file leaves the text empty, which the parser refuses as not being a JSON object.
    std::ostringstream text;
    text << file.rdbuf();
    return ParseMarketCatalogue(text.str(), path.string());
}

}  // namespace ZelvoGames
