#pragma once
// On the camera object of a scene: picks the camera's view size by the shape of the screen, height
// / width, from a small table of phone shapes (9:16 phones see a little less, 3:4 tablets less
// still, tall phones and every other shape the authored `sizeCamara`). The shape is matched on its
// two-decimal text, so 1.77 and 1.79 fall to "any other shape".
//
// The screen is the game's drawing area (in a desktop window, the portrait area the game draws
// into). When its size changes (a resized window, full screen) the size is picked again.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/render/fwd.hpp"

#include <string>
#include <vector>

class CompruebaDispositivo : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<CompruebaDispositivo>& t);

  float sizeCamara = 8;

  struct Clase {
    const char* etiqueta;  // "IPHONE", "IPAD", "IPHONE X", "OTRO"
    float viewSize;
  };
  // Height / width computed in float, with two decimals and a point: 800 x 1068 is "1.34".
  static std::string FormatoRatio(int width, int height);
  static Clase ClasePantalla(const std::string& ratio, float sizeCamara);
  // The view size the table gives a screen of this size ("OTRO" when a side is not positive).
  static float ViewSizePara(int width, int height, float sizeCamara);

  // The screen shapes a level's field must fit: the table's phone shapes and the widest and the
  // tallest the game draws into.
  struct Forma {
    const char* nombre;
    int width, height;
  };
  static constexpr Forma kFormas[] = {
      {"9:16", 1080, 1920}, {"3:4", 1536, 2048}, {"1:2", 1080, 2160}, {"9:21", 1080, 2520}};
  // Every sprite below `campo` (a level's walls) that is not wholly inside this camera's view at
  // one of kFormas, one line each; empty when the whole field shows at every shape.
  std::vector<std::string> CampoFueraDeVista(const eng::Object& campo) const;

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  void AsignarTamanoCamara();

  eng::Handle<eng::Camera> cam;
  int anchoVisto = -1, altoVisto = -1;
};
