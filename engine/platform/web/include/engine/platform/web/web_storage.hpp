#pragma once
// The browser's lasting files: a folder of the page's in-memory file system kept in IndexedDB.
// Opening it copies what IndexedDB holds into the folder; from then on every change that
// engine/core/files makes there (atomic replacements, files set aside) is written back at once, so
// a tab closed right after a save loses nothing. Each write puts the whole folder in one IndexedDB
// transaction, so the stored copy is the folder before a replacement or after it, never a mix.
// Writes run one at a time; a change during a write is written again right after it, so a stored
// copy is never older than one already stored. A write that fails (storage full, refused, the
// site's data cleared while the game runs) is reported to onStored() and tried again with the next
// change; a connection that the browser closed is opened again at once. The page stops all writes
// by setting Module.storageStopped (another tab plays).

#include <string>

namespace eng::web {

// Mounts `folder` (created if missing), fills it from IndexedDB and then calls `ready` with true,
// or with false when IndexedDB cannot be read (private browsing, storage switched off; said in the
// log): the game then runs on the empty folder and nothing it writes is kept, so that a store that
// could not be read is never written over.
void openLastingFolder(const std::string& folder, void (*ready)(bool lasting));

// `stored` hears the end of every write: true once the folder is in IndexedDB, false when the
// browser refused it.
void onStored(void (*stored)(bool ok));

// True while a write to IndexedDB is under way or queued.
bool copyPending();

}  // namespace eng::web
