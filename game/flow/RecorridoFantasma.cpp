/*
 * Stores the path of a part's best run as a checksummed binary list of positions. The constructor
 * reads the file through parse(), which checks the header, count, length, checksum and each
 * position before it returns anything. RegistrarCarrera() takes a new run only if it is usable and
 * has fewer positions than the one held, then writes it with serialize(). serialize() and parse()
 * must agree byte for byte, so a change of layout has to be made in both, along with kVersion.
 */
#include "game/flow/RecorridoFantasma.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

constexpr std::string_view kMagiaFantasma = "SWGHOST\n";

// 64-bit FNV-1a: xor the byte in, then multiply, with unsigned arithmetic wrapping as intended.
// The cast to unsigned char keeps bytes from 0x80 up from being sign-extended, so the sum is the
// same whether char is signed or not.
std::uint64_t sumaFantasma(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// Shifts rather than copying memory, so the file is the same on any machine: a 32-bit 258 (0x0102)
// becomes the bytes 02 01 00 00.
template <class T>
void ponerLittleEndian(std::string& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The caller must make sure that `at` + sizeof(T) lies within `bytes`; nothing is checked here.
template <class T>
T leerLittleEndian(std::string_view bytes, std::size_t at) {
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i)
    value |= static_cast<T>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

// The bits of a float and back (the browser build's library has no std::bit_cast).
std::uint32_t bitsDe(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
float floatDe(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// Used both when reading a file and when accepting a run, so a run that is saved is not refused
// for its positions at the next load. The limit itself is allowed.
bool posicionUsable(eng::Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= RecorridoFantasma::kMaxCoordenada &&
         std::fabs(p.y) <= RecorridoFantasma::kMaxCoordenada;
}

}  // namespace

std::optional<std::string> RecorridoFantasma::pathIn(const std::string& dataDir, std::string_view parte) {
  // The name becomes part of a file path, so only plain characters pass: "a/b" gives nothing, as
  // does a name that starts with a dot, and the result stays directly inside the ghosts folder.
  if (parte.empty() || parte.size() > 100 || parte.front() == '.') return std::nullopt;
  for (const char c : parte) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    if (!plain) return std::nullopt;
  }
  return dataDir + "/ghosts/" + std::string(parte) + ".ghost";
}

std::string RecorridoFantasma::serialize(const Puntos& puntos) {
  std::string out(kMagiaFantasma);
  out.reserve(kCabeceraBytes + 8 * puntos.size() + 8);
  ponerLittleEndian<std::uint32_t>(out, kVersion);
  ponerLittleEndian<std::uint32_t>(out, static_cast<std::uint32_t>(puntos.size()));
  for (const eng::Vec2 p : puntos) {
    ponerLittleEndian(out, bitsDe(p.x));
    ponerLittleEndian(out, bitsDe(p.y));
  }
  // The sum covers all the bytes written so far, header included, and is worked out before its own
  // 8 bytes are appended.
  ponerLittleEndian(out, sumaFantasma(out));
  return out;
}

std::optional<RecorridoFantasma::Puntos> RecorridoFantasma::parse(std::string_view bytes, std::string& why) {
  // This length test has to come first: it makes the fixed reads at offsets 8 and 12, just after
  // the 8 bytes of magic, stay inside the input.
  if (bytes.size() < kCabeceraBytes + 8 || bytes.substr(0, kMagiaFantasma.size()) != kMagiaFantasma) {
    why = "not a ghost file (it does not start with the ghost header)";
    return std::nullopt;
  }
  const auto version = leerLittleEndian<std::uint32_t>(bytes, 8);
  if (version != kVersion) {
    why =
        "format version " + std::to_string(version) + ", this game reads version " + std::to_string(kVersion);
    return std::nullopt;
  }
  const auto n = leerLittleEndian<std::uint32_t>(bytes, 12);
  // The count is bounded before it is used to size anything, so a damaged one cannot ask for a
  // huge vector.
  if (n < 2 || n > kMaxPuntos) {
    why = "holds " + std::to_string(n) + " positions, expected 2 to " + std::to_string(kMaxPuntos);
    return std::nullopt;
  }
  // Two 4-byte floats for each position, then the 8-byte sum: 2 positions take the header plus 16
  // + 8 bytes. The length must match exactly, so trailing bytes are refused too.
  const std::size_t size = kCabeceraBytes + 8 * std::size_t{n} + 8;
  if (bytes.size() != size) {
    why = "is " + std::to_string(bytes.size()) + " bytes long, " + std::to_string(n) +
          " positions leerLittleEndian " + std::to_string(size);
    return std::nullopt;
  }
  if (leerLittleEndian<std::uint64_t>(bytes, size - 8) != sumaFantasma(bytes.substr(0, size - 8))) {
    why = "its check sum does not match its bytes";
    return std::nullopt;
  }
  Puntos puntos(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = kCabeceraBytes + 8 * i;
    puntos[i] = {floatDe(leerLittleEndian<std::uint32_t>(bytes, at)),
                 floatDe(leerLittleEndian<std::uint32_t>(bytes, at + 4))};
    // A matching sum shows only that the bytes are unchanged, not that they decode to usable
    // numbers; a NaN would pass it.
    if (!posicionUsable(puntos[i])) {
      why = "position " + std::to_string(i) + " is not a finite place on the field";
      return std::nullopt;
    }
  }
  return puntos;
}

RecorridoFantasma::RecorridoFantasma(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  // Without the folder there can be no ghost and nothing to recover. RegistrarCarrera() creates
  // the folder when the first run is saved.
  if (!std::filesystem::is_directory(std::filesystem::path(path_).parent_path(), ec)) return;
  eng::files::recoverInterruptedWrites(path_, [](std::string_view bytes) {
    std::string why;
    return parse(bytes, why).has_value();
  });
  if (!eng::files::exists(path_)) return;
  // Filled by whichever step fails, the read or parse(), and logged below.
  std::string why;
  const auto bytes = eng::files::readAll(path_, kMaxFileBytes, &why);
  if (bytes) {
    if (auto read = parse(*bytes, why)) {
      puntos_ = std::move(*read);
      return;
    }
  }
  eng::logError("ghost ", path_, ": ", why, "; the part shows no ghost (the file is kept as ", path_,
                ".bad when a run replaces it)");
  keepBadFile_ = true;
}

bool RecorridoFantasma::RegistrarCarrera(Puntos carrera) {
  if (carrera.size() < 2 || carrera.size() > kMaxPuntos) return false;
  for (const eng::Vec2 p : carrera)
    if (!posicionUsable(p)) return false;
  // Fewer positions means a better run: against a ghost of 300, a run of 299 replaces it and one
  // of 300 does not. With no ghost held, as after a damaged file, any usable run is taken.
  if (!puntos_.empty() && carrera.size() >= puntos_.size()) return false;
  puntos_ = std::move(carrera);
  if (keepBadFile_) {
    if (eng::files::setAside(path_, ".bad"))
      eng::logInfo("ghost ", path_, ": the unreadable file is now ", path_, ".bad");
    keepBadFile_ = false;
  }
  const std::string folder = std::filesystem::path(path_).parent_path().string();
  if (!eng::files::makeFolders(folder) || !eng::files::writeAtomically(path_, serialize(puntos_)))
    eng::logError("ghost ", path_, ": the best run's path was not saved; the game goes on");
  // True means that the run is now the ghost in memory, even if saving it failed.
  return true;
}
