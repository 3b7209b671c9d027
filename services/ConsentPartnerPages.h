// The policy pages of the partners the consent dialog names, by the link ids its texts use.
//
// The addresses are data (assets/data/consent.json, "PartnerPages": {link id: address}), so a
// partner's new address needs no new build. The ids are fixed here: a text may link only to
// these, and a link to any other id opens nothing.
//
// What must stay true: a record holds only web addresses (http or https). A file with an
// address of any other kind, a value that is not a string, or no "PartnerPages" object is
// refused whole, with one error line, and yields no record; an id the game does not know is a
// warning only; an id left out has no page.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ZelvoGames {

struct ConsentPartnerPages {
    static constexpr std::array<std::string_view, 7> kLinkIds{
        "applovin-privacy", "mopub-partners", "facebook", "google",
        "tenjin",           "gameanalytics",  "plumwick",
    };
    static constexpr const char* kFile = "consent.json";

    // By kLinkIds; empty: no page.
    std::array<std::string, kLinkIds.size()> addresses;

    // The page of a known id, or empty.
    [[nodiscard]] std::string_view AddressOf(std::string_view linkId) const noexcept;
};

// `source` names the file in the log lines.
[[nodiscard]] std::optional<ConsentPartnerPages> ParseConsentPartnerPages(std::string_view text,
                                                                          std::string_view source);

}  // namespace ZelvoGames
