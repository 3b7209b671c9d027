// The program's frame loop, run the way its platform wants.
//
// On the desktop RunMainLoop calls `frame` until it says stop, then `finish`, and returns what
// `finish` returns. In a browser the page draws, and hands out input, only between calls from its
// own event loop, so a loop that never gives control back shows nothing: there `frame` runs once
// per animation frame (requestAnimationFrame's pace, the display's), RunMainLoop never returns to
// its caller, and when `frame` says stop, `finish` runs and the program ends with its result.
//
// What must stay true for callers: whatever `frame` and `finish` use may live in the caller's
// frame (the browser leaves the caller's stack in place, unwound by no one), but nothing after
// the call runs in a browser: put every ending into `finish`.
#pragma once

#include <functional>

namespace engine {

int RunMainLoop(const std::function<bool()>& frame, const std::function<int()>& finish);

}  // namespace engine
