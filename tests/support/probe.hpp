#pragma once
// A behaviour with one field of every kind, for content-file tests.

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"

#include <string>
#include <vector>

namespace testsupport {

class Probe : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<Probe>& t);

  bool flag = false;
  int number = 0;
  float amount = 0;
  std::string words;
  eng::Vec3 where;
  eng::Color tint;
  int mode = 0;
  eng::ObjectRef target;
  std::vector<eng::ObjectRef> targets;
  eng::Template shot;
  eng::Template copyOf;
};

}  // namespace testsupport
