#pragma once
// The services of the device the world runs on, which the program provides: what a behaviour may
// ask of the platform beside the frame's input and output (an address opened, the user's language,
// the frame rate wanted, where the sound goes, a vibration). The world is handed one when it is made
// and reaches it through `World::device()`; a backend is one (platform/backend.hpp), a test may give
// its own.

#include <string>

namespace eng {

class AudioOutput;

class Device {
 public:
  virtual ~Device() = default;

  // The screen's size in pixels, before the first frame gives the frame's own.
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  virtual int targetFrameRate() const { return targetFrameRate_; }
  virtual void setTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }

  // Preferred language of the user as a two-letter code ("en", "es"...); "en" when unknown.
  virtual std::string systemLanguage() const = 0;
  // Opens an address with the system. Addresses come from the program's own settings.
  virtual void openUrl(const std::string& url) = 0;
  // A short vibration, `milliseconds` long, where the device has one (a phone's browser); nothing
  // elsewhere.
  virtual void vibrate(int milliseconds) { (void)milliseconds; }
  // Where the audio system sends its mix; null when the game runs silent. Not owned.
  virtual AudioOutput* audioOutput() const { return audioOutput_; }
  void setAudioOutput(AudioOutput* output) { audioOutput_ = output; }

 protected:
  int targetFrameRate_ = 60;
  AudioOutput* audioOutput_ = nullptr;
};

}  // namespace eng
