// The save reader: any bytes give a record or an error, never a crash or a big allocation; a
// record it accepts writes back to bytes that read as the same record.

#include "fuzz/fuzz_support.hpp"

#include "game/flow/GameData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto record = GameData::deserialize(fuzz::text(data, size), error);
  fuzz::check(record.has_value() == error.empty(), "an error comes with a message, a record without one");
  if (record) {
    std::string again;
    fuzz::check(GameData::deserialize(record->serialize(), again) == record, "a record read back as itself");
  }
  return 0;
}
