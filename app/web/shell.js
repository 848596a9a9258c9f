// The page around the game: the canvas, the log, the page's options and full screen on the first tap.
'use strict';
(function () {
  const status = document.getElementById('status');
  const params = new URLSearchParams(location.search);
  // Options of the page, for tests and for watching a recorded run:
  //   replay=NAME  play content/replays/NAME back (a plain file name)
  //   steps=N      run N game frames per animation frame (1 to 16)
  const replay = params.get('replay') || '';
  const steps = params.get('steps') || '';
  const args = [];
  if (replay) args.push('--replay', replay);
  if (steps) args.push('--steps', steps);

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
