/*
 * Builds a PNG in memory from an image and writes it out in one piece. Each pixel row gets a
 * leading filter byte, the rows are cut into uncompressed deflate blocks inside a zlib stream, and
 * that stream becomes the data chunk between the header and end chunks. Numbers go out high byte
 * first through put32, except the block lengths, which deflate wants low byte first. write checks
 * the image before encode, which relies on the pixel buffer matching the dimensions.
 */
#include "engine/render/png_writer.hpp"

#include "engine/core/files.hpp"

#include <array>

namespace eng {
namespace {

const std::array<std::uint32_t, 256>& crcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// The sum starts at `from` so that chunk can leave its length field out: PNG covers only the type
// and the data.
std::uint32_t crc32(const std::string& bytes, std::size_t from) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i)
    c = crcTable()[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void chunk(std::string& out, const char* type, const std::string& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.append(type, 4);
  out += data;
  put32(out, crc32(out, start));
}

}  // namespace

std::string PngWriter::encode(const RgbaImage& image) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  put32(header, static_cast<std::uint32_t>(image.width));
  put32(header, static_cast<std::uint32_t>(image.height));
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  chunk(out, "IHDR", header);

  // The raw rows, each behind a filter byte of 0.
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  std::string raw;
  raw.reserve((rowBytes + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw.push_back('\0');
    raw.append(reinterpret_cast<const char*>(image.pixels.data()) + y * rowBytes, rowBytes);
  }

  // zlib stream of stored blocks.
  std::string z = "\x78\x01";
  // Adler-32 over the raw rows, not over the block headers; the remainder at each step keeps both
  // sums within 16 bits.
  std::uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) {
    a = (a + ch) % 65521;
    b = (b + a) % 65521;
  }
  std::size_t pos = 0;
  do {
    // A stored block's length is 16 bits, hence the cap: 70000 raw bytes become blocks of 65535
    // and 4465, and only the second carries the last-block flag.
    const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + len == raw.size();
    z.push_back(last ? '\x01' : '\x00');
    z.push_back(static_cast<char>(len & 0xFF));
    z.push_back(static_cast<char>(len >> 8));
    z.push_back(static_cast<char>(~len & 0xFF));
    z.push_back(static_cast<char>((~len >> 8) & 0xFF));
    z.append(raw, pos, len);
    pos += len;
  } while (pos < raw.size());
  put32(z, (b << 16) | a);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", "");
  return out;
}

bool PngWriter::write(const std::string& path, const RgbaImage& image, std::string& error) {
  if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    error = "no frame was drawn, so there is nothing to write to " + path;
    return false;
  }
  if (!files::writeAtomically(path, encode(image))) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace eng
