#include "engine/platform/PersistentFolder.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The copy back to IndexedDB, coalesced (see PersistentFolder.h). Its state is on Module so that
// the page and its tests can see whether a copy is still under way (ringleapPersist.busy) and how
// many have finished.
// (No backslash escapes in here: emscripten carries the body in JSON, which has no \'.)
// clang-format off
EM_JS(void, ringleap_persist_folder, (), {
    var state = Module['ringleapPersist'] ||
        (Module['ringleapPersist'] = {'busy': false, 'again': false, 'synced': 0, 'failed': 0});
    if (state['busy']) {
        state['again'] = true;
        return;
    }
    state['busy'] = true;
    var done = function(error) {
        if (error) {
            // One line for the first failure of a run of them, as the store's own failures.
            if (state['failed']++ === 0 || state['lastOk']) {
                err("The saved files could not be copied to the browser's storage (" + error +
                    "); they are copied again after the next change.");
            }
            state['lastOk'] = false;
        } else {
            state['synced']++;
            state['lastOk'] = true;
        }
        if (state['again']) {
            state['again'] = false;
            FS.syncfs(false, done);
            return;
        }
        state['busy'] = false;
    };
    FS.syncfs(false, done);
});
// clang-format on
#endif

namespace engine::PersistentFolder {

#ifdef __EMSCRIPTEN__
// Also in web/PersistentFolder.js, which mounts it.
constexpr std::string_view kPath = "/ringleap";
#else
constexpr std::string_view kPath;
#endif

std::string_view Path() noexcept {
    return kPath;
}

void Changed() noexcept {
#ifdef __EMSCRIPTEN__
    ringleap_persist_folder();
#endif
}

}  // namespace engine::PersistentFolder
