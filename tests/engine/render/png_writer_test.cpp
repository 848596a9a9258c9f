/*
 * Checks the PNG encoder by taking its output apart again with a small decoder written here. The
 * encoded bytes go through chunks(), which verifies each CRC, then the IDAT data through
 * inflateStored(), which gives back the raw rows to compare with the image's pixels. The decoder
 * understands stored blocks only, so an encoder that really compressed would fail here. The last
 * test covers images and paths that must be refused.
 */
#include "engine/render/png_writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::uint32_t be32(const std::string& s, std::size_t at) {
  return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint8_t(s[at + 3]);
}

// Standard CRC-32 and Adler-32, written from their definitions, to check the encoder's.
std::uint32_t crc(const std::string& s) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : s) {
    c ^= ch;
    // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

struct Chunk {
  std::string type, data;
};

// Splits a PNG into chunks, checking every CRC.
std::vector<Chunk> chunks(const std::string& png) {
  std::vector<Chunk> out;
  // Skips the 8-byte signature.
  std::size_t at = 8;
  // A chunk without data takes 12 bytes: length, type and CRC, 4 each.
  while (at + 12 <= png.size()) {
    const std::uint32_t len = be32(png, at);
    Chunk c{png.substr(at + 4, 4), png.substr(at + 8, len)};
    // The CRC covers type and data but not the length.
    EXPECT_EQ(be32(png, at + 8 + len), crc(c.type + c.data)) << "CRC of " << c.type;
    out.push_back(c);
    at += 12 + len;
  }
  EXPECT_EQ(at, png.size());
  return out;
}

// Inflates a zlib stream made of stored blocks only, checking the block lengths and Adler-32.
std::string inflateStored(const std::string& z) {
  EXPECT_EQ((std::uint8_t(z[0]) * 256 + std::uint8_t(z[1])) % 31, 0) << "zlib header check";
  std::string out;
  std::size_t at = 2;
  bool last = false;
  while (!last) {
    // Bit 0 marks the last block and the next two bits give its type. Stored data starts on a byte
    // boundary, so each block header begins a new byte.
    last = z[at] & 1;
    EXPECT_EQ((z[at] >> 1) & 3, 0) << "stored block";
    const unsigned len = std::uint8_t(z[at + 1]) | (std::uint8_t(z[at + 2]) << 8);
    const unsigned nlen = std::uint8_t(z[at + 3]) | (std::uint8_t(z[at + 4]) << 8);
    EXPECT_EQ(len ^ 0xFFFFu, nlen);
    out += z.substr(at + 5, len);
    at += 5 + len;
  }
  std::uint32_t a = 1, b = 0;
  for (unsigned char ch : out) {
    a = (a + ch) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(be32(z, at), (b << 16) | a);
  return out;
}

TEST(PngWriter, EncodesRowsExactly) {
  // Sizes around the 65535-byte stored block limit.
  for (const auto& [w, h] : {std::pair{3, 2}, std::pair{128, 128}, std::pair{300, 300}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    // Each row has one extra byte: 3x2 gives 13 * 2 = 26 bytes, 128x128 gives 513 * 128 = 65664,
    // just over one block, and 300x300 gives 360300, which needs at least six.
    eng::RgbaImage image{w, h, {}};
    for (int i = 0; i < w * h * 4; ++i) image.pixels.push_back(static_cast<std::uint8_t>(i * 7 + i / 5));
    const std::string png = eng::PngWriter::encode(image);
    ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const auto cs = chunks(png);
    ASSERT_EQ(cs.size(), 3u);
    EXPECT_EQ(cs[0].type, "IHDR");
    EXPECT_EQ(be32(cs[0].data, 0), static_cast<std::uint32_t>(w));
    EXPECT_EQ(be32(cs[0].data, 4), static_cast<std::uint32_t>(h));
    // Bit depth 8, colour type 6 (RGBA), then zeros for compression, filter and interlace. The
    // explicit length is needed because the string would otherwise end at the first zero byte.
    EXPECT_EQ(cs[0].data.substr(8), std::string("\x08\x06\x00\x00\x00", 5));
    EXPECT_EQ(cs[1].type, "IDAT");
    EXPECT_EQ(cs[2].type, "IEND");
    const std::string raw = inflateStored(cs[1].data);
    ASSERT_EQ(raw.size(), static_cast<std::size_t>((w * 4 + 1) * h));
    for (int y = 0; y < h; ++y) {
      // Each row starts with its filter type, 0 for unfiltered.
      ASSERT_EQ(raw[y * (w * 4 + 1)], '\0');
      ASSERT_EQ(
          raw.compare(y * (w * 4 + 1) + 1, w * 4,
                      std::string(reinterpret_cast<const char*>(image.pixels.data()) + y * w * 4, w * 4)),
          0);
    }
  }
}

TEST(PngWriter, RefusesEmptyImagesAndUnwritablePaths) {
  std::string error;
  EXPECT_FALSE(eng::PngWriter::write("/tmp/never.png", {}, error));
  EXPECT_NE(error.find("no frame was drawn"), std::string::npos);
  eng::RgbaImage one{1, 1, {1, 2, 3, 4}};
  EXPECT_FALSE(eng::PngWriter::write("/nonexistent-folder/shot.png", one, error));
  EXPECT_NE(error.find("cannot write /nonexistent-folder/shot.png"), std::string::npos);
}

}  // namespace
