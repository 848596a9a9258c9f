/*
 * Reads the ordered list of layer names and answers where a name stands in it; the position in the
 * file is the drawing position. load() fetches the text and parse() checks it, and both report
 * failure through an empty result plus a message.
 */
#include "engine/render/sorting_layers.hpp"

#include "engine/core/files.hpp"
#include "engine/reader/document.hpp"

#include <algorithm>

namespace eng {

std::optional<SortingLayers> SortingLayers::load(const std::string& path, std::string& error) {
  std::string why;
  const std::optional<std::string> text = files::readAll(path, files::kMaxContentFileBytes, &why);
  if (!text) {
    error = "the sorting layers file " + path + " " + why;
    return std::nullopt;
  }
  return parse(*text, path, error);
}

std::optional<SortingLayers> SortingLayers::parse(const std::string& text, const std::string& path,
                                                  std::string& error) {
  // Failed checks leave as content::Error, so a list is returned only when all its names passed.
  try {
    const content::Document doc = content::Document::open(path, text, {"starwisp-sorting-layers", 1});
    const content::Value top = doc.root();
    top.allowKeys({"format", "version", "layers"});
    const content::Value layers = top.get("layers");
    if (!layers.isList() || layers.empty()) layers.expected("a list of layer names, back to front");
    SortingLayers out;
    for (std::size_t i = 0; i < layers.size(); ++i) {
      const std::string& name = layers.item(i).nonEmptyString();
      // A repeated name would be ambiguous, as indexOf() stops at the first match.
      if (out.indexOf(name) >= 0) layers.fail("\"" + name + "\" is listed twice");
      out.names_.push_back(name);
    }
    return out;
  } catch (const content::Error& e) {
    error = e.message;
    return std::nullopt;
  }
}

int SortingLayers::indexOf(std::string_view name) const {
  // Exact, case-sensitive comparison.
  const auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

std::string SortingLayers::list() const {
  std::string s;
  // The opening quote brings a separator except on the first name; no names give an empty string.
  for (const auto& n : names_) s += (s.empty() ? "\"" : ", \"") + n + "\"";
  return s;
}

}  // namespace eng
