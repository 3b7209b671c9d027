/*
 * Reports the build's RINGLEAP_VERSION, or 0.0.0 when the build defines none.
 */
#include "engine/platform/Application.h"

#ifndef RINGLEAP_VERSION
#define RINGLEAP_VERSION "0.0.0"
#endif

namespace engine {

std::string_view Application::version() noexcept {
    return RINGLEAP_VERSION;
}

}  // namespace engine
