#pragma once
// The clocks of a world. Game time runs at real time x time scale and stops at scale 0;
// real time never stops. A frame never advances game time by more than kMaxFrameGameTime.

#include <cstdint>

namespace eng {

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxFrameGameTime = 1.0f / 3.0f;

  double realTime() const { return realTime_; }
  double gameTime() const { return gameTime_; }
  // Game time of the current frame (0 while the time scale is 0); inside a physics-step hook,
  // the fixed step length.
  float deltaTime() const { return inPhysicsStep_ ? kFixedStep : gameDelta_; }
  float realDeltaTime() const { return realDelta_; }
  float fixedDeltaTime() const { return kFixedStep; }
  float timeScale() const { return timeScale_; }
  // Negative values are taken as 0.
  void setTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
  // Game seconds since the current scene was loaded.
  float timeSinceSceneLoad() const { return static_cast<float>(gameTime_ - sceneLoadGameTime_); }
  std::uint64_t frameCount() const { return frame_; }

 private:
  friend class World;
  void advance(double realSeconds) {
    ++frame_;
    realDelta_ = static_cast<float>(realSeconds);
    realTime_ += realSeconds;
    double g = realSeconds * timeScale_;
    if (g > kMaxFrameGameTime) g = kMaxFrameGameTime;
    gameDelta_ = static_cast<float>(g);
    gameTime_ += g;
  }

  double realTime_ = 0;
  double gameTime_ = 0;
  double sceneLoadGameTime_ = 0;
  float realDelta_ = 0;
  float gameDelta_ = 0;
  float timeScale_ = 1;
  bool inPhysicsStep_ = false;
  std::uint64_t frame_ = 0;
};

}  // namespace eng
