/*
 * Turns the text of the partner file into a record of addresses and looks addresses up in it.
 * Parsing checks from the outside in and gives up at the first fault, so a caller gets a whole
 * record or none. Both halves rely on kLinkIds and addresses sharing one index.
 */
#include "services/ConsentPartnerPages.h"

#include <nlohmann/json.hpp>

#include "engine/debug/Log.h"
#include "engine/platform/UrlOpener.h"

namespace ZelvoGames {
namespace {

std::optional<ConsentPartnerPages> Refuse(std::string_view source, const std::string& why) {
    engine::Debug::LogError(std::string(source) + ": " + why);
    return std::nullopt;
}

}  // namespace

// The view points into this record's own string, so it must not be kept longer than the record.
std::string_view ConsentPartnerPages::AddressOf(std::string_view linkId) const noexcept {
    for (std::size_t i = 0; i < kLinkIds.size(); ++i) {
        if (kLinkIds[i] == linkId) return addresses[i];
    }
    return {};
}

std::optional<ConsentPartnerPages> ParseConsentPartnerPages(std::string_view text,
                                                            std::string_view source) {
    // The last argument turns parse exceptions off; malformed text comes back as a discarded value
    // instead.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return Refuse(source, "the document is no JSON object");
    const auto found = document.find("PartnerPages");
    if (found == document.end() || !found->is_object())
        return Refuse(source, "PartnerPages is missing or no object");
    ConsentPartnerPages pages;
    for (const auto& [id, value] : found->items()) {
        if (!value.is_string()) return Refuse(source, "PartnerPages." + id + " is no string");
        const std::string& address = value.get_ref<const std::string&>();
        // Checked before the id is looked up, so a bad address refuses the file even under an
        // unknown id.
        if (!engine::IsWebAddress(address)) {
            return Refuse(source,
                          "PartnerPages." + id + " is no http or https address (" + address + ")");
        }
        bool known = false;
        for (std::size_t i = 0; i < ConsentPartnerPages::kLinkIds.size(); ++i) {
            if (ConsentPartnerPages::kLinkIds[i] == id) {
                // "google" is entry 3 of kLinkIds, so its address goes to addresses[3].
                pages.addresses[i] = address;
                known = true;
            }
        }
        if (!known) {
            engine::Debug::LogWarning(std::string(source) + ": PartnerPages." + id +
                                      " is no link id of the dialog; it is ignored");
        }
    }
    return pages;
}

}  // namespace ZelvoGames
