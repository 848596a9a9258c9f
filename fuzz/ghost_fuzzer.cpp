// The ghost file reader: any bytes give a path or an error, never a crash or a big allocation; a
// path it accepts writes back to the same bytes. The input is read twice: as it is, and with its
// check sum made to match, so that the reader's later checks (the count, the size, the positions)
// are reached by inputs that a check sum would otherwise stop at once.

#include "fuzz/fuzz_support.hpp"

#include "game/flow/RecorridoFantasma.hpp"

#include <cmath>

namespace {

void readBack(const std::string& bytes) {
  std::string why;
  const auto path = RecorridoFantasma::parse(bytes, why);
  fuzz::check(path.has_value() == why.empty(), "an error comes with a message, a path without one");
  if (!path) return;
  fuzz::check(path->size() >= 2 && path->size() <= RecorridoFantasma::kMaxPuntos, "a path within the cap");
  for (const eng::Vec2 p : *path)
    fuzz::check(std::isfinite(p.x) && std::isfinite(p.y), "every position is a place on the field");
  fuzz::check(RecorridoFantasma::serialize(*path) == bytes, "a path writes back as the bytes it was read from");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes = fuzz::text(data, size);
  readBack(bytes);
  if (bytes.size() >= 8) {
    bytes.resize(bytes.size() - 8);
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a 64, the file's check sum
    for (const char c : bytes) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((h >> (8 * i)) & 0xFF));
    readBack(bytes);
  }
  return 0;
}
