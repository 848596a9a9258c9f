#pragma once
// "BotonTwitterDev" of the options screen: shrink and a restarted click, never locks itself. Its
// release opens the developer's profile, first the social network app's address and then, in the
// same frame, the web page. Before its first frame it places its two inner parts (children 0 and
// 1 of its child 0) for the width of the "Developer" label in the interface language.

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonOpcionesTwitterDevController : public BotonController {
 public:
  BotonOpcionesTwitterDevController()
      : BotonController({"BotonTwitterDev", Respuesta::SonidoReiniciado, false, false}) {}

  static constexpr float kIconoIngles = -191;
  static constexpr float kIconoEspanol = -235;
  static constexpr float kTexto = 15;

  void TocandoBotonTwitterDev() { pulsar(); }
  void BotonTwitterDevTocado() { soltar(); }
  eng::Routine IniciarTwitter();

  static void describe(eng::TypeBuilder<BotonOpcionesTwitterDevController>& t);

 protected:
  void actuar() override { startRoutine(IniciarTwitter()); }
  void onStart() override;
};
