/*
 * Emits bursts of short-lived particles and turns them into shapes for the draw list. play() adds
 * particles at the object's current position, simulate() ages and moves them and removes the
 * expired ones, and appendShapes() draws what is left without changing it. Particles live in world
 * space, so those already emitted do not follow the object when it moves. Randomness comes from a
 * seed held by the effect, which makes a burst repeatable.
 */
#include "engine/render/particle_effect.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"

#include <algorithm>

namespace eng {

void ParticleEffect::describe(TypeBuilder<ParticleEffect>& t) {
  // An empty string means that the value is accepted; other text is the error.
  auto nonNegative = [](float v) { return v >= 0 ? std::string() : std::string("expected 0 or more"); };
  t.field("count", &ParticleEffect::count)
      .check([](const ParticleEffect& p) {
        return p.count >= 0 && p.count <= 10000 ? "" : std::string("expected 0 to 10000 particles");
      })
      .field("speedMin", &ParticleEffect::speedMin)
      .field("speedMax", &ParticleEffect::speedMax)
      .field("lifetime", &ParticleEffect::lifetime)
      .check([](const ParticleEffect& p) {
        // appendShapes() divides by the lifetime, so zero must not get through.
        return p.lifetime > 0 ? "" : std::string("expected a positive number of seconds");
      })
      .field("size", &ParticleEffect::size)
      .check([nonNegative](const ParticleEffect& p) { return nonNegative(p.size); })
      .field("endSize", &ParticleEffect::endSize)
      .check([nonNegative](const ParticleEffect& p) { return nonNegative(p.endSize); })
      .field("startColor", &ParticleEffect::startColor)
      .field("endColor", &ParticleEffect::endColor)
      .field("angle", &ParticleEffect::angle)
      .field("spread", &ParticleEffect::spread)
      .field("gravity", &ParticleEffect::gravity)
      .field("drag", &ParticleEffect::drag)
      .check([nonNegative](const ParticleEffect& p) { return nonNegative(p.drag); })
      .choice("kind", &ParticleEffect::shape, &ShapeDesc::kind,
              {"Circle", "Box", "RoundedBox", "Star", "Polygon", "Ring"})
      .field("points", &ParticleEffect::shape, &ShapeDesc::points)
      .field("innerRatio", &ParticleEffect::shape, &ShapeDesc::innerRatio)
      .field("sortingLayer", &ParticleEffect::sortingLayer)
      .check(
          [](const ParticleEffect& p) { return p.world().system<RenderSystem>().checkLayer(p.sortingLayer); })
      .field("order", &ParticleEffect::order)
      .field("playOnEnable", &ParticleEffect::playOnEnable)
      .method("play", &ParticleEffect::play)
      .method("stop", &ParticleEffect::stop);
}
ENGINE_REGISTER_TYPE(ParticleEffect);

void ParticleEffect::onCreate() {
  // A copy of an effect starts without the original's particles, on a sequence of its own (the
  // same on every run).
  particles_.clear();
  // Mixing in the creation index gives effects that start from the same seed different sequences.
  seed_ ^= static_cast<std::uint32_t>(creationIndex()) * 0x9E3779B9u;
  // Xorshift maps zero to zero, so a zero seed would yield the same number forever.
  if (seed_ == 0) seed_ = 0x2545F491u;
}

void ParticleEffect::onEnable() {
  world().system<RenderSystem>();
  if (playOnEnable) play();
}

float ParticleEffect::random01() {
  // xorshift32: deterministic across runs and platforms, which the tests rely on.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // The top 24 bits fit a float exactly, so the result runs from 0 to just below 1 and never
  // rounds up to 1.
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::play() {
  // An inactive effect emits nothing. Otherwise a new burst joins the particles still alive
  // instead of replacing them.
  if (!isActiveAndEnabled()) return;
  const Vec2 at = object().position().xy();
  // Sorted here, so a speedMin above speedMax still gives a valid range.
  const float lo = std::min(speedMin, speedMax), hi = std::max(speedMin, speedMax);
  for (int i = 0; i < count; ++i) {
    // The spread is centred on the angle: angle 90 with spread 40 gives directions from 70 to 110.
    // Direction draws before speed, and swapping the two would change every seeded burst.
    const float direction = angle + (random01() - 0.5f) * spread;
    const float speed = lo + (hi - lo) * random01();
    particles_.push_back({at, Vec2::fromAngle(direction) * speed, 0});
  }
}

void ParticleEffect::simulate(float dt) {
  if (dt <= 0 || particles_.empty()) return;
  // Drag 2 over 0.1 seconds keeps 0.8 of the velocity. The floor at 0 stops a long step from
  // reversing the motion.
  const float keep = std::max(0.0f, 1 - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity is updated before position, so gravity and drag already act on this step's
    // movement.
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
  }
  // Removal waits until the loop is done, since erasing inside it would invalidate the iteration.
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleEffect::appendShapes(const Affine2& worldToPixels, DrawList& out) const {
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / lifetime, 0.0f, 1.0f);
    // Going from size 1 to endSize 0, a particle at a quarter of its life is drawn at 0.75.
    const float s = size + (endSize - size) * t;
    if (s <= 0) continue;
    DrawShape d{shape, worldToPixels * Affine2::trs(p.position, 0, {s, s}),
                Color::lerp(startColor, endColor, t)};
    // The transform already carries the scale s; any other size here would multiply with it.
    d.shape.size = {1, 1};
    out.add(std::move(d));
  }
}

}  // namespace eng
