#pragma once
// Tags as bits, so that the physics can ask in one AND whether a trigger pair concerns anybody:
// an object knows the bit of its own tag and the bits of the tags its behaviours' trigger
// handlers react to. The first 63 tags seen get a bit each; any later tag shares the last bit,
// which every set of heard tags holds, so that such a pair is always made.

#include <cstdint>
#include <string_view>

namespace eng {

using TagMask = std::uint64_t;

// Every tag: what a trigger handler hears when its class names no tags.
inline constexpr TagMask kEveryTag = ~TagMask{0};
// The bit shared by the tags past the first 63.
inline constexpr TagMask kSharedTagBit = TagMask{1} << 63;

// The bit of a tag, the same for the whole process.
TagMask tagBit(std::string_view tag);

}  // namespace eng
