#include "engine/platform/SoundUnlock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// Emscripten's OpenAL keeps each context's AudioContext in AL.contexts and marks a device paused
// by alcDevicePauseSOFT in AL.paused. Its own unlock listens for a touch put down, once, which
// Chromium refuses as a gesture, so on a phone the sound would never start.
// clang-format off
EM_JS(void, ringleap_resume_sound_on_first_gesture, (), {
    var events = ['pointerdown', 'pointerup', 'mousedown', 'touchend', 'keydown'];
    var listening = true;
    var stopListening = function() {
        if (!listening) return;
        listening = false;
        events.forEach(function(name) { window.removeEventListener(name, resume, true); });
    };
    var contexts = function() {
        var all = [];
        if (typeof AL === 'undefined' || !AL.contexts) return all;
        for (var id in AL.contexts) {
            if (AL.contexts[id] && AL.contexts[id].audioCtx) all.push(AL.contexts[id].audioCtx);
        }
        return all;
    };
    var resume = function() {
        if (typeof AL !== 'undefined' && AL.paused) return;
        var waiting = contexts().filter(function(ac) { return ac.state !== 'running'; });
        if (waiting.length === 0) {
            stopListening();
            return;
        }
        waiting.forEach(function(ac) {
            ac.resume().then(function() {
                if (contexts().every(function(c) { return c.state === 'running'; })) stopListening();
            }, function() {});
        });
    };
    events.forEach(function(name) { window.addEventListener(name, resume, true); });
});
// clang-format on
#endif

namespace engine::SoundUnlock {

void ResumeOnFirstGesture() noexcept {
#ifdef __EMSCRIPTEN__
    ringleap_resume_sound_on_first_gesture();
#endif
}

}  // namespace engine::SoundUnlock
