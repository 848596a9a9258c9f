#pragma once
// The slots of records queued for a look before the next step, visited once each in slot order (the
// order Box2D is to see the changes in, so that the same scene gives the same world) without a sort:
// one bit per slot, walked a word at a time.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::physics_detail {

class SlotQueue {
 public:
  void push(std::uint32_t slot) {
    const std::size_t word = slot / 64;
    if (word >= words_.size()) words_.resize(word + 1, 0);
    words_[word] |= std::uint64_t{1} << (slot % 64);
    if (word < first_) first_ = word;
  }

  // Each queued slot, in slot order; the queue is left as it is.
  template <class Visit>
  void forEach(Visit&& visit) const {
    for (std::size_t w = first_; w < words_.size(); ++w)
      for (std::uint64_t bits = words_[w]; bits; bits &= bits - 1)
        visit(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
  }

  // Takes each queued slot off the queue and visits it, in slot order. A slot queued during the
  // walk is visited too before this returns.
  template <class Visit>
  void drain(Visit&& visit) {
    while (first_ < words_.size()) {
      const std::size_t start = first_;
      first_ = words_.size();
      for (std::size_t w = start; w < words_.size(); ++w)
        while (words_[w]) {
          const std::uint64_t bits = words_[w];
          words_[w] = bits & (bits - 1);
          visit(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
        }
    }
  }

 private:
  std::vector<std::uint64_t> words_;
  std::size_t first_ = 0;  // no word before this one has a bit set; words_.size(): none has
};

}  // namespace eng::physics_detail
