#pragma once
// Leaving a level from one of its screens (the restart and menu buttons): the world run starts
// afresh (death flag cleared, attempts back to 1, carried time 0), the closing transition towards
// the target starts, then, if the game was paused, the player is frozen, game time and the sound
// resume; the music track is stopped in every case.

namespace eng {
class World;
}

enum class DestinoNivel { PrimeraParte, Menu };

void DejarNivel(eng::World& world, DestinoNivel destino);
