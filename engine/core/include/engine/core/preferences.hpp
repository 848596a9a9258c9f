#pragma once
// Integer preferences by key, kept in one file of the data folder. An absent key reads 0. Every
// change is written at once, atomically: a crash mid-write leaves the old file or the new one.
// An unreadable file (or one over kMaxFileBytes) is logged, set aside as NAME.bad on the first
// write, and read as empty.
//
// The file it writes always reads back: keys are names of 1 to kMaxKeyLength letters, digits, '_',
// '-' or '.' (others in the file are dropped with a warning), and keys that this run has not used
// (read, written or asked about) are kept only while the file stays within kMaxFileBytes; past it
// they are dropped at the next write, with a warning.

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class Preferences {
 public:
  static constexpr std::size_t kMaxKeyLength = 64;
  static constexpr std::size_t kMaxFileBytes = 8 * 1024;

  explicit Preferences(std::string path);

  int getInt(const std::string& key) const;
  bool hasKey(const std::string& key) const;
  void setInt(const std::string& key, int value);
  void deleteKey(const std::string& key);
  const std::string& path() const { return path_; }

  // Whether `key` is a name the store keeps.
  static bool validKey(std::string_view key);

 private:
  void save();
  std::string path_;
  std::map<std::string, int> values_;
  mutable std::set<std::string, std::less<>> used_;  // the keys this run has used
  bool keepBadFile_ = false;
};

}  // namespace eng
