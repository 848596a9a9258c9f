#pragma once
// Integer preferences by key, kept in one file of the data folder. An absent key reads 0. Every
// change is written at once, atomically: a crash mid-write leaves the old file or the new one.
// An unreadable file is logged, set aside as NAME.bad on the first write, and read as empty.

#include <map>
#include <string>

namespace eng {

class Preferences {
 public:
  explicit Preferences(std::string path);

  int getInt(const std::string& key) const;
  bool hasKey(const std::string& key) const { return values_.contains(key); }
  void setInt(const std::string& key, int value);
  void deleteKey(const std::string& key);
  const std::string& path() const { return path_; }

 private:
  void save();
  std::string path_;
  std::map<std::string, int> values_;
  bool keepBadFile_ = false;
};

}  // namespace eng
