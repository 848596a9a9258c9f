#pragma once
// The path of a part's ghost: where the wisp was at every physics step (0.02 s of game time) of the
// player's fastest finished run of that part, from the moment the part's opening released it to
// the moment its last star finished the part. A run that dies is no run; "fastest" is the fewest
// steps, and a tie keeps the path already there.
//
// Kept in ghosts/PART.ghost of the data folder (beside save.dat, which it never touches), in a
// binary file of the game's own, little-endian:
//
//   8 bytes   "SWGHOST\n"
//   u32       the format version, 1
//   u32       n, the number of positions: 2 to kMaxPuntos
//   n x 8     x and y of each position, IEEE-754 single precision
//   u64       FNV-1a 64 of every byte before it
//
// A file of any other size, version, count or check sum, or holding a position that is not finite
// or lies beyond kMaxCoordenada, is damaged: it is logged, read as no ghost, and kept as NAME.bad
// at the next write. The file is replaced atomically, only when a run beats the kept one. A run
// longer than kMaxPuntos steps (ten minutes) leaves no ghost.

#include "engine/math/math.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RecorridoFantasma {
 public:
  using Puntos = std::vector<eng::Vec2>;

  static constexpr std::uint32_t kVersion = 1;
  static constexpr std::size_t kMaxPuntos = 30000;  // ten minutes at 50 steps a second
  static constexpr float kMaxCoordenada = 1.0e5f;   // far past any field's walls
  static constexpr std::size_t kCabeceraBytes = 16;
  static constexpr std::size_t kMaxFileBytes = kCabeceraBytes + 8 * kMaxPuntos + 8;

  // The ghost file of the part `parte` in the data folder; nothing for a name that cannot be a
  // plain file name (empty, starting with '.', longer than 100 characters, or holding anything but
  // letters, digits, '.', '_' and '-').
  static std::optional<std::string> pathIn(const std::string& dataDir, std::string_view parte);

  // Reads the file at `path` (none there: no ghost), clearing first the temporaries of a write a
  // kill interrupted.
  explicit RecorridoFantasma(std::string path);

  // The kept path; empty when the part has none.
  const Puntos& DevuelvePuntos() const { return puntos_; }
  // Keeps `carrera` (a finished run) when it has fewer steps than the kept path, or when there is
  // none, and writes the file; true when it was kept. A run of fewer than 2 or more than kMaxPuntos
  // positions, or with a position that could not be read back, is refused.
  bool RegistrarCarrera(Puntos carrera);

  static std::string serialize(const Puntos& puntos);
  // The path held by `bytes`, or nothing with `why` saying what is wrong.
  static std::optional<Puntos> parse(std::string_view bytes, std::string& why);

 private:
  std::string path_;
  Puntos puntos_;
  bool keepBadFile_ = false;
};
