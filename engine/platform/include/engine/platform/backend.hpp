#pragma once
// The platform a program runs its world on. The program owns the frame loop (platform/frame_loop.hpp)
// and the frame's data flows one way through it: the backend gives the frame's input (time,
// pointer, app events, frame size), the program hands it to World::frame with an empty draw list,
// and hands the finished list the frame returns back to the backend to present. A backend is no
// more than that:
//   - open: its own factory (SdlBackend::open, WebBackend::open, a HeadlessBackend);
//   - poll input: beginFrame(), quitRequested();
//   - present a draw list: frameList(), present(), showAtSize();
//   - feed audio: the Device's audio output, the AudioOutput that mixes what the world plays;
//   - files: the data folder is read and written through core/files.hpp over the platform's file
//     system; a platform that must copy it elsewhere listens with files::setFolderChangeListener;
//   - device services (core/device.hpp, what the world itself may ask): screen size, target frame
//     rate, system language, opening an address.
// platform/sdl/ (the window), platform/web/ (the browser) and platform/headless/ (tests, tools)
// implement it. The world never sees a backend: it is handed one as its Device only.

#include "engine/core/device.hpp"
#include "engine/input/frame_input.hpp"

#include <string>

namespace eng {

class DrawList;

class Backend : public Device {
 public:
  // The largest screen side showAtSize() takes: beyond any phone's, a picture shrunk past reading.
  static constexpr int kLargestShownSide = 8192;

  virtual ~Backend() = default;

  // Pumps the platform's events, waits for the frame pacing and returns the frame's input.
  virtual FrameInput beginFrame() = 0;
  // An empty list for the world to draw this frame into, or null when the frame is not shown (the
  // world then builds no draw list). The list stays the backend's.
  virtual DrawList* frameList() { return nullptr; }
  // Shows the list that frameList() gave, finished.
  virtual void present(const DrawList& list) { (void)list; }
  // True once the user asked to quit (the window was closed).
  virtual bool quitRequested() const { return false; }
  // From now on the frames are for a screen of `width` x `height` pixels whatever the real one:
  // the frame input and the screen size give that size, and the picture is scaled to fit the real
  // screen whole, centred (a replay at the size it was recorded on). False, with `error` saying
  // why, when it cannot be shown so.
  virtual bool showAtSize(int width, int height, std::string& error) {
    (void)width;
    (void)height;
    error = "this backend draws at its own size only";
    return false;
  }

  // The check every backend's showAtSize() makes first: false, with `error`, for a size it refuses.
  static bool shownSizeFits(int width, int height, std::string& error) {
    if (width >= 1 && height >= 1 && width <= kLargestShownSide && height <= kLargestShownSide) return true;
    error = "a " + std::to_string(width) + " x " + std::to_string(height) + " screen is beyond what is shown";
    return false;
  }
};

}  // namespace eng
