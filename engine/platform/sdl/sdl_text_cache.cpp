/*
 * Keeps rendered texts as textures, looked up by font size and text. get() returns a stored entry
 * or rasterises a new one through font(), which opens one font per pixel size. Both stamp the
 * entry with the current frame number, and endFrame() uses that stamp to drop stale entries before
 * advancing the number. The renderer must outlive the cache, which destroys its textures itself.
 */
#include "engine/platform/sdl/sdl_text_cache.hpp"

#include "engine/core/log.hpp"

namespace eng {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {
  if (TTF_Init() != 0) logError("text: cannot start SDL_ttf: ", TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
  for (auto& [key, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  // Fonts have to be closed before TTF_Quit shuts the library down.
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  TTF_Quit();
}

TTF_Font* SdlTextCache::font(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = fontFailed_ ? nullptr : TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!f && !fontFailed_) {
    fontFailed_ = true;
    logError("text: cannot open the font ", fontPath_, ": ", TTF_GetError(), "; texts are not drawn");
  }
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A null is stored too. After the first failure no new size is tried, while sizes opened earlier
  // keep working.
  fonts_.emplace(pixelSize, f);
  return f;
}

int SdlTextCache::lineHeight(int pixelSize) {
  TTF_Font* f = font(pixelSize);
  return f ? TTF_FontLineSkip(f) : 0;
}

const SdlTextCache::Entry* SdlTextCache::get(std::string_view text, int pixelSize) {
  // The size's raw bytes come first and have a fixed length, so one text at two sizes makes two
  // distinct keys.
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
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
      // The entry is still stored, without a texture and with zero size, so the failure is not
      // repeated every frame while the text stays in use.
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
  // The pointer survives later insertions, as map nodes do not move, but not the endFrame() that
  // evicts the entry.
  return &entries_.emplace(key_, e).first->second;
}

void SdlTextCache::endFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry last used in frame 1 goes at the end of frame 121, when 121 - 1 reaches 120.
    if (frame_ - it->second.lastUsed >= kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
      ++stats_.evictions;
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace eng
