/*
 * Ties a folder of the in-memory file system to IndexedDB through a few JavaScript functions.
 * Opening mounts the folder and starts an asynchronous read, which ends in
 * starwisp_lasting_folder_ready. That hooks up the copying back of changes and tells the caller
 * the outcome.
 */
#include "engine/platform/web/web_storage.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"

#include <emscripten.h>

// clang-format off
EM_JS(void, starwisp_mount_idbfs, (const char* folder), {
  const path = UTF8ToString(folder);
  FS.mkdirTree(path);
  FS.mount(IDBFS, {}, path);
  Module.lastingFolder = { busy: false, again: false };
  FS.syncfs(true, (err) => {
    if (err) console.warn("storage: cannot read IndexedDB: " + (err.message || err));
    _starwisp_lasting_folder_ready(err ? 0 : 1);
  });
});

// The again flag merges requests: three changes during one copy lead to a single further copy,
// which takes in all three.
EM_JS(void, starwisp_copy_to_idbfs, (), {
  const state = Module.lastingFolder;
  if (!state) return;
  if (state.busy) { state.again = true; return; }
  const run = () => {
    state.busy = true;
    FS.syncfs(false, (err) => {
      if (err) console.warn("storage: cannot copy the saved files to IndexedDB: " + (err.message || err));
      state.busy = false;
      if (state.again) { state.again = false; run(); }
    });
  };
  run();
});

EM_JS(int, starwisp_idbfs_busy, (), {
  const state = Module.lastingFolder;
  return state && (state.busy || state.again) ? 1 : 0;
});
// clang-format on

namespace {
void (*readyCallback)(bool) = nullptr;
}

// Called by the script above once IndexedDB has been read.
extern "C" EMSCRIPTEN_KEEPALIVE void starwisp_lasting_folder_ready(int lasting) {
  // The listener is installed only after a successful read, so after a failed one file changes
  // start no copy over what IndexedDB holds.
  if (lasting) {
    eng::files::setFolderChangeListener([](const std::string&) { starwisp_copy_to_idbfs(); });
  } else {
    eng::logWarning("storage: the browser keeps no files for this page; progress will not last");
  }
  if (readyCallback) readyCallback(lasting != 0);
}

namespace eng::web {

void openLastingFolder(const std::string& folder, void (*ready)(bool lasting)) {
  // Stored before mounting, because the script's completion reads it. There is one slot, so a
  // second call replaces the first callback.
  readyCallback = ready;
  starwisp_mount_idbfs(folder.c_str());
}

bool copyPending() { return starwisp_idbfs_busy() != 0; }

}  // namespace eng::web
