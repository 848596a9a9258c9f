// The sorting layers reader: any text gives a list of layers or an error saying what is wrong,
// never a crash; an accepted list is non-empty and names each layer once.

#include "fuzz/fuzz_support.hpp"

#include "engine/render/sorting_layers.hpp"

#include <set>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto layers = eng::SortingLayers::parse(fuzz::text(data, size), "sorting_layers.json", error);
  fuzz::check(layers.has_value() == error.empty(), "layers or an error, not both");
  if (layers) {
    const auto& names = layers->names();
    fuzz::check(!names.empty(), "an accepted list has a layer");
    fuzz::check(std::set<std::string>(names.begin(), names.end()).size() == names.size(), "each layer once");
    for (std::size_t i = 0; i < names.size(); ++i)
      fuzz::check(layers->indexOf(names[i]) == static_cast<int>(i), "a layer is found where it stands");
  }
  return 0;
}
