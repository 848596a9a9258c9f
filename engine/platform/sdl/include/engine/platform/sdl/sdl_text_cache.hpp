#pragma once
// Rasterised texts, kept as textures so that a text that does not change is drawn from the cache
// instead of being rendered again (rendering and uploading costs about a hundred times more than
// drawing a cached texture). Texts are rasterised white and tinted when drawn, so a colour or
// opacity change does not rasterise again either. Entries not used for `kKeepFrames` frames are
// dropped at the end of a frame.
//
// A text that changes every frame (a stopwatch) would miss every time; it is laid out instead from
// cached glyphs, each rasterised alone, placed where the whole line's raster puts it: the pen
// advances by the advance the whole-line layout uses, measured once per glyph to 1/64 pixel.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class SdlTextCache {
 public:
  static constexpr std::uint64_t kKeepFrames = 120;

  struct Entry {
    SDL_Texture* texture = nullptr;  // null for an empty text
    int width = 0, height = 0;
    std::uint64_t lastUsed = 0;
  };
  struct Glyph {
    SDL_Texture* texture = nullptr;  // null for a glyph without pixels (a space)
    int width = 0, height = 0;
    int originX = 0;  // the pen's x in the texture (more than 0 for a glyph reaching left of it)
    int right = 0;    // how far its pixels reach right of the pen
    int advance = 0;  // how far a line's layout moves the pen past it, in 1/64 pixels
    std::uint64_t lastUsed = 0;
  };
  struct Stats {
    std::uint64_t hits = 0, misses = 0, evictions = 0;
    std::uint64_t glyphHits = 0, glyphMisses = 0;
  };

  SdlTextCache(SDL_Renderer* renderer, std::string fontPath);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  // The texture of `text` at this font size, rasterised on first use; null when the font cannot
  // be opened (logged once).
  const Entry* get(std::string_view text, int pixelSize);
  // One glyph of the font at this size, rasterised on first use; null without a font.
  const Glyph* glyph(char32_t codepoint, int pixelSize);
  // The kerning a line's layout puts between two glyphs, in 1/64 pixels: the font's pair table
  // where SDL_ttf lays out lines itself, none where it shapes them with HarfBuzz (whose layout of
  // the game's script adds none); 0 without a font.
  int kerning(char32_t previous, char32_t next, int pixelSize);
  // True when this SDL_ttf lays lines out with HarfBuzz.
  static bool shapesWithHarfBuzz();
  // Line height of the font at this size, in pixels (0 without a font).
  int lineHeight(int pixelSize);
  // Ends a frame: drops the entries and glyphs unused for kKeepFrames frames.
  void endFrame();

  const Stats& stats() const { return stats_; }
  std::size_t size() const { return entries_.size(); }
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  TTF_Font* font(int pixelSize);

  SDL_Renderer* renderer_;
  std::string fontPath_;
  std::unordered_map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;  // by pixel size and code point
  std::string key_;
  std::uint64_t frame_ = 1;
  bool fontFailed_ = false;
  Stats stats_;
};

}  // namespace eng
