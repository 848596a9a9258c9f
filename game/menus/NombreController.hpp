#pragma once
// The label of the developer splash: before its first frame the Text of its child 0 reads
// "Developed by" in the interface language.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class NombreController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<NombreController>& t);

 protected:
  void onStart() override;
};
