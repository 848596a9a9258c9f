#include "engine/platform/web/web_storage.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"

#include <emscripten.h>

// The stored folder is an IndexedDB database named after the folder, in the layout of Emscripten's
// IDBFS (store "FILE_DATA", one record per path with its time, mode and bytes, an index on the
// time), so that IDBFS reads it back at start. Writes are done here rather than by IDBFS, which
// loses a connection that the browser closed (site data cleared) for good and never answers when a
// transaction aborts (storage full).
// clang-format off
EM_JS(void, starwisp_mount_lasting_folder, (const char* folder), {
  const path = UTF8ToString(folder);
  FS.mkdirTree(path);
  FS.mount(IDBFS, {}, path);
  const s = Module.lastingFolder = { path, readable: false, busy: false, again: false, db: null, failed: false };
  const STORE = "FILE_DATA";

  s.open = (done) => {
    if (s.db) return done(null, s.db);
    let request;
    try {
      request = indexedDB.open(path, IDBFS.DB_VERSION);
    } catch (e) {
      return done(e);
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      const store = db.objectStoreNames.contains(STORE) ? request.transaction.objectStore(STORE)
                                                        : db.createObjectStore(STORE);
      if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
    };
    request.onsuccess = () => {
      const db = request.result;
      // Let a deletion of the site's data go ahead; the next write opens a fresh connection.
      const drop = () => { if (s.db === db) s.db = null; };
      db.onversionchange = () => { drop(); db.close(); };
      db.onclose = drop;
      s.db = db;
      done(null, db);
    };
    request.onerror = (e) => { e.preventDefault(); done(request.error || new Error("cannot open IndexedDB")); };
  };

  // The whole folder as it stands: a completed atomic replacement or none (writes happen within a
  // frame, and this runs between them); leftover temporaries are not kept.
  s.snapshot = () => {
    const entries = {};
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === "." || name === ".." || name.includes(".tmp-")) continue;
        const p = dir + "/" + name;
        const stat = FS.stat(p);
        if (FS.isDir(stat.mode)) {
          entries[p] = { timestamp: stat.mtime, mode: stat.mode };
          walk(p);
        } else if (FS.isFile(stat.mode)) {
          entries[p] = { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(p) };
        }
      }
    };
    walk(path);
    return entries;
  };

  // One transaction puts every file and deletes what the folder no longer holds: IndexedDB keeps
  // all of it or none. A connection found closed is opened again once, at once.
  s.writeOnce = (again, done) => {
    s.open((err, db) => {
      if (err) return done(err);
      let tx;
      try {
        tx = db.transaction([STORE], "readwrite");
      } catch (e) {
        if (s.db === db) s.db = null;
        return again ? s.writeOnce(false, done) : done(e);
      }
      let settled = false;
      const end = (e) => {
        if (settled) return;
        settled = true;
        clearTimeout(watchdog);
        if (e && again && s.db !== db) return s.writeOnce(false, done);
        done(e);
      };
      // A transaction that never ends counts as failed; a later one still lands after it.
      const watchdog = setTimeout(() => { if (s.db === db) s.db = null; end(new Error("no answer from IndexedDB")); }, 15000);
      tx.oncomplete = () => end(null);
      tx.onabort = () => end(tx.error || new Error("the write was aborted"));
      try {
        const store = tx.objectStore(STORE);
        const entries = s.snapshot();
        for (const key of Object.keys(entries)) store.put(entries[key], key);
        const keys = store.getAllKeys();
        keys.onsuccess = () => { for (const key of keys.result) if (!(key in entries)) store.delete(key); };
      } catch (e) {
        // Refused at once (no room, or a value the browser will not keep): nothing of it is stored.
        try { tx.abort(); } catch (_) {}
        end(e);
      }
    });
  };

  // Writes run one at a time; a change during a write is written right after it, from the folder
  // as it then stands, so the stored copy only ever moves forward.
  s.write = () => {
    if (!s.readable || Module.storageStopped) return;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    s.again = false;
    s.writeOnce(true, (err) => {
      s.busy = false;
      if (err) console.warn("storage: cannot keep the saved files in IndexedDB: " + (err.name || "") + " " + (err.message || err));
      s.failed = !!err;
      _starwisp_lasting_folder_stored(err ? 0 : 1);
      if (s.again) s.write();
    });
  };
  // Leaving the page: one more try at what could not be written.
  window.addEventListener("pagehide", () => { if (s.failed && !s.busy) s.write(); });

  let answered = false;
  const ready = (ok) => {
    if (answered) return;
    answered = true;
    s.readable = ok;
    // IDBFS's own connection is not needed any more, and would hold up a deletion of the site's data.
    const own = ok && IDBFS.dbs[path];
    if (own) { own.close(); delete IDBFS.dbs[path]; }
    _starwisp_lasting_folder_ready(ok ? 1 : 0);
  };
  // Without IndexedDB at all IDBFS would stop the whole program.
  if (typeof indexedDB === "undefined" || !indexedDB) {
    console.warn("storage: this browser has no IndexedDB");
    return ready(false);
  }
  const timeout = setTimeout(() => { console.warn("storage: IndexedDB did not answer"); ready(false); }, 10000);
  try {
    FS.syncfs(true, (err) => {
      clearTimeout(timeout);
      if (err) console.warn("storage: cannot read IndexedDB: " + (err.message || err));
      ready(!err);
    });
  } catch (e) {
    clearTimeout(timeout);
    console.warn("storage: cannot read IndexedDB: " + (e.message || e));
    ready(false);
  }
});

EM_JS(void, starwisp_write_lasting_folder, (), {
  if (Module.lastingFolder) Module.lastingFolder.write();
});

EM_JS(int, starwisp_lasting_folder_busy, (), {
  const s = Module.lastingFolder;
  return s && (s.busy || s.again) ? 1 : 0;
});
// clang-format on

namespace {
void (*readyCallback)(bool) = nullptr;
void (*storedCallback)(bool) = nullptr;
}  // namespace

// Called by the script above once IndexedDB has been read, or could not be.
extern "C" EMSCRIPTEN_KEEPALIVE void starwisp_lasting_folder_ready(int lasting) {
  if (lasting) {
    eng::files::setFolderChangeListener([](const std::string&) { starwisp_write_lasting_folder(); });
  } else {
    eng::logWarning("storage: the browser keeps no files for this page; progress will not last");
  }
  if (readyCallback) readyCallback(lasting != 0);
}

// Called by the script above at the end of each write.
extern "C" EMSCRIPTEN_KEEPALIVE void starwisp_lasting_folder_stored(int stored) {
  if (storedCallback) storedCallback(stored != 0);
}

namespace eng::web {

void openLastingFolder(const std::string& folder, void (*ready)(bool lasting)) {
  readyCallback = ready;
  starwisp_mount_lasting_folder(folder.c_str());
}

void onStored(void (*stored)(bool ok)) { storedCallback = stored; }

bool copyPending() { return starwisp_lasting_folder_busy() != 0; }

}  // namespace eng::web
