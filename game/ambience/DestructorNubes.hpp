#pragma once
// The cloud remover: a trigger area across the clouds' path. A body entering it whose object is
// tagged "Nube" is destroyed with its object; other bodies pass untouched.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

#include <string_view>

class DestructorNubes : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<DestructorNubes>& t);
  // Only clouds are removed: no other body makes a pair with its trigger.
  static constexpr std::string_view kHeardTags[] = {"Nube"};

 protected:
  void onTriggerEnter(eng::Collider& other) override;
};
