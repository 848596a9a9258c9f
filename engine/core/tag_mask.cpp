/*
 * Hands out one bit per distinct tag, in the order tags are first asked for, from a process-wide
 * table guarded by a mutex.
 */
#include "engine/core/tag_mask.hpp"

#include <mutex>
#include <string>
#include <unordered_map>

namespace eng {

namespace {
struct TagBits {
  std::mutex mutex;
  std::unordered_map<std::string, TagMask> bits;
};
TagBits& tagBits() {
  static TagBits table;
  return table;
}
}  // namespace

TagMask tagBit(std::string_view tag) {
  TagBits& t = tagBits();
  std::lock_guard lock(t.mutex);
  if (auto it = t.bits.find(std::string(tag)); it != t.bits.end()) return it->second;
  if (t.bits.size() >= 63) return kSharedTagBit;  // not kept: the table stays small
  // The bit number is the count so far: the first tag gets 1, the third 4.
  const TagMask bit = TagMask{1} << t.bits.size();
  t.bits.emplace(std::string(tag), bit);
  return bit;
}

}  // namespace eng
