#pragma once
// What happened to the application since the previous frame, besides the pointer: the back key
// was pressed (Esc on a desktop, the back button of a phone) or the application lost the user's
// attention (the window lost focus or was minimised, the app went to the background). The backend
// hands them to the world at the start of every frame, with the pointer.

namespace eng {

struct AppEvents {
  bool back = false;
  bool focusLost = false;
  // F3 on a desktop: show or hide the frame counter.
  bool frameCounter = false;
};

}  // namespace eng
