#include "engine/core/preferences.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/reader/document.hpp"

#include <climits>
#include <optional>
#include <string_view>

namespace eng {

namespace {

// What the store writes: one JSON object. Anything else is a damaged file; `why` says how.
std::optional<content::Document> parseStore(const std::string& path, std::string_view text,
                                            std::string* why = nullptr) {
  try {
    content::Document doc = content::Document::parse(path, text);
    if (!doc.root().isObject()) doc.root().fail("not a JSON object");
    return doc;
  } catch (const content::Error& e) {
    if (why) *why = e.message;
    return std::nullopt;
  }
}

}  // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)) {
  // A write that a kill interrupted may have left its temporary; a whole one is the newest state.
  files::recoverInterruptedWrites(
      path_, [this](std::string_view bytes) { return parseStore(path_, bytes).has_value(); });
  if (!files::exists(path_)) return;  // first run: no preferences yet
  const auto text = files::readAll(path_);
  std::string why = path_ + ": cannot be read";
  const auto doc = text ? parseStore(path_, *text, &why) : std::nullopt;
  if (!doc) {
    logError("preferences ", why, "; starting from defaults (the file is kept as ", path_, ".bad)");
    keepBadFile_ = true;
    return;
  }
  const content::Value top = doc->root();
  for (std::size_t i = 0; i < top.size(); ++i) {
    const content::Value value = top.item(i);
    const std::string key(top.key(i));
    if (!value.isInteger())
      logError("preferences ", path_, ": \"", key, "\" is not a whole number; ignored");
    else if (value.node().whole < INT_MIN || value.node().whole > INT_MAX)
      logError("preferences ", path_, ": \"", key, "\" is ", value.node().text, ", beyond ", INT_MIN, " to ",
               INT_MAX, "; ignored");
    else
      values_[key] = static_cast<int>(value.node().whole);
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
  content::Node store;
  store.kind = content::Node::Kind::Object;
  for (const auto& [k, v] : values_) {
    store.keys.push_back(k);
    content::Node& n = store.items.emplace_back();
    n.kind = content::Node::Kind::Integer;
    n.whole = v;
  }
  files::writeAtomically(path_, content::write(store));
}

}  // namespace eng
