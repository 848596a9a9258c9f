// Linked into the game's script (--js-library): SDL sizes the page's canvas to its CSS size times
// this ratio, at the start and on every resize and rotation. In place of the screen's own ratio it
// gives the game's backing-store rule (engine/platform/backing_store.hpp), so that a dense screen
// gets the pixels the picture needs and no more.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    const ratio = window.devicePixelRatio || 1;
    const scale = Module['_starwisp_backing_scale'];
    if (!Module.canvas || typeof scale !== 'function') return ratio;
    const box = Module.canvas.getBoundingClientRect();
    return scale(box.width, box.height, ratio);
  },
});
