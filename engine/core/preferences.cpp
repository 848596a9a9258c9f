#include "engine/core/preferences.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace eng {

namespace {

// What the store writes: one JSON object. Anything else is a damaged file.
std::optional<nlohmann::json> parseStore(std::string_view text) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

}  // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)) {
  // A write that a kill interrupted may have left its temporary; a whole one is the newest state.
  files::recoverInterruptedWrites(path_,
                                  [](std::string_view bytes) { return parseStore(bytes).has_value(); });
  if (!files::exists(path_)) return;  // first run: no preferences yet
  const auto text = files::readAll(path_);
  const auto json = text ? parseStore(*text) : std::nullopt;
  if (!json) {
    logError("preferences ", path_, text ? ": not a JSON object" : ": cannot be read",
             "; starting from defaults (the file is kept as ", path_, ".bad)");
    keepBadFile_ = true;
    return;
  }
  for (const auto& [key, value] : json->items()) {
    if (value.is_number_integer())
      values_[key] = value.get<int>();
    else
      logError("preferences ", path_, ": \"", key, "\" is not a whole number; ignored");
  }
}

int Preferences::getInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void Preferences::setInt(const std::string& key, int value) {
  values_[key] = value;
  save();
}

void Preferences::deleteKey(const std::string& key) {
  if (values_.erase(key)) save();
}

void Preferences::save() {
  if (keepBadFile_) {
    if (files::setAside(path_, ".bad"))
      logInfo("preferences ", path_, ": the unreadable file is now ", path_, ".bad");
    keepBadFile_ = false;
  }
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [k, v] : values_) json[k] = v;
  files::writeAtomically(path_, json.dump(2) + "\n");
}

}  // namespace eng
