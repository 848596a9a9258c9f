#pragma once
// An engine subsystem (physics, animation, drawing, audio...) attached to a world. Systems are
// created on first use through World::system<T>() and called at fixed points of the frame.

namespace eng {

class World;
class DrawList;

class System {
 public:
  explicit System(World& world) : world_(world) {}
  virtual ~System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  // Lower runs first at every call point.
  virtual int order() const { return 0; }
  // Step 1, right after the clocks and the pointer were read (UI pointer routing).
  virtual void frameStart() {}
  // Step 3, after every behaviour's physics-step hook: simulate one fixed step and dispatch its events.
  virtual void physicsStep(float dt) { (void)dt; }
  // Step 4, after every behaviour's frame hook (animations, particles, sound).
  virtual void lateFrame() {}
  // Step 7: appends this system's items to the frame's draw list, for a frame of this size in pixels.
  virtual void draw(DrawList& list, int width, int height) {
    (void)list;
    (void)width;
    (void)height;
  }
  // Just before the objects of the old scene are destroyed by a scene load.
  virtual void beforeSceneUnload() {}

 protected:
  World& world() const { return world_; }

 private:
  World& world_;
};

}  // namespace eng
