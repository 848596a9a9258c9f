#pragma once
// The world's view of the platform it runs on. The frame's data flows one way: at the start of a
// frame the backend hands the world the frame's input (time, pointer, app events, frame size); at
// its end the world hands the backend the finished draw list to present, and the audio system
// hands the output its mixer's state. A backend is no more than that:
//   - open: its own factory (SdlBackend::open, WebBackend::open, a HeadlessBackend);
//   - poll input: beginFrame(), quitRequested();
//   - present a draw list: frameList(), present();
//   - feed audio: audioOutput(), the AudioOutput that mixes what the world plays;
//   - files: the data folder is read and written through core/files.hpp over the platform's file
//     system; a platform that must copy it elsewhere listens with files::setFolderChangeListener;
//   - device services: screen size, target frame rate, system language, opening an address.
// platform/sdl/ (the window), platform/web/ (the browser) and platform/headless/ (tests, tools)
// implement it.

#include "engine/core/device.hpp"
#include "engine/input/frame_input.hpp"

namespace eng {

class DrawList;

class Backend : public Device {
 public:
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
  // Device services (screen size, frame rate, language, addresses, audio output): core/device.hpp.
};

}  // namespace eng
