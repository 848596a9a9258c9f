#pragma once
// Turns a frame's draw list into pixels on an SDL renderer (a window's or a software one): shapes
// are tessellated with smooth edges and drawn with SDL_RenderGeometry, consecutive shapes in one
// call; texts come from the text cache, tinted by their run colours (a text that changes every
// frame from its cached glyphs). Coordinates of the list are
// window pixels with y up; SDL's are y down.

#include "engine/platform/sdl/sdl_text_cache.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/rgba_image.hpp"
#include "engine/render/shape_mesh.hpp"

#include <SDL.h>

#include <string>
#include <vector>

namespace eng {

class SdlFrameRenderer {
 public:
  SdlFrameRenderer(SDL_Renderer* renderer, std::string fontPath);

  // Clears to black and draws every item of the list, in order, on a target `height` pixels high
  // (a first shape that covers the whole target is drawn as the clear colour).
  void render(const DrawList& list, int height);
  // The pixels drawn so far (read before presenting); false when SDL cannot read them back.
  bool readPixels(int width, int height, RgbaImage& out);

  SdlTextCache& texts() { return texts_; }

  // The game's font: fonts/DejaVuSans.ttf in its content folder (defaultContentFolder()).
  static std::string defaultFont();

 private:
  void flushShapes(int height);
  void drawText(const DrawText& text, int height);

  SDL_Renderer* renderer_;
  SdlTextCache texts_;
  ShapeMesh mesh_;
  std::vector<SDL_Vertex> vertices_;
  struct Piece {
    SDL_Texture* texture;  // null for an empty one
    int x;                 // from the line's start
    int width, height;
    Color color;
  };
  std::vector<Piece> parts_;  // the piece being added to a line
  struct Line {
    std::vector<Piece> pieces;
    int width = 0;
  };
  std::vector<Line> lines_;
  bool geometryFailed_ = false;  // reported once
};

}  // namespace eng
