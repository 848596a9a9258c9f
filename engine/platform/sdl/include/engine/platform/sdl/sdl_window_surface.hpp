#pragma once
// What the window backend and the browser backend share over SDL's video: the hints they set
// before SDL starts, the window (or the page's canvas) with its renderer and the subsystems they
// started, the drawing's size in pixels handed on to the pointer reader, the frame's draw list
// drawn through SdlFrameRenderer, and opening an address with SDL_OpenURL.

#include "engine/platform/sdl/sdl_frame_renderer.hpp"
#include "engine/platform/sdl/sdl_pointer_reader.hpp"
#include "engine/render/draw_list.hpp"

#include <SDL.h>

#include <memory>
#include <string>

namespace eng {

class SdlWindowSurface {
 public:
  SdlWindowSurface() = default;
  // The frame renderer, the renderer and the window, then the subsystems start() started.
  ~SdlWindowSurface();
  SdlWindowSurface(const SdlWindowSurface&) = delete;
  SdlWindowSurface& operator=(const SdlWindowSurface&) = delete;

  // Sets the hints both backends need and starts SDL's video and events; false, with `error`
  // saying why, when SDL cannot start them.
  bool start(std::string& error);
  // Gives up the subsystems start() started before the surface goes (SDL chose no usable driver).
  void stop();

  // Measures the drawing in pixels and the window in points, and tells the pointer reader.
  void refreshSize(SdlPointerReader& pointer);
  // The frame's draw list, emptied.
  DrawList* frameList();
  // Draws `list` into the renderer (not presented yet); the frame renderer is made on first use.
  void draw(const DrawList& list);
  // The whole drawing as it stands, bars and all, in the window's pixels; false (logged, `out`
  // emptied) when the renderer cannot read it back.
  bool readWindow(RgbaImage& out);
  // From now on the frames are drawn for a screen of `width` x `height` pixels whatever the real
  // one, scaled to fit it whole and centred (a replay at the size it was recorded on); false, with
  // `error` saying why, when the renderer cannot.
  bool fixSize(int width, int height, std::string& error);
  // The size the frames are drawn for: the fixed one, or the real drawing's.
  int frameWidth() const { return fixedW_ > 0 ? fixedW_ : pixelsW; }
  int frameHeight() const { return fixedH_ > 0 ? fixedH_ : pixelsH; }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  int pixelsW = 0, pixelsH = 0;
  std::unique_ptr<SdlFrameRenderer> frame;

 private:
  DrawList list_;
  bool started_ = false;
  int fixedW_ = 0, fixedH_ = 0;
};

// Opens an address with the system (a new tab in a browser). The addresses are settings of the
// program; SDL opens them without a shell and may report success when nothing opened, so the
// attempt is logged.
void openUrlWithSystem(const std::string& url);

}  // namespace eng
