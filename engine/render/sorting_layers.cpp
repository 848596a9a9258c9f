#include "engine/render/sorting_layers.hpp"

#include "engine/core/files.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace eng {

std::optional<SortingLayers> SortingLayers::load(const std::string& path, std::string& error) {
  const std::optional<std::string> text = files::readAll(path);
  if (!text) {
    error = path + ": cannot read the sorting layers file";
    return std::nullopt;
  }
  return parse(*text, path, error);
}

std::optional<SortingLayers> SortingLayers::parse(const std::string& text, const std::string& path,
                                                  std::string& error) {
  using nlohmann::json;
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    error = path + ": not valid JSON (" + e.what() + ")";
    return std::nullopt;
  }
  auto fail = [&](const std::string& what) {
    error = path + ": " + what;
    return std::nullopt;
  };
  if (!doc.is_object()) return fail("expected a JSON object at the top");
  if (doc.value("format", json()) != "starwisp-sorting-layers")
    return fail("field \"format\": expected \"starwisp-sorting-layers\"");
  if (doc.value("version", json()) != 1) return fail("field \"version\": this game reads version 1");
  const auto layers = doc.find("layers");
  if (layers == doc.end() || !layers->is_array() || layers->empty())
    return fail("field \"layers\": expected a list of layer names, back to front");
  SortingLayers out;
  for (const auto& l : *layers) {
    if (!l.is_string() || l.get<std::string>().empty())
      return fail("field \"layers\": expected layer names, got " + l.dump());
    const std::string name = l.get<std::string>();
    if (out.indexOf(name) >= 0) return fail("field \"layers\": \"" + name + "\" is listed twice");
    out.names_.push_back(name);
  }
  return out;
}

int SortingLayers::indexOf(std::string_view name) const {
  const auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

std::string SortingLayers::list() const {
  std::string s;
  for (const auto& n : names_) s += (s.empty() ? "\"" : ", \"") + n + "\"";
  return s;
}

}  // namespace eng
