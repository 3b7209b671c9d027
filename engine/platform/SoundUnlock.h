// Browsers start a page's sound stopped (its AudioContext "suspended") and let it start only from
// a person's gesture on the page. ResumeOnFirstGesture arranges for the first gesture to start it:
// a click, a key, or a touch lifted (a touch put down does not count as a gesture in Chromium,
// and SDL takes a touch before the browser makes a click of it), heard on the whole page before
// any other handler. Once the sound runs it stops listening. While the game holds its sound
// (AudioSystem::SetPaused, the page in the background) a gesture does not start it.
//
// Elsewhere sound needs no gesture and this does nothing. Main thread only.
#pragma once

namespace engine::SoundUnlock {

// Call once the OpenAL context is made.
void ResumeOnFirstGesture() noexcept;

}  // namespace engine::SoundUnlock
