#pragma once
// A burst of simple particles: play() emits `count` particles at the object's world position, each
// flying off in a random direction within `spread` degrees around `angle`, at a random speed from
// `speedMin` to `speedMax`. They live `lifetime` seconds of game time (a pause freezes them), shrink
// or grow from `size` to `endSize` and fade from `startColor` to `endColor`, and stay where they
// were emitted when the object moves on. Drawn like sprites, on `sortingLayer` at `order`.

#include "engine/core/component.hpp"
#include "engine/core/fwd.hpp"
#include "engine/math/math.hpp"
#include "engine/render/draw_list.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class ParticleEffect : public Component {
 public:
  int count = 24;
  float speedMin = 1, speedMax = 3;  // world units per second
  float lifetime = 0.8f;             // game seconds
  float size = 0.25f, endSize = 0;   // world units
  Color startColor;
  Color endColor = Color{1, 1, 1, 0};
  float angle = 90, spread = 360;  // degrees
  Vec2 gravity;                    // world units per second squared
  float drag = 0;                  // share of the speed lost per second
  ShapeDesc shape{.kind = ShapeKind::Circle};
  std::string sortingLayer = "Effects";
  int order = 0;
  bool playOnEnable = false;

  struct Particle {
    Vec2 position, velocity;
    float age = 0;
  };

  static void describe(TypeBuilder<ParticleEffect>& t);

  // Emits a new burst; particles of an earlier burst still in the air go on.
  void play();
  // Removes every particle at once.
  void stop() { particles_.clear(); }
  // True while any particle is alive.
  bool isPlaying() const { return !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances the particles by `dt` game seconds (the render system calls it every frame).
  void simulate(float dt);
  // The shapes of the live particles, through `worldToPixels`.
  void appendShapes(const Affine2& worldToPixels, DrawList& out) const;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override { stop(); }

 private:
  float random01();

  std::vector<Particle> particles_;
  std::uint32_t seed_ = 0x2545F491u;
};

}  // namespace eng
