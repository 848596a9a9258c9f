// The page around the game. It runs before the game's script and owns what only a page can do:
//   - the address's options, handed to the game as "key=value" texts;
//   - the loading line, as a percentage in the page's language;
//   - the page's messages: a panel for what stops the game (a bad page option), a small notice that
//     never blocks play (saved progress that the browser refuses), the take-over panel of a tab
//     that another tab replaced; the game hands over their texts, in the game's language;
//   - touches: the browser never takes a gesture from the page (scroll, zoom, pull-to-refresh);
//   - sound: Web Audio resumed on every gesture that browsers accept, until it runs;
//   - leaving the page: a hidden page, or a window that loses focus, pauses the level as a focus
//     loss does on a desktop; while hidden the game runs no frame and stays silent;
//   - one tab at a time: the newest tab plays, an older one stops playing and writing until tapped;
//   - full screen and portrait on the first tap;
//   - the phone's vibration, which the game asks for (a death, with the sound on).
// What the game reads: Module.pageAway (run no frame), Module.storageStopped (write nothing).
// What it calls: starwispPage.showMessage, showNotice, hideNotice, showTakeOver, vibrate.
'use strict';
(function () {
  const query = new URLSearchParams(location.search);
  const byId = (id) => document.getElementById(id);

  // ---- The page's language and the loading line -------------------------------------------------
  // The loading line is the only text shown before the game's own texts (content/texts.json, packed
  // in its data) have arrived, so its two forms live here.
  const loadingTexts = { en: 'Loading… {0} %', es: 'Cargando… {0} %' };
  const languageOf = (code) => (/^es\b/i.test(code || '') ? 'es' : 'en');
  const chosen = query.get('lang');
  const language = chosen === 'en' || chosen === 'es' ? chosen : languageOf(navigator.language);
  document.documentElement.lang = language;

  // Emscripten says "Downloading data... (LOADED/TOTAL)" while the content downloads.
  const loadingLine = (text) => {
    if (!text) return '';
    const counts = /\((\d+)\/(\d+)\)/.exec(text);
    const share = counts && Number(counts[2]) > 0 ? Math.floor((100 * Number(counts[1])) / Number(counts[2])) : 0;
    return loadingTexts[language].replace('{0}', String(Math.min(100, share)));
  };

  // ---- The page's messages ---------------------------------------------------------------------
  const page = {
    // Why the game cannot go on, where the player looks; it stays.
    showMessage(text) {
      const panel = byId('message');
      panel.textContent = text;
      panel.hidden = false;
      byId('status').textContent = '';
    },
    // A small line at the top that never blocks a touch.
    showNotice(text) {
      const notice = byId('notice');
      notice.textContent = text;
      notice.hidden = false;
    },
    hideNotice() {
      byId('notice').hidden = true;
    },
    // Over the whole game: another tab plays; a tap here takes the game back.
    showTakeOver(text) {
      const panel = byId('takeover');
      panel.textContent = text;
      panel.hidden = false;
    },
  };
  window.starwispPage = page;

  const args = [];
  query.forEach((value, key) => args.push(key + '=' + value));
  window.Module = {
    canvas: byId('canvas'),
    arguments: args,
    pageAway: false,
    storageStopped: false,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      byId('status').textContent = byId('message').hidden ? loadingLine(text) : '';
    },
    onAbort: (what) => page.showMessage('The game stopped: ' + what),
  };
  const game = (name) => (Module.calledRun && typeof Module[name] === 'function' ? Module[name] : null);

  // ---- Touches -----------------------------------------------------------------------------------
  // Listeners that cancel the browser's own handling must say so (passive: false), or the browser
  // treats them as passive on the window and takes the gesture: after the page goes full screen a
  // drag then scrolls instead of reaching the game. On the window, in the capture phase, they see
  // every touch first, wherever it lands, and leave the events to the game's own listeners.
  // The game reads every touch from here too (SDL's own listeners on the canvas can miss a drag
  // after the page goes full screen), as parts 0..1 of the canvas.
  const touchKinds = { touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 2 };
  const keepGesture = (event) => {
    const onPanel = event.target.closest && event.target.closest('#takeover');
    if (event.cancelable && !onPanel) event.preventDefault();
    const send = game('_starwisp_touch');
    if (!send || onPanel || !(event.type in touchKinds)) return;
    const box = Module.canvas.getBoundingClientRect();
    for (const touch of event.changedTouches)
      send(touchKinds[event.type], touch.identifier, (touch.clientX - box.left) / box.width, (touch.clientY - box.top) / box.height);
  };
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel', 'gesturestart', 'dblclick'])
    window.addEventListener(type, keepGesture, { passive: false, capture: true });
  window.addEventListener('contextmenu', (event) => event.preventDefault(), { capture: true });

  // ---- Sound -----------------------------------------------------------------------------------
  // Browsers start Web Audio only from a gesture, and not from every kind: touchstart does not
  // count, touchend, pointerup, click and keydown do. Every such event tries again until each of
  // the page's audio contexts runs (the game's comes from SDL; it is seen as it is made).
  const contexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Base = window[name];
    if (typeof Base !== 'function') continue;
    window[name] = class extends Base {
      constructor(...options) {
        super(...options);
        contexts.push(this);
      }
    };
  }
  const resumeSound = () => {
    if (Module.pageAway) return;
    for (const context of contexts) if (context.state === 'suspended') context.resume().catch(() => {});
  };
  const suspendSound = () => {
    for (const context of contexts) if (context.state === 'running') context.suspend().catch(() => {});
  };
  for (const type of ['touchend', 'pointerup', 'click', 'keydown', 'mousedown'])
    window.addEventListener(type, resumeSound, { passive: true, capture: true });
  page.soundState = () => contexts.map((context) => context.state);

  // ---- Vibration -------------------------------------------------------------------------------------
  // Where the browser has the Vibration API (Android's browsers have it, Safari has not), and only
  // while the page is in view.
  page.vibrate = (milliseconds) => {
    if (!Module.pageAway && typeof navigator.vibrate === 'function') navigator.vibrate(milliseconds);
  };

  // ---- Leaving the page, and the tab that plays ------------------------------------------------------
  let hidden = document.visibilityState === 'hidden';
  let replaced = false;
  const settle = () => {
    const away = hidden || replaced;
    if (away && !Module.pageAway) {
      Module.pageAway = true;
      suspendSound();
      const left = game('_starwisp_page_left');
      if (left) left();
    } else if (!away && Module.pageAway) {
      Module.pageAway = false;
      resumeSound();
    }
  };
  const leave = () => {
    hidden = true;
    settle();
  };
  document.addEventListener('visibilitychange', () => {
    hidden = document.visibilityState === 'hidden';
    settle();
  });
  window.addEventListener('pagehide', leave);
  document.addEventListener('freeze', leave);
  window.addEventListener('pageshow', () => {
    hidden = document.visibilityState === 'hidden';
    settle();
  });
  // A window that loses focus pauses the level, as on a desktop, and the game runs on behind the pause.
  window.addEventListener('blur', () => {
    const left = game('_starwisp_page_left');
    if (left && !Module.pageAway) left();
  });

  // One tab at a time. Each tab makes a claim when it opens (its time, then a random tie-break);
  // a tab that hears a newer claim stops: no frame, no sound, no write, and the take-over panel.
  // Tapping the panel makes a newer claim; the tab that played answers once its last write has
  // ended, and this tab reloads, so that it plays from what is stored rather than from what it
  // held when it stopped.
  const tabs = typeof BroadcastChannel === 'function' ? new BroadcastChannel('starwisp-tabs') : null;
  const newClaim = () => [Date.now(), Math.random()];
  const newer = (a, b) => a[0] > b[0] || (a[0] === b[0] && a[1] > b[1]);
  let claim = newClaim();
  let takingOver = false;
  const stepDown = () => {
    if (replaced) return;
    replaced = true;
    Module.storageStopped = true;
    settle();
    const tell = game('_starwisp_tab_replaced');
    if (tell) tell();
  };
  const storageIdle = () => !(Module.lastingFolder && Module.lastingFolder.busy);
  if (tabs) {
    tabs.onmessage = ({ data }) => {
      if (!data || !Array.isArray(data.claim)) return;
      if (data.type === 'claim') {
        if (newer(data.claim, claim)) {
          stepDown();
          if (data.takeOver) {
            const answer = () => (storageIdle() ? tabs.postMessage({ type: 'released', claim: data.claim })
                                                 : setTimeout(answer, 50));
            answer();
          }
        } else if (!replaced) {
          tabs.postMessage({ type: 'claim', claim });  // an older tab that opens late still learns
        }
      } else if (data.type === 'released' && takingOver && data.claim[0] === claim[0] && data.claim[1] === claim[1]) {
        location.reload();
      }
    };
    tabs.postMessage({ type: 'claim', claim });
  }
  const takeOver = () => {
    if (!replaced || takingOver) return;
    takingOver = true;
    claim = newClaim();
    if (tabs) tabs.postMessage({ type: 'claim', claim, takeOver: true });
    setTimeout(() => location.reload(), 3000);  // the other tab may be gone or frozen
  };
  page.tabState = () => (replaced ? 'replaced' : 'playing');

  // ---- Full screen and portrait on the first tap: browsers allow both only from a gesture ------------
  let asked = false;
  const goFullscreen = () => {
    if (asked) return;
    asked = true;
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(root, { navigationUI: 'hide' }))
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
      .catch(() => {});
  };
  window.addEventListener('touchend', goFullscreen, { passive: true });
  window.addEventListener('mouseup', goFullscreen, { passive: true });

  document.addEventListener('DOMContentLoaded', () => {
    byId('takeover').addEventListener('pointerup', takeOver);
    byId('status').textContent = loadingLine('(0/1)');
  });
})();
