#pragma once
// Pins a UI element to a point of the field, so that it zooms and moves with the field instead of
// staying put on the screen: a hint placed in a clear part of a level stays in that clear part at
// every screen shape, whatever view size the camera takes there (CompruebaDispositivo).
//
// `centro` is the field point (world units) under the middle of the element's Rect. The Rect's
// size and the Text's font are authored in reference pixels at `pixelesPorUnidad` reference
// pixels to a field unit (100: a 600 x 80 rectangle covers 6 x 0.8 units of the field); before
// its first frame and every frame after, the element is moved to its point and scaled so that it
// keeps that size on the field under the scene's camera.
//
// Layout: the object holds a Rect whose anchors are both at the middle (0.5, 0.5), directly below
// the object holding the Canvas; the Rect's anchoredPosition and the object's local scale are this
// class's to set.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/math/math.hpp"

class AnclaCampo : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<AnclaCampo>& t);

  eng::Vec2 centro{};
  float pixelesPorUnidad = 100;

  // Where the element goes under a camera at `camara` with this view size (half the visible
  // height in field units): its Rect's anchoredPosition, and its scale along both axes.
  struct Colocacion {
    eng::Vec2 anchoredPosition;
    float escala;
  };
  Colocacion ColocacionPara(eng::Vec2 camara, float viewSize) const;

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void Colocar();
};
