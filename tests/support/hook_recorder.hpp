#pragma once
// A behaviour that logs which hooks ran, in which order, on which frame.

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"

#include <string>
#include <vector>

namespace testsupport {

class HookRecorder : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<HookRecorder>& t);
  // Shared by every recorder: "label:hook@frame".
  static std::vector<std::string>& log();
  static std::vector<std::string> hooksOf(const std::string& label);

  std::string label = "r";

  void Ping();

 protected:
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onStart() override { note("start"); }
  void onFrame() override { note("frame"); }
  void onPhysicsStep() override { note("physics"); }

 private:
  void note(const char* hook);
};

}  // namespace testsupport
