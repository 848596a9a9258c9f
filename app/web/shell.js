// The page around the game: the canvas, the log, the page's options and full screen on the first tap.
'use strict';
(function () {
  const status = document.getElementById('status');
  // The address's options go to the game as "key=value" texts; it checks them
  // (engine/platform/page_options.hpp: replay=NAME, steps=N, lang=en|es).
  const args = [];
  new URLSearchParams(location.search).forEach((value, key) => args.push(key + '=' + value));

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { status.textContent = text; },
    onAbort: (what) => { status.textContent = 'The game stopped: ' + what; },
  };

  // Full screen and portrait on the first tap: browsers allow both only from a user gesture.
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
})();
