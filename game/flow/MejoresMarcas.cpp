/*
 * Keeps each world's best time and fewest attempts in memory and mirrors them to a small JSON
 * file. The constructor loads the file through parse(), which either accepts it whole or throws,
 * and an unusable file leaves the bests empty. RegistrarCarrera() compares a run with what is held
 * and calls guardar() only when something improved. guardar() rewrites the whole file from the
 * map, first moving aside a file the constructor could not use.
 */
#include "game/flow/MejoresMarcas.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/reader/document.hpp"

#include <charconv>
#include <climits>
#include <cstdio>
#include <string_view>

namespace {

constexpr eng::content::Format kFormat{"starwisp-bests", 1};

// The records of a whole file; throws content::Error for anything that is not one.
std::map<int, MejoresMarcas::Marca> parse(const std::string& path, std::string_view text) {
  const eng::content::Document doc = eng::content::Document::open(path, text, kFormat);
  const eng::content::Value top = doc.root();
  top.allowKeys({"format", "version", "worlds"});
  std::map<int, MejoresMarcas::Marca> out;
  if (!top.has("worlds")) return out;
  const eng::content::Value worlds = top.get("worlds");
  worlds.object();
  for (std::size_t i = 0; i < worlds.size(); ++i) {
    const std::string_view key = worlds.key(i);
    const eng::content::Value entry = worlds.item(i);
    int mundo = 0;
    // The whole key must be digits: "12" is world 12, while "1x" stops before the end and "100" is
    // out of range, and both are refused.
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), mundo);
    if (ec != std::errc{} || end != key.data() + key.size() || mundo < 1 || mundo > 99)
      entry.fail("a world number from 1 to 99 is expected as the key");
    entry.allowKeys({"time", "attempts"});
    out[mundo] = {entry.get("time").integer(0, INT_MAX), entry.get("attempts").integer(1, INT_MAX)};
  }
  return out;
}

}  // namespace

MejoresMarcas::MejoresMarcas(std::string path) : path_(std::move(path)) {
  // parse() doubles as the test of whether a recovered file is usable, so recovery and normal
  // loading accept the same content.
  eng::files::recoverInterruptedWrites(path_, [this](std::string_view bytes) {
    try {
      parse(path_, bytes);
      return true;
    } catch (const eng::content::Error&) {
      return false;
    }
  });
  // No file is the normal state before the first finished world: no error, and nothing to set
  // aside later.
  if (!eng::files::exists(path_)) return;
  // Asks for one byte more than allowed, so that a text over the limit can arrive here and be
  // reported as too large.
  const auto text = eng::files::readAll(path_, kMaxFileBytes + 1);
  std::string why = path_ + ": cannot be read";
  if (text && text->size() > kMaxFileBytes)
    why = path_ + ": larger than " + std::to_string(kMaxFileBytes) + " bytes";
  try {
    if (text && text->size() <= kMaxFileBytes) {
      marcas_ = parse(path_, *text);
      return;
    }
  } catch (const eng::content::Error& e) {
    why = e.message;
  }
  eng::logError("personal bests ", why, "; starting without bests (the file is kept as ", path_,
                ".bad at the next best)");
  keepBadFile_ = true;
}

std::optional<MejoresMarcas::Marca> MejoresMarcas::DevuelveMarca(int mundo) const {
  const auto it = marcas_.find(mundo);
  if (it == marcas_.end()) return std::nullopt;
  return it->second;
}

// With bests of 6543 and 2 attempts, a run of 7000 with 1 attempt leaves {6543, 1} and sets only
// nuevosIntentos. A tie improves nothing and writes nothing. The arguments are not checked here:
// parse() takes worlds 1 to 99, times from 0 and attempts from 1, and anything else saved would
// make the next load refuse the whole file.
MejoresMarcas::Resultado MejoresMarcas::RegistrarCarrera(int mundo, Marca carrera) {
  Resultado r;
  r.anterior = DevuelveMarca(mundo);
  r.actual = r.anterior.value_or(carrera);
  r.nuevoTiempo = !r.anterior || carrera.centesimas < r.anterior->centesimas;
  r.nuevosIntentos = !r.anterior || carrera.intentos < r.anterior->intentos;
  if (r.nuevoTiempo) r.actual.centesimas = carrera.centesimas;
  if (r.nuevosIntentos) r.actual.intentos = carrera.intentos;
  if (r.nuevoTiempo || r.nuevosIntentos) {
    marcas_[mundo] = r.actual;
    guardar();
  }
  return r;
}

std::string MejoresMarcas::formatoReloj(int centesimas) {
  // Negative times show as zero. 6543 gives 1 minute, 65 % 60 = 5 seconds and 43 hundredths:
  // "01:05.43". From 100 minutes on, the first field simply grows wider.
  const int c = centesimas < 0 ? 0 : centesimas;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d.%02d", c / 6000, c / 100 % 60, c % 100);
  return text;
}

void MejoresMarcas::guardar() {
  // Must come before the write, which replaces whatever is at path_.
  if (keepBadFile_) {
    if (eng::files::setAside(path_, ".bad"))
      eng::logInfo("personal bests ", path_, ": the unreadable file is now ", path_, ".bad");
    keepBadFile_ = false;
  }
  std::string text = "{\n  \"format\": \"starwisp-bests\",\n  \"version\": 1,\n  \"worlds\": {";
  const char* separator = "\n";
  for (const auto& [mundo, m] : marcas_) {
    text += separator;
    text += "    \"" + std::to_string(mundo) + "\": {\"time\": " + std::to_string(m.centesimas) +
            ", \"attempts\": " + std::to_string(m.intentos) + "}";
    separator = ",\n";
  }
  text += "\n  }\n}\n";
  if (!eng::files::writeAtomically(path_, text))
    eng::logError("personal bests ", path_, ": the new best was not saved; the game goes on");
}
