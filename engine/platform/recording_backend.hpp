#pragma once
// A backend decorator that passes everything through to the real backend and writes down the
// pointer of every frame, for --record. The recording is saved by save() (and by the destructor).

#include "engine/platform/backend.hpp"
#include "engine/platform/replay_file.hpp"

#include <string>

namespace eng {

class RecordingBackend : public Backend {
 public:
  RecordingBackend(Backend& inner, std::string path);
  ~RecordingBackend() override;
  RecordingBackend(const RecordingBackend&) = delete;
  RecordingBackend& operator=(const RecordingBackend&) = delete;

  double beginFrame(bool& pointerDown, Vec2& pointerPosition) override;
  void draw(World& world) override { inner_.draw(world); }
  bool quitRequested() const override { return inner_.quitRequested(); }
  int screenWidth() const override { return inner_.screenWidth(); }
  int screenHeight() const override { return inner_.screenHeight(); }
  int targetFrameRate() const override { return inner_.targetFrameRate(); }
  void setTargetFrameRate(int fps) override { inner_.setTargetFrameRate(fps); }
  std::string systemLanguage() const override { return inner_.systemLanguage(); }
  void openUrl(const std::string& url) override { inner_.openUrl(url); }

  // Writes the file atomically; false (logged) when it cannot be written. Later frames are still
  // recorded and a later save() writes them too.
  bool save();
  const ReplayData& data() const { return data_; }

 private:
  Backend& inner_;
  std::string path_;
  ReplayData data_;
  bool saved_ = false;
};

}  // namespace eng
