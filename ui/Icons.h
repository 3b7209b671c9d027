// The icons the screens show, by name: code points of Font Awesome 4.7, drawn through the text
// path (the default fonts fall back to the icon font for them). Put one in a text on its own, or
// beside a number ("\uF219 25"); set the text's colour to colour it. Without the icon font an
// icon draws as the missing-glyph box (one warning at start-up).
#pragma once

#include <string_view>

namespace ZelvoGames::Icons {

struct Entry {
    std::string_view name;
    char32_t codepoint;
    std::string_view utf8;
};

inline constexpr std::string_view Gem = "\uF219";          // diamond: the gem balance and prizes
inline constexpr std::string_view Road = "\uF018";         // the road (level) number
inline constexpr std::string_view Trophy = "\uF091";       // the best score
inline constexpr std::string_view Settings = "\uF013";     // cog
inline constexpr std::string_view Store = "\uF07A";        // shopping cart
inline constexpr std::string_view Leaderboard = "\uF080";  // bar chart
inline constexpr std::string_view SoundOn = "\uF028";      // volume up
inline constexpr std::string_view SoundOff = "\uF026";     // volume off
inline constexpr std::string_view Haptics = "\uF10B";      // mobile phone
inline constexpr std::string_view Play = "\uF04B";
inline constexpr std::string_view Video = "\uF03D";  // video camera: a rewarded video
inline constexpr std::string_view Star = "\uF005";
inline constexpr std::string_view Bullseye = "\uF140";
inline constexpr std::string_view Check = "\uF00C";
inline constexpr std::string_view Close = "\uF00D";
inline constexpr std::string_view Retry = "\uF01E";   // rotate right
inline constexpr std::string_view Tap = "\uF25A";     // hand pointer
inline constexpr std::string_view Wrench = "\uF0AD";  // the developer button
inline constexpr std::string_view Gift = "\uF06B";    // a follow gift in the market
inline constexpr std::string_view Circle = "\uF111";  // the market's balls tab

// Every icon above, for tools and tests.
inline constexpr Entry kAll[] = {
    {"Gem", U'\uF219', Gem},           {"Road", U'\uF018', Road},
    {"Trophy", U'\uF091', Trophy},     {"Settings", U'\uF013', Settings},
    {"Store", U'\uF07A', Store},       {"Leaderboard", U'\uF080', Leaderboard},
    {"SoundOn", U'\uF028', SoundOn},   {"SoundOff", U'\uF026', SoundOff},
    {"Haptics", U'\uF10B', Haptics},   {"Play", U'\uF04B', Play},
    {"Video", U'\uF03D', Video},       {"Star", U'\uF005', Star},
    {"Bullseye", U'\uF140', Bullseye}, {"Check", U'\uF00C', Check},
    {"Close", U'\uF00D', Close},       {"Retry", U'\uF01E', Retry},
    {"Tap", U'\uF25A', Tap},           {"Wrench", U'\uF0AD', Wrench},
    {"Gift", U'\uF06B', Gift},         {"Circle", U'\uF111', Circle},
};

}  // namespace ZelvoGames::Icons
