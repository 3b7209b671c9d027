// How the desktop host activity answers the game (app/DesktopHost.h), from the command line.
#pragma once

#include <cstdint>
#include <string>

namespace ringleap {

struct HostSettings {
    // Success: the simulated ads play and are answered when closed; Failure: every ad fails at
    // once; Silent: nothing is ever answered.
    enum class Answer : std::uint8_t { Success, Failure, Silent };

    // False: no desktop host; the bridge's stand-in grants every video (tests that play without
    // one).
    bool enabled = true;
    Answer answer = Answer::Success;
    // A replies script (ParseHostReplies in app/DesktopHost.h); empty: the simulated ads.
    std::string repliesPath;
    // False: a successful ad is answered at once, as watched and closed, with nothing shown. The
    // platform says so for fixed-step runs that no built-in player plays (a replayed script, or
    // nobody): no one would be there to close the ad, and those runs keep their frames.
    bool showAds = true;
    // Seconds before the interstitial's close control appears, and the video's length.
    float interstitialSeconds = 3.0f;
    float videoSeconds = 5.0f;
};

}  // namespace ringleap
