/*
 * Updates the registered animators in order of creation and hands out parsed controllers by name,
 * loading each name on first request. Animators enter and leave through add and remove. While
 * lateFrame walks the list both keep its length fixed, so a clip event may enable or disable
 * animators during the walk.
 */
#include "engine/anim/anim_system.hpp"

#include "engine/anim/anim_controller.hpp"
#include "engine/anim/anim_file.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"

#include <algorithm>

namespace eng {

std::shared_ptr<const AnimController> AnimSystem::controller(const std::string& name, std::string& error) {
  auto it = controllers_.find(name);
  if (it == controllers_.end()) {
    Loaded l;
    l.controller = AnimFile::loadController(world().contentDir() + "/anims", name, l.error);
    it = controllers_.emplace(name, std::move(l)).first;
  }
  error = it->second.error;
  return it->second.controller;
}

void AnimSystem::add(Animator& a) {
  if (updating_) {
    added_.push_back(&a);
    return;
  }
  const auto at = std::upper_bound(animators_.begin(), animators_.end(), &a, [](Animator* x, Animator* y) {
    return x->creationIndex() < y->creationIndex();
  });
  animators_.insert(at, &a);
}

void AnimSystem::remove(Animator& a) {
  std::erase(added_, &a);
  // Erasing here would shift later animators down one slot and the running loop would skip one.
  if (updating_)
    std::replace(animators_.begin(), animators_.end(), &a, static_cast<Animator*>(nullptr));
  else
    std::erase(animators_, &a);
}

void AnimSystem::lateFrame() {
  const Time& time = world().time();
  updating_ = true;
  for (std::size_t i = 0, n = animators_.size(); i < n; ++i)
    if (Animator* a = animators_[i]; a && a->isActiveAndEnabled())
      a->update(a->useRealTime ? time.realDeltaTime() : time.deltaTime());
  updating_ = false;
  std::erase(animators_, nullptr);
  // Must follow the clearing of updating_, or add would queue them again.
  auto added = std::move(added_);
  added_.clear();
  for (Animator* a : added) add(*a);
}

}  // namespace eng
