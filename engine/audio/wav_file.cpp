/*
 * Converts between WAV bytes and float samples. decode walks the chunks, noting the format and
 * where the data lies, and checks both before it reads a sample; it then averages the channels to
 * mono and resamples to AudioClip::kSampleRate. encode goes the other way, writing mono 16-bit PCM
 * behind a 44-byte header. The small helpers do no bounds checks, so their callers must.
 */
#include "engine/audio/wav_file.hpp"

#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace eng {
namespace {

// Little-endian. The casts to unsigned char keep bytes of 0x80 and above from being sign-extended
// over the others.
std::uint32_t read32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t read16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                            << 8);
}

float sampleAt(const std::string& b, std::size_t at, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    const std::uint32_t u = read32(b, at);
    std::memcpy(&f, &u, sizeof f);
    // A NaN or infinity would spread through the mix, so it becomes silence.
    return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
  }
  switch (bits) {
    case 8:
      // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 about 0.992.
      return (static_cast<unsigned char>(b[at]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(read16(b, at)) / 32768.0f;
    case 24: {
      std::uint32_t u = static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
                        static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
                        static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16;
      // Copies the sign bit into the top byte: 0x800000 becomes 0xff800000, which is -8388608 and
      // gives -1.
      if (u & 0x800000u) u |= 0xff000000u;
      return static_cast<float>(static_cast<std::int32_t>(u)) / 8388608.0f;
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(read32(b, at))) / 2147483648.0f;
  }
}

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::optional<std::vector<float>> WavFile::decode(const std::string& b, std::string& error) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::size_t dataAt = 0, dataSize = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::size_t size = read32(b, at + 4);
    const std::size_t body = at + 8;
    // Compared by subtraction so that a huge size cannot overflow the sum; the loop condition
    // ensures body is within the file.
    if (size > b.size() - body) {
      if (id != "data") {
        error = "chunk \"" + id + "\" runs past the end of the file";
        return std::nullopt;
      }
      dataAt = body;  // a truncated recording: take what is there
      dataSize = b.size() - body;
      break;
    }
    if (id == "fmt ") {
      if (size < 16) {
        error = "the \"fmt \" chunk is too short";
        return std::nullopt;
      }
      format = read16(b, body);
      channels = read16(b, body + 2);
      rate = static_cast<int>(read32(b, body + 4));
      bits = read16(b, body + 14);
      // The extensible form keeps the real format code in the first two bytes of its sub-format
      // field, 24 bytes into the chunk.
      if (format == 0xfffe && size >= 40) format = read16(b, body + 24);  // WAVE_FORMAT_EXTENSIBLE
    } else if (id == "data") {
      dataAt = body;
      dataSize = size;
    }
    // Chunks are padded to an even length: a size of 5 takes 6 bytes.
    at = body + size + (size & 1);
  }
  if (channels == 0) {
    error = "no \"fmt \" chunk";
    return std::nullopt;
  }
  if (dataAt == 0) {
    error = "no \"data\" chunk";
    return std::nullopt;
  }
  const bool isFloat = format == 3;
  if (!(format == 1 || (isFloat && bits == 32))) {
    error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) +
            " bits (expected integer PCM or 32-bit float)";
    return std::nullopt;
  }
  if (format == 1 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    error = "unsupported PCM sample size of " + std::to_string(bits) + " bits";
    return std::nullopt;
  }
  if (channels < 1 || channels > 2) {
    error = std::to_string(channels) + " channels (expected mono or stereo)";
    return std::nullopt;
  }
  // Also catches a rate too large for int, which the cast above made negative.
  if (rate < 4000 || rate > 192000) {
    error = "sample rate " + std::to_string(rate) + " Hz is out of range (4000 to 192000)";
    return std::nullopt;
  }
  const std::size_t bytesPerSample = static_cast<std::size_t>(bits) / 8;
  const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(channels);
  // An incomplete last frame is dropped: 1003 bytes of 16-bit stereo give 250 frames. The checks
  // above keep frameBytes from being 0.
  const std::size_t frames = dataSize / frameBytes;
  std::vector<float> mono(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) {
      const std::size_t at = dataAt + i * frameBytes + static_cast<std::size_t>(c) * bytesPerSample;
      sum += sampleAt(b, at, bits, isFloat);
    }
    mono[i] = sum / static_cast<float>(channels);
  }
  if (rate == AudioClip::kSampleRate) return mono;
  // Linear resampling to the mixer's rate.
  const double step = static_cast<double>(rate) / AudioClip::kSampleRate;
  // At 1.5 times the mixer's rate, 300 frames become 200, and out[1] lies halfway between mono[1]
  // and mono[2].
  const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / step);
  std::vector<float> out(outFrames);
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double src = static_cast<double>(i) * step;
    const auto j = static_cast<std::size_t>(src);
    const float u = static_cast<float>(src - static_cast<double>(j));
    const float a = mono[j];
    // The last frame has no successor, so it is held.
    const float c = j + 1 < frames ? mono[j + 1] : a;
    out[i] = a * (1 - u) + c * u;
  }
  return out;
}

std::string WavFile::encode(std::span<const float> samples, int sampleRate) {
  std::string out;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  // The format fields in order: PCM, one channel, sample rate, bytes per second, bytes per frame,
  // bits per sample.
  put16(out, 1);
  put16(out, 1);
  put32(out, static_cast<std::uint32_t>(sampleRate));
  put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (float s : samples) {
    // Clamped before the conversion, where a louder sample would wrap to the opposite sign.
    // Scaling by 32767 keeps 1 within 16 bits, so decode returns it as slightly less than 1.
    const float c = std::clamp(s, -1.0f, 1.0f);
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
  }
  return out;
}

}  // namespace eng
