#include "engine/core/preferences.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"

#include <nlohmann/json.hpp>

namespace eng {

Preferences::Preferences(std::string path) : path_(std::move(path)) {
  const auto text = files::readAll(path_);
  if (!text) return;  // first run: no preferences yet
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    logError("preferences ", path_, ": not a JSON object; starting from defaults (the file is kept as ",
             path_, ".bad)");
    keepBadFile_ = true;
    return;
  }
  for (const auto& [key, value] : json.items()) {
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
    files::setAside(path_, ".bad");
    keepBadFile_ = false;
  }
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [k, v] : values_) json[k] = v;
  files::writeAtomically(path_, json.dump(2) + "\n");
}

}  // namespace eng
