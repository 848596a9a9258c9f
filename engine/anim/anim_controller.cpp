/*
 * Linear lookups that turn a state or parameter name into its index in the controller's lists, or
 * -1 when none matches.
 */
#include "engine/anim/anim_controller.hpp"

namespace eng {

int AnimController::findState(std::string_view n) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimController::findParam(std::string_view n) const {
  for (std::size_t i = 0; i < params.size(); ++i)
    if (params[i].name == n) return static_cast<int>(i);
  return -1;
}

}  // namespace eng
