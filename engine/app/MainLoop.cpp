#include "engine/app/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cstdio>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

const std::function<bool()>* runningFrame = nullptr;
const std::function<int()>* runningFinish = nullptr;

void BrowserFrame() {
    if ((*runningFrame)()) return;
    emscripten_cancel_main_loop();
    const int code = (*runningFinish)();
    std::printf("ringleap: the run ended (exit code %d)\n", code);
    std::fflush(stdout);
    emscripten_force_exit(code);
}

}  // namespace

int RunMainLoop(const std::function<bool()>& frame, const std::function<int()>& finish) {
    runningFrame = &frame;
    runningFinish = &finish;
    // 0 frames a second: the browser's animation frames. The last argument leaves this call by
    // the browser's unwinding, keeping the caller's frame (and so frame and finish) where it is.
    emscripten_set_main_loop(BrowserFrame, 0, 1);
    return 0;  // not reached
}

#else

int RunMainLoop(const std::function<bool()>& frame, const std::function<int()>& finish) {
    while (frame()) {
    }
    return finish();
}

#endif

}  // namespace engine
