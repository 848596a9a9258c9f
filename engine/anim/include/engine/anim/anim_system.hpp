#pragma once
// The animation system: updates every enabled Animator on an active object once a frame, in
// creation order, after every behaviour's onFrame (see Animator for what an update does), and
// keeps the controllers of content/anims/ parsed once per world.

#include "engine/core/system.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AnimController;
class Animator;

class AnimSystem : public System {
 public:
  using System::System;

  void lateFrame() override;

  // The controller content/anims/NAME.json; null with `error` naming the file, the state, the
  // clip, the track and the key that are wrong. Failures are remembered like successes.
  std::shared_ptr<const AnimController> controller(const std::string& name, std::string& error);
  // Drops the controllers read so far, failures too: the next ask reads the files again (after
  // they changed on disk: the live reload). Animators keep the controller they have.
  void forgetControllers() { controllers_.clear(); }

 private:
  friend class Animator;
  void add(Animator& a);
  void remove(Animator& a);

  struct Loaded {
    std::shared_ptr<const AnimController> controller;
    std::string error;
  };
  std::map<std::string, Loaded, std::less<>> controllers_;
  std::vector<Animator*> animators_;  // creation order; null where removed during an update
  std::vector<Animator*> added_;      // enabled during an update, joined after it
  bool updating_ = false;
};

}  // namespace eng
