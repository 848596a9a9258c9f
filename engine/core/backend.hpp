#pragma once
// What a platform backend gives the world: frame timing, the pointer, the screen, device services,
// drawing and the audio output. The SDL backend and the headless one implement the same interface.

#include "engine/core/math.hpp"
#include "engine/input/app_events.hpp"

#include <string>
#include <vector>

namespace eng {

class World;
class AudioOutput;

class Backend {
 public:
  virtual ~Backend() = default;

  // Pumps the platform's events, waits for the frame pacing and returns the real seconds since the
  // previous frame. Writes the pointer state it read into `pointerDown` / `pointerPosition`.
  virtual double beginFrame(bool& pointerDown, Vec2& pointerPosition) = 0;
  // The back key and focus losses since the previous call; the world asks once a frame, right
  // after beginFrame. A backend without them reports none.
  virtual AppEvents takeAppEvents() { return {}; }
  // Step 7 of the frame.
  virtual void draw(World& world) { (void)world; }
  // True once the user asked to quit (the window was closed).
  virtual bool quitRequested() const { return false; }

  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  virtual int targetFrameRate() const { return targetFrameRate_; }
  virtual void setTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }

  // Preferred language of the user as a two-letter code ("en", "es"...); "en" when unknown.
  virtual std::string systemLanguage() const = 0;
  // Opens an address with the system. Addresses come from the program's own settings.
  virtual void openUrl(const std::string& url) = 0;
  // Where the audio system sends its mix; null when the game runs silent. Not owned.
  virtual AudioOutput* audioOutput() const { return audioOutput_; }
  void setAudioOutput(AudioOutput* output) { audioOutput_ = output; }

 protected:
  int targetFrameRate_ = 60;
  AudioOutput* audioOutput_ = nullptr;
};

}  // namespace eng
