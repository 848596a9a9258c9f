/*
 * Loads the controller file named by an animator and reports a load error, or else a parameter
 * that is absent or of another type.
 */
#include "game/hazards/AnimatorCheck.hpp"

#include "engine/anim/anim_file.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

void checkAnimatorParameter(const eng::World& world, const eng::Object& o, const eng::Animator& anim,
                            const std::string& whose, const char* kind, const char* name,
                            eng::AnimParamType type, eng::ContractReport& r) {
  std::string error;
  const auto ctrl = eng::AnimFile::loadController(world.contentDir() + "/anims", anim.controller, error);
  // -1 stands for a missing parameter; the type test below runs only for an index of 0 or more, so
  // `params` is never indexed with -1.
  const int param = ctrl ? ctrl->findParam(name) : -1;
  if (!ctrl)
    r.fail(o, whose + " Animator: " + error);
  else if (param < 0 || ctrl->params[static_cast<std::size_t>(param)].type != type)
    r.fail(o, whose + " animator controller \"" + anim.controller + "\" needs the " + kind + " \"" + name +
                  "\"");
}
