/*
 * Turns a call made by name into a GameControl fade routine, with the transition type chosen
 * beforehand.
 */
#include "game/hud/GameOverController.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/flow/GameControl.hpp"

void GameOverController::describe(eng::TypeBuilder<GameOverController>& t) {
  t.method("IniciarGameOver", &GameOverController::IniciarGameOver);
}
ENGINE_REGISTER_TYPE(GameOverController);

void GameOverController::IniciarGameOver() {
  GameControl* gc = world().findByType<GameControl>();
  if (!gc) return;
  // Set before the routine is created, so the fade finds its type already in place.
  gc->tipoTransicionFinal = 0;
  gc->startRoutine(gc->FadingNextLevel());
}
