#pragma once
// An authored label in both interface languages, for the screen texts outside the game's text
// table (the consent overlay, the credits, the options' setting names): before its first frame the
// Text on its own object becomes `espanol` when the interface language is Spanish, else `ingles`.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

#include <string>

class TextoIdioma : public eng::Behaviour {
 public:
  std::string ingles;
  std::string espanol;

  static void describe(eng::TypeBuilder<TextoIdioma>& t);

 protected:
  void onStart() override;
};
