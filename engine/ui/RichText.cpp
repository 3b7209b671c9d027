// Rich-text parsing in two passes: find well-formed tags and pair them, then emit the
// characters with the styles of the paired tags around them.
#include "engine/ui/RichText.h"

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Turns marked-up text into a flat list of characters that carry their colour and link. Parse
// collects candidate tags in text order with ReadTag, MatchTags marks those that have a partner,
// and Emit walks the text again, skipping matched tags and writing everything else as characters.
// The passes share tags_ and must run in that order, because whether an opening tag counts is
// known only once its closing tag is found.
bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view word) noexcept {
    if (pos + word.size() > text.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = text[pos + i];
        // Only the text is folded, so the word to match must be given in lower case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

int HexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBB" or "RRGGBBAA".
bool ParseHexColor(std::string_view hex, Color& out) noexcept {
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1, so a six-digit colour is opaque. "FF8000" gives 1, about 0.502 and 0.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]);
        const int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// The value of "name=value>" starting at `pos` (just past '='): unquoted up to '>', or quoted.
// Sets `end` just past the '>'.
bool ReadValue(std::string_view text, std::size_t pos, std::string_view& value,
               std::size_t& end) noexcept {
    if (pos >= text.size()) return false;
    const char quote = text[pos];
    if (quote == '"' || quote == '\'') {
        const std::size_t close = text.find(quote, pos + 1);
        // The closing quote must be followed directly by '>', which lets a quoted value contain
        // '>' itself.
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != '>')
            return false;
        value = text.substr(pos + 1, close - pos - 1);
        end = close + 2;
        return true;
    }
    const std::size_t close = text.find('>', pos);
    if (close == std::string_view::npos) return false;
    value = text.substr(pos, close - pos);
    // Without this check an unclosed tag could swallow the next one: in "<color=<link=x>" the
    // value would be "<link=x". Refusing it lets Parse try again at the inner '<'.
    if (value.find_first_of("<\"' ") != std::string_view::npos) return false;
    end = close + 1;
    return true;
}

}  // namespace

// Reads one tag whose '<' is at pos. On false the tag may be partly filled and must not be used;
// on true its id, if it has one, is a view into the text.
bool RichText::ReadTag(std::string_view text, std::size_t pos, Tag& tag) noexcept {
    tag = Tag{};
    tag.pos = pos;
    std::size_t end = 0;
    if (StartsWithNoCase(text, pos, "</color>")) {
        tag.kind = Kind::CloseColor;
        end = pos + 8;
    } else if (StartsWithNoCase(text, pos, "</link>")) {
        tag.kind = Kind::CloseLink;
        end = pos + 7;
    } else if (StartsWithNoCase(text, pos, "<color=")) {
        std::string_view value;
        // The value must begin with '#', so a colour given by name is no tag and is shown as text.
        if (!ReadValue(text, pos + 7, value, end) || value.empty() || value[0] != '#' ||
            !ParseHexColor(value.substr(1), tag.color)) {
            return false;
        }
        tag.kind = Kind::OpenColor;
    } else if (StartsWithNoCase(text, pos, "<link=")) {
        if (!ReadValue(text, pos + 6, tag.id, end) || tag.id.empty()) return false;
        tag.kind = Kind::OpenLink;
    } else {
        return false;
    }
    tag.length = end - pos;
    return true;
}

// Each kind has its own stack of indexes into tags_, so a colour and a link may overlap without
// being nested. Opening tags still on a stack at the end stay unmatched.
void RichText::MatchTags() {
    colorOpen_.clear();
    linkOpen_.clear();
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        Tag& tag = tags_[i];
        switch (tag.kind) {
            case Kind::OpenColor:
                colorOpen_.push_back(i);
                break;
            case Kind::OpenLink:
                linkOpen_.push_back(i);
                break;
            case Kind::CloseColor:
            case Kind::CloseLink: {
                auto& open = tag.kind == Kind::CloseColor ? colorOpen_ : linkOpen_;
                if (open.empty()) break;  // a closing tag with no partner stays text
                tags_[open.back()].matched = true;
                tag.matched = true;
                open.pop_back();
                break;
            }
        }
    }
}

void RichText::Emit(std::string_view text) {
    colorStack_.clear();
    linkStack_.clear();
    std::size_t nextTag = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (nextTag < tags_.size() && tags_[nextTag].pos == pos) {
            // The index moves on for an unmatched tag too. Its '<' and the rest of it then go out
            // as ordinary characters, and the next tag starts beyond them.
            const Tag& tag = tags_[nextTag++];
            if (tag.matched) {
                switch (tag.kind) {
                    case Kind::OpenColor:
                        colorStack_.push_back(tag.color);
                        break;
                    case Kind::CloseColor:
                        // A matched closing tag has its matched opening tag earlier in the text,
                        // so the stack cannot be empty here.
                        colorStack_.pop_back();
                        break;
                    case Kind::OpenLink:
                        // Characters store the index of the link, so two links with the same id
                        // remain separate entries.
                        linkStack_.push_back(static_cast<std::int32_t>(links_.size()));
                        links_.push_back(tag.id);
                        break;
                    case Kind::CloseLink:
                        linkStack_.pop_back();
                        break;
                }
                pos += tag.length;
                continue;
            }
        }
        StyledChar c;
        c.codepoint = utf8::Next(text, pos);
        if (!colorStack_.empty()) {
            c.colored = true;
            c.color = colorStack_.back();
        }
        if (!linkStack_.empty()) c.link = linkStack_.back();
        chars_.push_back(c);
    }
}

void RichText::Parse(std::string_view text, bool richText) {
    chars_.clear();
    links_.clear();
    tags_.clear();
    if (richText) {
        Tag tag;
        for (std::size_t pos = text.find('<'); pos != std::string_view::npos;) {
            if (ReadTag(text, pos, tag)) {
                tags_.push_back(tag);
                pos = text.find('<', pos + tag.length);
            } else {
                // Only the failed '<' is passed over: in "a<b<link=x>" position 1 fails and the
                // tag at 3 is still found.
                pos = text.find('<', pos + 1);
            }
        }
        MatchTags();
    }
    // With rich text off tags_ is empty, so markup comes out character by character.
    Emit(text);
}

}  // namespace engine
