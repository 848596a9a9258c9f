#pragma once
// The named sorting layers of the game, back to front, from content/sorting_layers.json:
//
//   {"format": "starwisp-sorting-layers", "version": 1, "layers": ["Background", "Default", ...]}
//
// A sprite names its layer; layers further down the list are drawn in front.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SortingLayers {
 public:
  static constexpr const char* kFileName = "sorting_layers.json";

  // Reads and checks a layers file; on error returns nothing and `error` names the file and the
  // problem.
  static std::optional<SortingLayers> load(const std::string& path, std::string& error);
  // Checks a layers file's text (`path` is only used in messages).
  static std::optional<SortingLayers> parse(const std::string& text, const std::string& path,
                                            std::string& error);

  // Position of a layer, back to front; -1 when there is no such layer.
  int indexOf(std::string_view name) const;
  const std::vector<std::string>& names() const { return names_; }
  // "Background", "Default", ... for messages.
  std::string list() const;

 private:
  std::vector<std::string> names_;
};

}  // namespace eng
