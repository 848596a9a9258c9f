// Animation clip files: any text gives a clip or an error naming what is wrong.

#include "fuzz/fuzz_support.hpp"

#include "engine/anim/anim_clip.hpp"
#include "engine/anim/anim_file.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto clip = eng::AnimFile::parseClip("Fuzz.json", fuzz::text(data, size), error);
  fuzz::check((clip != nullptr) == error.empty(), "a clip or an error, not both");
  return 0;
}
