// The GL entry points and the context's kind, for the engine's GL code only (the window and the
// renderer). On the desktop libepoxy loads GL 3.3 core or GL ES 3.0, whichever the driver gave; in
// the browser the context is always WebGL 2, whose calls are GL ES 3.0's.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// True for desktop GL, false for GL ES (and WebGL).
inline bool IsDesktop() noexcept {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The context's version times ten: 33 for 3.3.
inline int Version() noexcept {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace engine::gl
