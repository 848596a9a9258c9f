#pragma once
// An animation state machine as content gives it: parameters, states holding clips, a default
// state and transitions on parameter conditions. Shared read-only by the Animators that use it;
// each Animator keeps its own parameter values and current state.

#include "engine/anim/anim_clip.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class AnimParamType { Bool, Int, Float, Trigger };

struct AnimParam {
  std::string name;
  AnimParamType type = AnimParamType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimCondition {
  enum class Op { Equals, NotEquals, Greater, Less, Set };
  int param = 0;  // index into AnimController::params
  Op op = Op::Set;
  float value = 0;
};

struct AnimTransition {
  int from = -1;  // state index; -1: from any state (never to the state it is already in)
  int to = 0;
  std::vector<AnimCondition> conditions;  // all must hold
  bool afterClipEnd = false;              // also wait until the state's clip has played once through
};

struct AnimState {
  std::string name;
  std::shared_ptr<const AnimClip> clip;  // null: a state that keys nothing
  float speed = 1;
};

class AnimController {
 public:
  std::string name;
  std::vector<AnimParam> params;
  std::vector<AnimState> states;
  int defaultState = 0;
  // Any-state transitions first, then by state, each in file order: the first that holds is taken.
  std::vector<AnimTransition> transitions;

  int findState(std::string_view n) const;
  int findParam(std::string_view n) const;
};

}  // namespace eng
