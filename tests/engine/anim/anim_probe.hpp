#pragma once
// Components for animation tests: AnimProbe holds a field of every kind a track can key (the
// offset reports its writes, as a component that rebuilds something would); AnimListener records
// the animation events it receives.

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"

#include <string>
#include <vector>

namespace animtest {

class AnimProbe : public eng::Component {
 public:
  static void describe(eng::TypeBuilder<AnimProbe>& t);

  eng::Color color{1, 1, 1, 1};
  eng::Vec2 offset;
  eng::Vec3 where;
  float amount = 0;
  int count = -1;
  bool on = false;
  std::string label;
  int offsetWrites = 0;

 private:
  void offsetChanged() { ++offsetWrites; }
};

class AnimListener : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<AnimListener>& t);

  std::vector<std::string> heard;

 private:
  void ping();
  void take(float v);
};

}  // namespace animtest
