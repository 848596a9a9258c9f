/*
 * Records hook calls from every HookRecorder in one shared log, in call order, with the label and
 * frame number, so tests can compare what ran and when.
 */
#include "support/hook_recorder.hpp"

#include "engine/core/world.hpp"

namespace testsupport {

void HookRecorder::describe(eng::TypeBuilder<HookRecorder>& t) {
  t.field("label", &HookRecorder::label).method("Ping", &HookRecorder::Ping);
}
ENGINE_REGISTER_TYPE(HookRecorder);

std::vector<std::string>& HookRecorder::log() {
  static std::vector<std::string> entries;
  return entries;
}

std::vector<std::string> HookRecorder::hooksOf(const std::string& label) {
  std::vector<std::string> out;
  // Matching the colon too keeps label "a" from catching entries of "ab"; "a:ping@3" comes out as
  // "ping@3".
  for (const auto& e : log())
    if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
  return out;
}

void HookRecorder::Ping() { note("ping"); }

void HookRecorder::note(const char* hook) {
  log().push_back(label + ":" + hook + "@" + std::to_string(world().time().frameCount()));
}

}  // namespace testsupport
