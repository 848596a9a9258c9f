#include "engine/platform/sdl/sdl_frame_renderer.hpp"

#include "engine/core/data_folder.hpp"
#include "engine/core/log.hpp"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Clamping first keeps out-of-range colours from wrapping around in the 8-bit result; 0.5 becomes
// 127.5 and rounds to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// True when `item` is an opaque, unrotated box whose solid inside (the fringe aside) covers the
// whole `width` x `height` target: drawn over a clear, it leaves exactly its own colour everywhere.
bool coversTarget(const DrawItem& item, int width, int height) {
  const auto* s = std::get_if<DrawShape>(&item);
  if (!s || s->shape.kind != ShapeKind::Box || s->color.a < 1 || s->toPixels.b != 0 || s->toPixels.c != 0)
    return false;
  const float hx = std::fabs(s->toPixels.a) * s->shape.size.x * 0.5f - ShapeMesh::kFringePixels;
  const float hy = std::fabs(s->toPixels.d) * s->shape.size.y * 0.5f - ShapeMesh::kFringePixels;
  const float x = s->toPixels.tx, y = s->toPixels.ty;
  return x - hx <= 0 && x + hx >= static_cast<float>(width) && y - hy <= 0 &&
         y + hy >= static_cast<float>(height);
}

// The code point at the front of `s`, removed from it; U+FFFD for a malformed sequence (one byte
// of it consumed).
char32_t popCodePoint(std::string_view& s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
  char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  bool ok = length != 0 && length <= s.size();
  for (std::size_t i = 1; ok && i < length; ++i) {
    ok = (byte(i) & 0xC0) == 0x80;
    c = c << 6 | (byte(i) & 0x3F);
  }
  s.remove_prefix(ok ? length : 1);
  return ok ? c : U'\uFFFD';
}

}  // namespace

std::string SdlFrameRenderer::defaultFont() { return defaultContentFolder() + "/fonts/DejaVuSans.ttf"; }

SdlFrameRenderer::SdlFrameRenderer(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), texts_(renderer, std::move(fontPath)) {}

void SdlFrameRenderer::render(const DrawList& list, int height) {
  // A first shape that covers the whole target (the camera's background) becomes the clear
  // colour: the same pixels, without filling the frame twice, which costs a software rasteriser
  // (a browser without a GPU) a whole frame of pixels. Only without a logical size: a clear then
  // also paints the letterbox around the picture, which stays black.
  const auto& items = list.items();
  int width = 0, logicalW = 0, logicalH = 0;
  SDL_GetRendererOutputSize(renderer_, &width, nullptr);
  SDL_RenderGetLogicalSize(renderer_, &logicalW, &logicalH);
  const bool backgroundFirst =
      !items.empty() && logicalW == 0 && logicalH == 0 && coversTarget(items.front(), width, height);
  const Color clear = backgroundFirst ? std::get<DrawShape>(items.front()).color : Color{0, 0, 0, 1};
  SDL_SetRenderDrawColor(renderer_, channel(clear.r), channel(clear.g), channel(clear.b), 255);
  SDL_RenderClear(renderer_);
  // Untextured geometry ignores alpha unless the draw blend mode is set.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  mesh_.clear();
  for (std::size_t i = backgroundFirst ? 1 : 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (const auto* s = std::get_if<DrawShape>(&item)) {
      mesh_.add(*s);
    } else {
      flushShapes(height);
      drawText(std::get<DrawText>(item), height);
    }
  }
  flushShapes(height);
  texts_.endFrame();
}

void SdlFrameRenderer::flushShapes(int height) {
  if (mesh_.indices().empty()) {
    mesh_.clear();
    return;
  }
  const float h = static_cast<float>(height);
  vertices_.resize(mesh_.vertices().size());
  SDL_Vertex* out = vertices_.data();
  // A shape's vertices share one or two colours: each is converted once per run of equal ones.
  Color last{-1, -1, -1, -1};
  SDL_Color bytes{};
  for (const MeshVertex& v : mesh_.vertices()) {
    if (!(v.color == last)) {
      last = v.color;
      bytes = {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)};
    }
    *out++ = {{v.position.x, h - v.position.y}, bytes, {0, 0}};
  }
  if (SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                         mesh_.indices().data(), static_cast<int>(mesh_.indices().size())) != 0) {
    if (!geometryFailed_) logError("drawing: SDL_RenderGeometry failed: ", SDL_GetError());
    geometryFailed_ = true;
  }
  mesh_.clear();
}

void SdlFrameRenderer::drawText(const DrawText& text, int height) {
  const int size = std::clamp(static_cast<int>(std::lround(text.pixelSize)), 1, 1000);
  const int lineHeight = texts_.lineHeight(size);
  if (lineHeight <= 0 || text.opacity <= 0) return;

  // Split the runs into lines at '\n' (and, for a wrapping text, before a word that would pass the
  // box's width); every piece is one cached texture of a whole line part, or of one word and its
  // space, or, for a text that changes every frame, the cached glyphs of such a piece.
  const int wrapWidth = text.wrap ? static_cast<int>(text.boxMax.x - text.boxMin.x) : 0;
  auto add = [&](std::string_view piece, Color color) {
    parts_.clear();
    int width = 0;
    if (text.changing) {
      // As the whole line's raster: glyphs at the pen, the line moved right as far as a glyph
      // reaches left of its start, as wide as its pixels and its pen reach.
      int pen = 0;  // in 1/64 pixels
      int shift = 0, right = 0;
      char32_t previous = 0;
      while (!piece.empty()) {
        const char32_t c = popCodePoint(piece);
        if (previous) pen += texts_.kerning(previous, c, size);
        previous = c;
        const SdlTextCache::Glyph* g = texts_.glyph(c, size);
        if (!g) return;
        parts_.push_back({g->texture, (pen >> 6) - g->originX, g->width, g->height, color});
        shift = std::max(shift, g->originX - (pen >> 6));
        right = std::max(right, (pen >> 6) + g->right);
        pen += g->advance;
      }
      for (Piece& p : parts_) p.x += shift;
      width = shift + std::max(right, pen >> 6);
    } else {
      const SdlTextCache::Entry* e = texts_.get(piece, size);
      if (!e) return;
      parts_.push_back({e->texture, 0, e->width, e->height, color});
      width = e->width;
    }
    if (wrapWidth > 0 && !lines_.back().pieces.empty() && lines_.back().width + width > wrapWidth)
      lines_.emplace_back();
    Line& line = lines_.back();
    for (Piece p : parts_) {
      p.x += line.width;
      line.pieces.push_back(p);
    }
    line.width += width;
  };
  lines_.assign(1, {});
  for (const TextRun& run : text.runs) {
    std::string_view rest = run.text;
    while (true) {
      const std::size_t nl = rest.find('\n');
      std::string_view part = rest.substr(0, nl);
      while (wrapWidth > 0 && !part.empty()) {
        const std::size_t space = part.find(' ');
        const std::size_t end = space == std::string_view::npos ? part.size() : space + 1;
        add(part.substr(0, end), run.color);
        part.remove_prefix(end);
      }
      if (!part.empty()) add(part, run.color);
      if (nl == std::string_view::npos) break;
      lines_.emplace_back();
      rest = rest.substr(nl + 1);
    }
  }

  const float total = static_cast<float>(lineHeight) * static_cast<float>(lines_.size());
  const float boxTop = static_cast<float>(height) - text.boxMax.y;  // SDL y of the box's top
  const float boxHeight = text.boxMax.y - text.boxMin.y;
  float y = boxTop;
  if (text.vAlign == VAlign::Middle) y = boxTop + (boxHeight - total) * 0.5f;
  if (text.vAlign == VAlign::Bottom) y = boxTop + boxHeight - total;
  const float boxWidth = text.boxMax.x - text.boxMin.x;
  for (const Line& line : lines_) {
    float x = text.boxMin.x;
    if (text.hAlign == HAlign::Center) x += (boxWidth - static_cast<float>(line.width)) * 0.5f;
    if (text.hAlign == HAlign::Right) x += boxWidth - static_cast<float>(line.width);
    x = std::round(x);
    for (const Piece& p : line.pieces) {
      if (!p.texture) continue;
      SDL_SetTextureColorMod(p.texture, channel(p.color.r), channel(p.color.g), channel(p.color.b));
      SDL_SetTextureAlphaMod(p.texture, channel(p.color.a * text.opacity));
      const SDL_FRect dst{x + static_cast<float>(p.x), std::round(y), static_cast<float>(p.width),
                          static_cast<float>(p.height)};
      SDL_RenderCopyF(renderer_, p.texture, nullptr, &dst);
    }
    y += static_cast<float>(lineHeight);
  }
}

bool SdlFrameRenderer::readPixels(int width, int height, RgbaImage& out) {
  out.width = width;
  out.height = height;
  // Four bytes per pixel with no row padding, matching the pitch of width * 4 passed below. The
  // cast comes first so that the product is computed in size_t rather than int.
  out.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), width * 4) != 0) {
    logError("drawing: cannot read the frame back: ", SDL_GetError());
    out = {};
    return false;
  }
  return true;
}

}  // namespace eng
