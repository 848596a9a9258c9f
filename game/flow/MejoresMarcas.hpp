#pragma once
// The player's personal bests, per world: the best total time of a whole world run and the fewest
// attempts it took, kept in bests.json of the data folder beside save.dat (which it never touches):
//
//   {"format": "starwisp-bests", "version": 1, "worlds": {"1": {"time": 6543, "attempts": 2}}}
//
// Times are hundredths of a second. The file is replaced atomically at every new best; a damaged
// one is logged, read as empty, and kept as bests.json.bad at the next write. Each call reads the
// file afresh: it is a few bytes, read once per finished world and once per main menu.

#include <map>
#include <optional>
#include <string>

class MejoresMarcas {
 public:
  struct Marca {
    int centesimas = 0;  // the world's total time, hundredths of a second
    int intentos = 0;    // 1 + the deaths of the run
    bool operator==(const Marca&) const = default;
  };
  // What a finished run did to the bests of its world.
  struct Resultado {
    std::optional<Marca> anterior;  // the bests before this run (none for a first finish)
    Marca actual;                   // the bests after it
    bool nuevoTiempo = false;
    bool nuevosIntentos = false;
  };

  // Far more than the six worlds' records take; a bigger file is damaged.
  static constexpr std::size_t kMaxFileBytes = 16 * 1024;

  explicit MejoresMarcas(std::string path);
  static std::string pathIn(const std::string& dataDir) { return dataDir + "/bests.json"; }

  std::optional<Marca> DevuelveMarca(int mundo) const;
  // Folds a finished run of `mundo` into its bests and writes the file when one of them improved.
  // Time and attempts are bests of their own: a slower run with fewer attempts sets only the latter.
  Resultado RegistrarCarrera(int mundo, Marca carrera);

  // "mm:ss.hh", the clock of the level complete screen.
  static std::string formatoReloj(int centesimas);

 private:
  void guardar();
  std::string path_;
  std::map<int, Marca> marcas_;
  bool keepBadFile_ = false;
};
