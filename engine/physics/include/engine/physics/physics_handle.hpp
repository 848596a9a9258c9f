#pragma once
// Where a physics component sits inside the PhysicsWorld: a slot index and the slot's generation.
// A copy of a component starts outside the simulation, so copying a handle gives an empty one.

#include <cstdint>

namespace eng {

class PhysicsHandle {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  PhysicsHandle() = default;
  PhysicsHandle(const PhysicsHandle&) {}
  PhysicsHandle& operator=(const PhysicsHandle&) = delete;

  bool valid() const { return index_ != kNone; }
  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }
  void set(std::uint32_t index, std::uint32_t generation) {
    index_ = index;
    generation_ = generation;
  }
  void clear() { index_ = kNone; }

 private:
  std::uint32_t index_ = kNone;
  std::uint32_t generation_ = 0;
};

}  // namespace eng
