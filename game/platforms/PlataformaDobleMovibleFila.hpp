#pragma once
// A row of plate pairs that close one after another, the common part of PlataformaDobleMovibleX2
// and PlataformaDobleMovibleX3. Child k-1 of the object holds pair k: plate A (child 0) grows its
// vertical scale from 0.1 to the height plate A of pair 1 was authored with, plate B (child 1)
// copies it. Pair 1 opens the cycle from `ComprobarMover`, a repeating call on game time (first
// 0.5 s after set-up, then every 0.1 s); each next pair starts `tiempoEntrePlats` real seconds
// after the one before it. A pair rests `descansoCerrado` real seconds closed, shrinks back and
// parks; once pair 1 has parked the row rests `descansoAbierto` real seconds before a new cycle.
//
// Plates move in physics steps only, and hold while the player is frozen or done with the level,
// or while there is no player; the player's death does not stop the row. No sound plays. An
// invincible player in a contact zone (three levels below the row) makes every pair that is still
// extending turn back; the flag stays until the next pair parks.

#include "engine/core/behaviour.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/registry.hpp"
#include "game/flow/LiveLookup.hpp"
#include "game/platforms/SceneryRules.hpp"

#include <array>
#include <cstddef>

class PlataformaDobleMovibleFila : public eng::Behaviour {
 public:
  static constexpr float kEscalaRecogida = 0.1f;
  static constexpr float kPrimerComprobar = 0.5f;  // game seconds after set-up
  static constexpr float kPeriodoComprobar = 0.1f;

  // Per-object tuning (level content).
  float cantidadSumaY = 0;     // extension speed, vertical scale per game second
  float cantidadRestaY = 0;    // retraction speed, vertical scale per game second
  float descansoCerrado = 0;   // rest of each pair at full extension, real seconds
  float descansoAbierto = 0;   // rest of the row after pair 1 has parked, real seconds
  float tiempoEntrePlats = 0;  // from the start of one pair to the next, real seconds
  bool tiempoEsperado = true;  // the open rest is over; false in content keeps the row collapsed

  // The cycle starter: begins a cycle when pair 1 is parked and the open rest is over.
  void ComprobarMover();
  eng::Routine MoverPlat2();
  eng::Routine EsperarTiempo();
  // Sets the flag whatever `valor` is (the contact zones only ever report a contact).
  void AsignarContactoPlayer(bool valor);
  bool DevuelveContactoPlayer() const { return contactoPlayer; }

  std::size_t pares() const { return pares_; }

 protected:
  explicit PlataformaDobleMovibleFila(std::size_t pares) : pares_(pares) {}

  // Registers the fields, methods and layout contract shared by both row classes.
  template <class T>
  static void describeFila(eng::TypeBuilder<T>& t, const char* clase);

  // Pair `par` (0-based) leaves its park `tiempoEntrePlats` real seconds from now; the routines of
  // the later pairs chain from it.
  eng::Routine moverPlat(std::size_t par);
  // The closed rest of pair `par`: after `descansoCerrado` real seconds it moves on in direction
  // `valor`.
  eng::Routine asignarSumando(std::size_t par, bool valor);

  void onStart() override;
  void onPhysicsStep() override;

 private:
  static constexpr std::size_t kMaxPares = 3;
  // Pair k's plates and flags: `moviendo` (stepped in physics steps), `movida` (parked at 0.1 after
  // its cycle) and `sumando` (true: extending).
  struct Par {
    eng::ObjectRef platA, platB;
    bool moviendo = false;
    bool movida = true;
    bool sumando = true;
  };

  void paso(std::size_t par, float dt);
  void escalaY(Par& p, float y);
  static void escalaY(eng::Object* a, eng::Object* b, float y);
  static void checkLayout(const eng::Object& o, std::size_t pares, const char* clase, eng::ContractReport& r);

  std::size_t pares_;
  std::array<Par, kMaxPares> par_{};
  float maxY = 1;
  bool contactoPlayer = false;
  LiveLookup<PlayerController> jugador;
};

template <class T>
void PlataformaDobleMovibleFila::describeFila(eng::TypeBuilder<T>& t, const char* clase) {
  using F = PlataformaDobleMovibleFila;
  using escenario::nonNegative;
  using escenario::positive;
  t.field("cantidadSumaY", &F::cantidadSumaY)
      .check(positive(&F::cantidadSumaY, "cantidadSumaY"))
      .field("cantidadRestaY", &F::cantidadRestaY)
      .check(positive(&F::cantidadRestaY, "cantidadRestaY"))
      .field("descansoCerrado", &F::descansoCerrado)
      .check(nonNegative(&F::descansoCerrado, "descansoCerrado"))
      .field("descansoAbierto", &F::descansoAbierto)
      .check(nonNegative(&F::descansoAbierto, "descansoAbierto"))
      .field("tiempoEntrePlats", &F::tiempoEntrePlats)
      .check(nonNegative(&F::tiempoEntrePlats, "tiempoEntrePlats"))
      .field("tiempoEsperado", &F::tiempoEsperado)
      .method("ComprobarMover", &F::ComprobarMover)
      .method("AsignarContactoPlayer", &F::AsignarContactoPlayer)
      .contract(
          [clase](const T& p, eng::ContractReport& r) { checkLayout(p.object(), p.pares(), clase, r); });
}
