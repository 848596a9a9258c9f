#pragma once
// The game state that outlives a scene: the world reached and the rate flag (saved in save.dat of
// the data folder), the attempt counter of the current world, the flag that the last scene ended
// in the player's death, and the stopwatch time carried from one part of a world to the next.
//
// One DataManager lives for the whole run: the first one created is kept across scene loads and
// every later copy that a scene brings removes itself at the end of its first frame. Each copy,
// even one about to go, applies the "idioma" preference to the interface texts at creation.
//
// save.dat is replaced atomically and only when a saved value changes; a file that cannot be read
// (or is larger than GameData::kMaxFileBytes) is logged, the defaults are kept, and the unreadable
// file is set aside as save.dat.bad before the first save that replaces it. A world past
// GameData::kLastWorld (which the game never saves) is read as that world, with a warning. The first
// DataManager of a run clears the temporaries of saves a kill interrupted, keeping a whole newer record.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

#include <string>

class DataManager : public eng::Behaviour {
 public:
  static eng::ObjectRef _instantiate;

  int DevuelveMundo() const { return mundo; }
  // Saves at once when the value changes.
  void AsignarMundo(int valor);
  void SumarIntentos(int valor) { intentos += valor; }
  int DevuelveIntentos() const { return intentos; }
  void ReiniciarIntentos() { intentos = 1; }
  void AsignarMuerto(bool valor) { muerto = valor; }
  bool DevuelveMuerto() const { return muerto; }
  void AsignarTiempoCambioParteMiliS(float valor) { tiempoCambioParteMiliS = valor; }
  void AsignarTiempoCambioParteSeconds(float valor) { tiempoCambioParteSeconds = valor; }
  void AsignarTiempoCambioParteMinutes(float valor) { tiempoCambioParteMinutes = valor; }
  float DevuelveTiempoCambioParteMiliS() const { return tiempoCambioParteMiliS; }
  float DevuelveTiempoCambioParteSeconds() const { return tiempoCambioParteSeconds; }
  float DevuelveTiempoCambioParteMinutes() const { return tiempoCambioParteMinutes; }
  // Saves at once when the value changes.
  void AsignarRateMostrado(bool valor);
  bool DevuelveRateMostrado() const { return rateMostrado; }

  void CargarDatos();
  void GuardarDatos();
  void EliminarArchivoGuardado();

  std::string savePath() const;

  static void describe(eng::TypeBuilder<DataManager>& t);

 protected:
  void onCreate() override;

 private:
  int mundo = 1;
  int intentos = 1;
  bool muerto = false;
  float tiempoCambioParteMiliS = 0;
  float tiempoCambioParteSeconds = 0;
  float tiempoCambioParteMinutes = 0;
  bool rateMostrado = false;
  // The file on disk could not be read: keep it beside the new one at the next save.
  bool keepBadFile = false;
};
