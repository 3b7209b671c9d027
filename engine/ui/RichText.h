// The rich-text tags texts understand, turned into styled characters.
//
//   <color=#RRGGBB> ... </color>    <color=#RRGGBBAA> ... </color>   (quotes around the value
//   allowed) <link="id"> ... </link>         <link=id> ... </link>
//
// Tag names are case-insensitive. Each closing tag closes the nearest open tag of its kind; tags
// of one kind nest. Anything that is not a well-formed tag, and any tag left without its partner,
// is shown as plain text: bad markup never hides text and never fails. Link ids are views into
// the parsed text, valid while it is unchanged.
//
// Parsing reuses its vectors: re-parsing texts of a size seen before allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

struct StyledChar {
    char32_t codepoint = 0;
    Color color{1.0f};     // the tag's colour, when `colored`
    bool colored = false;  // inside a colour tag
    std::int32_t link = -1;
};

class RichText {
public:
    void Parse(std::string_view text, bool richText);

    [[nodiscard]] const std::vector<StyledChar>& chars() const noexcept { return chars_; }
    [[nodiscard]] const std::vector<std::string_view>& links() const noexcept { return links_; }

private:
    enum class Kind : std::uint8_t { OpenColor, CloseColor, OpenLink, CloseLink };
    struct Tag {
        std::size_t pos = 0;
        std::size_t length = 0;
        Kind kind = Kind::OpenColor;
        Color color{1.0f};
        std::string_view id;
        bool matched = false;
    };

    static bool ReadTag(std::string_view text, std::size_t pos, Tag& tag) noexcept;
    void MatchTags();
    void Emit(std::string_view text);

    std::vector<StyledChar> chars_;
    std::vector<std::string_view> links_;
    std::vector<Tag> tags_;
    std::vector<std::size_t> colorOpen_;
    std::vector<std::size_t> linkOpen_;
    std::vector<Color> colorStack_;
    std::vector<std::int32_t> linkStack_;
};

}  // namespace engine
