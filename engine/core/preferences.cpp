/*
 * Keeps named whole numbers in memory and rewrites the JSON file whole when they change. The
 * constructor loads the file once; lookups do not touch the disk but note the key in used_, which
 * save() consults when the file has grown too large. An unreadable file leaves the store empty and
 * is moved aside by the first save, not at load.
 */
#include "engine/core/preferences.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/reader/document.hpp"

#include <cctype>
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
    // `why` is null for the recovery check, which needs only a yes or no.
    if (why) *why = e.message;
    return std::nullopt;
  }
}

// The file that holds `values`.
std::string written(const std::map<std::string, int>& values) {
  content::Node store;
  store.kind = content::Node::Kind::Object;
  for (const auto& [k, v] : values) {
    store.keys.push_back(k);
    content::Node& n = store.items.emplace_back();
    n.kind = content::Node::Kind::Integer;
    n.whole = v;
  }
  return content::write(store);
}

}  // namespace

// The cast matters: std::isalnum is undefined for most negative values, which a plain char beyond
// ASCII can hold.
bool Preferences::validKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (const char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

Preferences::Preferences(std::string path) : path_(std::move(path)) {
  // A write that a kill interrupted may have left its temporary; a whole one is the newest state.
  files::recoverInterruptedWrites(
      path_, [this](std::string_view bytes) { return parseStore(path_, bytes).has_value(); });
  if (!files::exists(path_)) return;  // first run: no preferences yet
  std::string why;
  const auto text = files::readAll(path_, kMaxFileBytes, &why);
  if (!text) why = path_ + " " + why;
  const auto doc = text ? parseStore(path_, *text, &why) : std::nullopt;
  if (!doc) {
    logError("preferences ", why, "; starting from defaults (the file is kept as ", path_, ".bad)");
    keepBadFile_ = true;
    return;
  }
  // Entries are judged one by one, so a bad one does not cost the others; 2147483648 is ignored,
  // not wrapped. As save() writes values_ alone, ignored entries disappear from the file at the
  // next successful save.
  const content::Value top = doc->root();
  std::size_t dropped = 0;
  for (std::size_t i = 0; i < top.size(); ++i) {
    const content::Value value = top.item(i);
    const std::string key(top.key(i));
    if (!validKey(key))
      ++dropped;
    else if (!value.isInteger())
      logError("preferences ", path_, ": \"", key, "\" is not a whole number; ignored");
    else if (value.node().whole < INT_MIN || value.node().whole > INT_MAX)
      logError("preferences ", path_, ": \"", key, "\" is ", value.node().text, ", beyond ", INT_MIN, " to ",
               INT_MAX, "; ignored");
    else
      values_[key] = static_cast<int>(value.node().whole);
  }
  if (dropped > 0)
    logWarning("preferences ", path_, ": dropped ", dropped, dropped == 1 ? " key that is" : " keys that are",
               " not a name of 1 to ", kMaxKeyLength, " letters, digits, '_', '-' or '.'");
}

// A missing key reads as 0, like a stored 0; hasKey() tells them apart. Asking counts as use even
// when the key is absent.
int Preferences::getInt(const std::string& key) const {
  used_.insert(key);
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool Preferences::hasKey(const std::string& key) const {
  used_.insert(key);
  return values_.contains(key);
}

void Preferences::setInt(const std::string& key, int value) {
  if (!validKey(key)) {
    logError("preferences ", path_, ": \"", key.substr(0, kMaxKeyLength), "\" is not a name the store keeps");
    return;
  }
  used_.insert(key);
  values_[key] = value;
  save();
}

void Preferences::deleteKey(const std::string& key) {
  used_.insert(key);
  // Deleting an absent key leaves the file alone.
  if (values_.erase(key)) save();
}

void Preferences::save() {
  // Must come before the write, which would otherwise replace the bad file. The flag is cleared
  // whatever setAside() returns, so it is tried once.
  if (keepBadFile_) {
    if (const auto aside = files::setAside(path_, ".bad"))
      logInfo("preferences ", path_, ": the unreadable file is now ", *aside);
    keepBadFile_ = false;
  }
  std::string text = written(values_);
  if (text.size() > kMaxFileBytes) {
    // Keys of another program (or of a damaged one) have filled the file: they go first.
    const std::size_t before = values_.size();
    // Happens only above the limit, and the dropped keys are gone from memory too. A key counts as
    // used once this run has read, tested, set or deleted it.
    std::erase_if(values_, [this](const auto& kv) { return !used_.contains(kv.first); });
    logWarning("preferences ", path_, ": dropped ", before - values_.size(),
               " keys this game does not use, to keep the file within ", files::sizeText(kMaxFileBytes));
    text = written(values_);
  }
  if (text.size() > kMaxFileBytes) {
    // The new values stay in memory, so a later save tries again with them.
    logError("preferences ", path_, ": ", values_.size(), " keys do not fit in ",
             files::sizeText(kMaxFileBytes), "; not written");
    return;
  }
  files::writeAtomically(path_, text);
}

}  // namespace eng
