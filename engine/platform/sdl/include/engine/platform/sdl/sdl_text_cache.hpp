#pragma once
// Rasterised texts, kept as textures so that a text that does not change is drawn from the cache
// instead of being rendered again (rendering and uploading costs about a hundred times more than
// drawing a cached texture). Texts are rasterised white and tinted when drawn, so a colour or
// opacity change does not rasterise again either. Entries not used for `kKeepFrames` frames are
// dropped at the end of a frame.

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
  struct Stats {
    std::uint64_t hits = 0, misses = 0, evictions = 0;
  };

  SdlTextCache(SDL_Renderer* renderer, std::string fontPath);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  // The texture of `text` at this font size, rasterised on first use; null when the font cannot
  // be opened (logged once).
  const Entry* get(std::string_view text, int pixelSize);
  // Line height of the font at this size, in pixels (0 without a font).
  int lineHeight(int pixelSize);
  // Ends a frame: drops the entries unused for kKeepFrames frames.
  void endFrame();

  const Stats& stats() const { return stats_; }
  std::size_t size() const { return entries_.size(); }

 private:
  TTF_Font* font(int pixelSize);

  SDL_Renderer* renderer_;
  std::string fontPath_;
  std::unordered_map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::string key_;
  std::uint64_t frame_ = 1;
  bool fontFailed_ = false;
  Stats stats_;
};

}  // namespace eng
