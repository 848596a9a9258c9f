#pragma once
// The browser's lasting files: a folder of the page's in-memory file system kept in IndexedDB
// (Emscripten's IDBFS). Opening it copies what IndexedDB holds into the folder; from then on every
// change that engine/core/files makes there (atomic replacements, files set aside) is copied back
// at once, so a tab closed right after a save loses nothing. Each copy is one IndexedDB
// transaction, so the stored folder is the state before a replacement or after it, never a mix.
// Copies run one at a time; a change during a copy is copied again right after it.

#include <string>

namespace eng::web {

// Mounts `folder` (created if missing), fills it from IndexedDB and then calls `ready` with true,
// or with false when IndexedDB cannot be read (private browsing, storage switched off; said in the
// log): the game then runs on the empty folder and nothing it writes will last.
void openLastingFolder(const std::string& folder, void (*ready)(bool lasting));

// True while a copy to IndexedDB is under way or queued.
bool copyPending();

}  // namespace eng::web
