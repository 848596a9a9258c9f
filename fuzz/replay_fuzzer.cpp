// The replay reader: any text gives a recording or an error naming the line; a recording it
// accepts writes back to text that reads as the same recording.

#include "fuzz/fuzz_support.hpp"

#include "engine/platform/replay_file.hpp"
#include "game/flow/GameIdentity.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto replay = eng::ReplayData::parse(fuzz::text(data, size), identity::kReplayMagic, error);
  fuzz::check(replay.has_value() == error.empty(), "a recording or an error, not both");
  if (replay) {
    const std::string written = replay->serialize(identity::kReplayMagic);
    std::string again;
    const auto reread = eng::ReplayData::parse(written, identity::kReplayMagic, again);
    fuzz::check(reread && reread->serialize(identity::kReplayMagic) == written,
                "a recording reads back as itself");
  }
  return 0;
}
