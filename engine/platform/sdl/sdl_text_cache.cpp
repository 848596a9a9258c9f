/*
 * Turns strings and single glyphs into white SDL textures, keyed by content and pixel size, and
 * keeps them from frame to frame. A lookup that hits stamps the entry with the current frame
 * number; a miss rasterises with a font opened once per size and stores the result. endFrame()
 * destroys what has gone unused for kKeepFrames frames, then advances the frame number, so it
 * belongs after a frame's last lookup. The cache owns the textures it hands out.
 */
#include "engine/platform/sdl/sdl_text_cache.hpp"

#include "engine/core/log.hpp"

#include <algorithm>

namespace eng {
namespace {

// Glyphs are rasterised white so that a colour modulation while drawing can tint them: one texture
// serves every text colour.
constexpr SDL_Color kWhite{255, 255, 255, 255};

// Each byte after the first carries six bits: U+00E9 becomes 0xC3 (0xC0 | 3), then 0xA9 (0x80 |
// 0x29).
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool SdlTextCache::shapesWithHarfBuzz() {
  int major = 0;
  TTF_GetHarfBuzzVersion(&major, nullptr, nullptr);
  return major > 0;
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {
  if (TTF_Init() != 0) logError("text: cannot start SDL_ttf: ", TTF_GetError());
}

// The renderer must still exist here, since destroying it also frees its textures. Fonts are
// closed before TTF_Quit() shuts down the library they rest on.
SdlTextCache::~SdlTextCache() {
  for (auto& [key, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  for (auto& [key, g] : glyphs_)
    if (g.texture) SDL_DestroyTexture(g.texture);
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  TTF_Quit();
}

// The first failure is logged and stops further opening attempts at any size; sizes already open
// keep working, and the others get a cached null.
TTF_Font* SdlTextCache::font(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = fontFailed_ ? nullptr : TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!f && !fontFailed_) {
    fontFailed_ = true;
    logError("text: cannot open the font ", fontPath_, ": ", TTF_GetError(), "; texts are not drawn");
  }
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  fonts_.emplace(pixelSize, f);
  return f;
}

int SdlTextCache::lineHeight(int pixelSize) {
  TTF_Font* f = font(pixelSize);
  return f ? TTF_FontLineSkip(f) : 0;
}

const SdlTextCache::Entry* SdlTextCache::get(std::string_view text, int pixelSize) {
  // The size's bytes have a fixed length and come first, so equal texts at two sizes get separate
  // keys.
  key_.assign(reinterpret_cast<const char*>(&pixelSize), sizeof pixelSize);
  key_.append(text);
  if (auto it = entries_.find(key_); it != entries_.end()) {
    ++stats_.hits;
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* f = font(pixelSize);
  if (!f) return nullptr;
  ++stats_.misses;
  Entry e;
  e.lastUsed = frame_;
  if (!text.empty()) {
    const std::string s(text);
    // A failed render is stored as well, so a text in steady use is not rendered and logged again
    // each frame.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), kWhite);
    if (!surface) {
      logError("text: cannot render \"", s, "\": ", TTF_GetError());
    } else {
      e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      e.width = surface->w;
      e.height = surface->h;
      SDL_FreeSurface(surface);
      if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
  } else {
    e.height = TTF_FontHeight(f);
  }
  return &entries_.emplace(key_, e).first->second;
}

const SdlTextCache::Glyph* SdlTextCache::glyph(char32_t codepoint, int pixelSize) {
  // Size in the upper 32 bits, code point in the lower: size 20 with U+0041 gives 0x1400000041.
  const std::uint64_t key = static_cast<std::uint64_t>(pixelSize) << 32 | codepoint;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) {
    ++stats_.glyphHits;
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* f = font(pixelSize);
  if (!f) return nullptr;
  ++stats_.glyphMisses;
  Glyph g;
  g.lastUsed = frame_;
  const auto c = static_cast<Uint32>(codepoint);
  int minX = 0, maxX = 0;
  if (TTF_GlyphMetrics32(f, c, &minX, &maxX, nullptr, nullptr, nullptr) == 0) {
    // How far the glyph reaches left of the pen: a minX of -2 gives 2, a positive one gives 0.
    g.originX = std::max(0, -minX);
    g.right = maxX;
  }
  // A line of 65 of this glyph is 64 advances wider than one alone: the advance in 1/64 pixels,
  // with whatever rounding the line layout applies between glyphs.
  std::string one, line;
  appendUtf8(one, codepoint);
  for (int i = 0; i < 65; ++i) line += one;
  int oneWidth = 0, lineWidth = 0;
  // For example, widths of 10 and 666 give 656, an advance of 10.25 pixels.
  if (TTF_SizeUTF8(f, one.c_str(), &oneWidth, nullptr) == 0 &&
      TTF_SizeUTF8(f, line.c_str(), &lineWidth, nullptr) == 0)
    g.advance = lineWidth - oneWidth;
  if (SDL_Surface* surface = TTF_RenderGlyph32_Blended(f, c, kWhite)) {
    g.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    g.width = surface->w;
    g.height = surface->h;
    SDL_FreeSurface(surface);
    if (g.texture) SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
  } else {
    logError("text: cannot render the glyph of code point ", static_cast<unsigned>(codepoint), ": ",
             TTF_GetError());
  }
  return &glyphs_.emplace(key, g).first->second;
}

int SdlTextCache::kerning(char32_t previous, char32_t next, int pixelSize) {
  TTF_Font* f = font(pixelSize);
  static const bool harfBuzz = shapesWithHarfBuzz();  // the library's build: asked once
  if (!f || !TTF_GetFontKerning(f) || harfBuzz) return 0;
  // Whole pixels are scaled to the 1/64 unit of the advance, so -1 becomes -64.
  return TTF_GetFontKerningSizeGlyphs32(f, static_cast<Uint32>(previous), static_cast<Uint32>(next)) * 64;
}

namespace {

// Drops the map's values unused for `keep` frames, counting them.
template <class Map>
void dropUnused(Map& map, std::uint64_t frame, std::uint64_t keep, std::uint64_t& evictions) {
  for (auto it = map.begin(); it != map.end();) {
    // Stamps never exceed `frame`, so the unsigned difference cannot wrap. With a `keep` of 3, a
    // value last used in frame 10 goes at the end of frame 13.
    if (frame - it->second.lastUsed >= keep) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = map.erase(it);
      ++evictions;
    } else {
      ++it;
    }
  }
}

}  // namespace

void SdlTextCache::endFrame() {
  dropUnused(entries_, frame_, kKeepFrames, stats_.evictions);
  dropUnused(glyphs_, frame_, kKeepFrames, stats_.evictions);
  ++frame_;
}

}  // namespace eng
