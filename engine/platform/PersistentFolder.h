// Where files that must outlive the program live when the platform's file system does not keep
// them by itself: in a browser the page's files are in memory, gone at the next load, so one
// folder is kept in the browser's IndexedDB.
//
// What must stay true in the browser:
// - The folder is mounted and filled from IndexedDB before main runs (web/PersistentFolder.js,
//   given to the linker as a pre-js, holds main back until the copy is in), so whatever opens a
//   file there at start (the settings store) reads the player's saved copy.
// - After each change to a file there, Changed() copies the folder back to IndexedDB. Copies do
//   not overlap: one runs at a time, and changes made while it runs are copied by one more after
//   it, so a burst of writes costs two copies at most and the last write always reaches storage.
// Elsewhere Path() is empty and Changed() does nothing: files are lasting once written.
//
// Main thread only.
#pragma once

#include <string_view>

namespace engine::PersistentFolder {

// The kept folder, without a trailing slash; empty where every folder lasts.
[[nodiscard]] std::string_view Path() noexcept;
// A file in Path() was written, renamed or removed: copy the folder to lasting storage soon.
void Changed() noexcept;

}  // namespace engine::PersistentFolder
