// Animator controller files: a fuzzed controller beside the real clips it may name gives a
// controller or an error naming what is wrong.

#include "fuzz/fuzz_support.hpp"

#include "engine/anim/anim_controller.hpp"
#include "engine/anim/anim_file.hpp"

namespace {
std::string anims;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  anims = fuzz::mirrorContent() + "/anims";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeFile(anims + "/FuzzController.json", data, size);
  std::string error;
  const auto controller = eng::AnimFile::loadController(anims, "FuzzController", error);
  fuzz::check((controller != nullptr) == error.empty(), "a controller or an error, not both");
  return 0;
}
