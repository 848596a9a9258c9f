#pragma once
// A cloud: before its first frame it takes its opacity (fully opaque with `sinOpacidad`, else
// `numOpacidad`) on its sprites, keeping their colour, and gets one push to the left: a force of
// (s, 0) for one physics step, s drawn between `speedMax` and `speedMin` (both ends included). Then
// it drifts under physics; its mass, drag and gravity are content.
//
// A cloud that strays far outside the camera's view (more than two view heights from its centre)
// removes itself, so an off-course cloud that never meets a remover does not live for ever.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/render/fwd.hpp"
#include "game/flow/LiveLookup.hpp"

class NubeController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<NubeController>& t);

  bool sinOpacidad = false;
  float numOpacidad = 0.4f;
  float speedMin = -15;
  float speedMax = -30;

  // How far from the view's centre, in view sizes (half view heights), a cloud removes itself.
  static constexpr float kDistanciaFuera = 2.0f;

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  LiveLookup<eng::Camera> camara;
};
