#include "engine/audio/sound_synth.hpp"

#include "engine/audio/audio_clip.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace eng {
namespace {

using nlohmann::json;

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMaxSeconds = 300;  // no clip of the game is longer than five minutes
constexpr double kMaxEchoTail = 8;   // seconds of echo kept after a voice's last note
constexpr float kPeakLimit = 0.98f;  // a clip louder than this is scaled down to it

struct SynthError {
  std::string message;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Glide {
  double from = 0, to = 0;  // Hz
};

struct Note {
  std::vector<Glide> pitches;  // empty: a rest
  double start = 0;            // seconds
  double length = 0;           // seconds
  float velocity = 1;
};

struct Voice {
  std::string label;
  Wave wave = Wave::Sine;
  double duty = 0.5;
  double volume = 0.5;
  double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.08;
  double gate = 0.9;
  double lowpass = 0, highpass = 0;
  double vibratoRate = 0, vibratoDepth = 0;
  double echoDelay = 0, echoFeedback = 0, echoMix = 0;
  std::vector<Note> notes;
};

std::string shown(const json& v) {
  std::string s = v.dump();
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

class Parser {
 public:
  explicit Parser(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw SynthError{file_ + ": " + (where.empty() ? "" : where + ", ") + what};
  }

  double number(const json& obj, const char* key, double fallback, double lo, double hi,
                const std::string& where) const {
    const auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo ||
        it->get<double>() > hi)
      fail(where, std::string("field \"") + key + "\": expected a number from " + fmt(lo) + " to " + fmt(hi) +
                      ", got " + shown(*it));
    return it->get<double>();
  }

  static std::string fmt(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }

  void onlyKeys(const json& obj, std::initializer_list<const char*> keys, const std::string& where) const {
    for (const auto& item : obj.items()) {
      const std::string& key = item.key();  // a named variable: clang 14 cannot capture bindings
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
        fail(where, "unknown field \"" + key + "\"");
    }
  }

  // A pitch in Hz from a note name ("C4", "F#3", "Bb2") or a number ("440").
  double pitch(std::string_view text, const std::string& where) const {
    if (text.empty()) fail(where, "a pitch is missing");
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
      double hz = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), hz);
      if (ec != std::errc() || end != text.data() + text.size() || hz < 10 || hz > 20000)
        fail(where, "pitch \"" + std::string(text) + "\": expected a frequency from 10 to 20000 Hz");
      return hz;
    }
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = text[0];
    if (letter < 'A' || letter > 'G')
      fail(where, "pitch \"" + std::string(text) + "\": expected a note name such as C4, F#3 or Bb2");
    int semitone = kSemitone[letter - 'A'];
    std::size_t at = 1;
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) semitone += text[at++] == '#' ? 1 : -1;
    int octave = 0;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), octave);
    if (at == text.size() || ec != std::errc() || end != text.data() + text.size() || octave < -1 ||
        octave > 9)
      fail(where, "pitch \"" + std::string(text) + "\": expected an octave from -1 to 9 after the note name");
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  }

  // Parses "PITCH:BEATS@VEL" tokens into notes starting at `beat`; returns the beat after the last.
  double notes(const std::string& text, double beat, double secondsPerBeat, Voice& voice,
               const std::string& voiceWhere) const {
    std::size_t index = 0;
    for (std::size_t at = 0; at < text.size();) {
      while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
      std::size_t end = at;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
      if (end == at) break;
      const std::string token = text.substr(at, end - at);
      at = end;
      if (token == "|") continue;
      ++index;
      const std::string where = voiceWhere + ", note " + std::to_string(index) + " \"" + token + "\"";
      std::string body = token;
      Note note;
      if (const auto v = body.find('@'); v != std::string::npos) {
        const std::string vel = body.substr(v + 1);
        body.resize(v);
        double value = 0;
        const auto [p, ec] = std::from_chars(vel.data(), vel.data() + vel.size(), value);
        if (vel.empty() || ec != std::errc() || p != vel.data() + vel.size() || value < 0 || value > 1)
          fail(where, "velocity \"" + vel + "\": expected a number from 0 to 1");
        note.velocity = static_cast<float>(value);
      }
      const auto colon = body.rfind(':');
      if (colon == std::string::npos) fail(where, "expected PITCH:BEATS, such as C4:1 or r:0.5");
      const std::string beats = body.substr(colon + 1);
      double length = 0;
      const auto [p, ec] = std::from_chars(beats.data(), beats.data() + beats.size(), length);
      if (beats.empty() || ec != std::errc() || p != beats.data() + beats.size() || !(length > 0) ||
          length > 64)
        fail(where, "length \"" + beats + "\": expected a number of beats above 0, at most 64");
      const std::string pitches = body.substr(0, colon);
      if (pitches != "r") {
        std::size_t from = 0;
        while (true) {
          const std::size_t plus = pitches.find('+', from);
          const std::string one =
              pitches.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
          Glide g;
          if (const auto arrow = one.find('>'); arrow != std::string::npos) {
            g.from = pitch(std::string_view(one).substr(0, arrow), where);
            g.to = pitch(std::string_view(one).substr(arrow + 1), where);
          } else {
            g.from = g.to = pitch(one, where);
          }
          note.pitches.push_back(g);
          if (plus == std::string::npos) break;
          from = plus + 1;
        }
      }
      note.start = beat * secondsPerBeat;
      note.length = length * secondsPerBeat;
      beat += length;
      if (!note.pitches.empty()) voice.notes.push_back(std::move(note));
    }
    if (index == 0) fail(voiceWhere, "field \"notes\": no notes");
    return beat;
  }

  Voice voice(const json& v, std::size_t index, double secondsPerBeat) const {
    Voice out;
    std::string where = "voice " + std::to_string(index + 1);
    if (!v.is_object()) fail(where, "expected an object with \"wave\" and \"notes\"");
    if (const auto n = v.find("name"); n != v.end()) {
      if (!n->is_string()) fail(where, "field \"name\": expected a string, got " + shown(*n));
      where = "voice \"" + n->get<std::string>() + "\"";
    }
    out.label = where;
    onlyKeys(v,
             {"name", "wave", "duty", "volume", "envelope", "gate", "lowpass", "highpass", "vibrato", "echo",
              "start", "repeat", "notes"},
             where);
    const auto w = v.find("wave");
    static constexpr std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                              {"triangle", Wave::Triangle},
                                                              {"square", Wave::Square},
                                                              {"saw", Wave::Saw},
                                                              {"noise", Wave::Noise}};
    bool known = false;
    if (w != v.end() && w->is_string())
      for (const auto& [n, wave] : kWaves)
        if (*w == n) {
          out.wave = wave;
          known = true;
        }
    if (!known)
      fail(where, "field \"wave\": expected \"sine\", \"triangle\", \"square\", \"saw\" or \"noise\", got " +
                      (w == v.end() ? std::string("nothing") : shown(*w)));
    out.duty = number(v, "duty", 0.5, 0.05, 0.95, where);
    out.volume = number(v, "volume", 0.5, 0, 1, where);
    out.gate = number(v, "gate", 0.9, 0.01, 1, where);
    out.lowpass = number(v, "lowpass", 0, 20, 20000, where);
    out.highpass = number(v, "highpass", 0, 10, 20000, where);
    if (const auto e = v.find("envelope"); e != v.end()) {
      const std::string ew = where + ", envelope";
      if (!e->is_object()) fail(ew, "expected {\"attack\", \"decay\", \"sustain\", \"release\"}");
      onlyKeys(*e, {"attack", "decay", "sustain", "release"}, ew);
      out.attack = number(*e, "attack", out.attack, 0, 10, ew);
      out.decay = number(*e, "decay", out.decay, 0, 10, ew);
      out.sustain = number(*e, "sustain", out.sustain, 0, 1, ew);
      out.release = number(*e, "release", out.release, 0, 10, ew);
    }
    if (const auto e = v.find("vibrato"); e != v.end()) {
      const std::string ew = where + ", vibrato";
      if (!e->is_object()) fail(ew, "expected {\"rate\", \"depth\"}");
      onlyKeys(*e, {"rate", "depth"}, ew);
      out.vibratoRate = number(*e, "rate", 5, 0, 50, ew);
      out.vibratoDepth = number(*e, "depth", 0.2, 0, 12, ew);
    }
    if (const auto e = v.find("echo"); e != v.end()) {
      const std::string ew = where + ", echo";
      if (!e->is_object()) fail(ew, "expected {\"delay\", \"feedback\", \"mix\"}");
      onlyKeys(*e, {"delay", "feedback", "mix"}, ew);
      out.echoDelay = number(*e, "delay", 0.5, 0.01, 16, ew) * secondsPerBeat;
      out.echoFeedback = number(*e, "feedback", 0.3, 0, 0.9, ew);
      out.echoMix = number(*e, "mix", 0.3, 0, 1, ew);
    }
    double beat = number(v, "start", 0, 0, 10000, where);
    const auto repeat = static_cast<int>(number(v, "repeat", 1, 1, 256, where));
    if (v.contains("repeat") && !v["repeat"].is_number_integer())
      fail(where, "field \"repeat\": expected a whole number, got " + shown(v["repeat"]));
    const auto n = v.find("notes");
    if (n == v.end() || !n->is_string())
      fail(where, "field \"notes\": expected a string of notes such as \"C4:1 E4:1\"");
    for (int r = 0; r < repeat; ++r) beat = notes(n->get<std::string>(), beat, secondsPerBeat, out, where);
    return out;
  }

 private:
  std::string file_;
};

// sin(2 pi x) for a phase x in turns, from a table: a clip takes millions of these.
double sineAt(double x) {
  constexpr int kSize = 4096;
  static const std::vector<float> table = [] {
    std::vector<float> t(kSize + 1);
    for (int i = 0; i <= kSize; ++i)
      t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSize));
    return t;
  }();
  const double p = (x - std::floor(x)) * kSize;
  const auto i = static_cast<std::size_t>(p);
  const double u = p - static_cast<double>(i);
  return table[i] + (table[i + 1] - table[i]) * u;
}

double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double envelope(const Voice& v, double t, double held) {
  const double attack = std::max(v.attack, 0.002);
  auto level = [&](double at) {
    if (at < attack) return at / attack;
    if (at < attack + v.decay) return 1.0 - (1.0 - v.sustain) * (at - attack) / v.decay;
    return v.sustain;
  };
  if (t < held) return level(t);
  const double release = std::max(v.release, 0.005);
  const double r = 1.0 - (t - held) / release;
  return r > 0 ? level(held) * r : 0.0;
}

// A voice's samples from its start, before it is laid into the clip.
std::vector<float> render(const Voice& v, std::uint32_t seed) {
  double end = 0;
  for (const Note& n : v.notes) end = std::max(end, n.start + n.length * v.gate + std::max(v.release, 0.005));
  double tail = 0;
  if (v.echoMix > 0) {
    const double echoes = v.echoFeedback > 0 ? std::ceil(std::log(0.01) / std::log(v.echoFeedback)) : 1.0;
    tail = std::min(kMaxEchoTail, (echoes + 1) * v.echoDelay);
  }
  std::vector<float> buf(static_cast<std::size_t>(std::ceil((end + tail) * kRate)) + 1, 0.0f);
  std::uint32_t rng = seed * 2654435761u + 1;
  auto random = [&rng] {
    rng = rng * 1664525u + 1013904223u;
    return static_cast<double>(rng >> 8) / static_cast<double>(1u << 23) - 1.0;
  };
  std::vector<float> env;
  for (const Note& n : v.notes) {
    const double held = n.length * v.gate;
    const auto first = static_cast<std::size_t>(std::llround(n.start * kRate));
    const auto count =
        std::min(static_cast<std::size_t>(std::ceil((held + std::max(v.release, 0.005)) * kRate)),
                 buf.size() - std::min(first, buf.size()));
    // The envelope is the same for every pitch of a chord.
    env.resize(count);
    const auto gain = static_cast<float>(n.velocity * v.volume);
    for (std::size_t i = 0; i < count; ++i)
      env[i] = static_cast<float>(envelope(v, static_cast<double>(i) / kRate, held)) * gain;
    const auto glideFrames = std::max(1.0, n.length * kRate);
    for (const Glide& g : n.pitches) {
      // A glide multiplies the frequency by the same step every frame until the note's end.
      const double step = std::exp(std::log(g.to / g.from) / glideFrames);
      double f = g.from, vibrato = 1.0;
      double phase = 0, hold = random();
      float* out = buf.data() + first;
      for (std::size_t i = 0; i < count; ++i) {
        if (v.vibratoDepth > 0 && i % 32 == 0)
          vibrato = std::exp2(v.vibratoDepth / 12.0 * sineAt(v.vibratoRate * static_cast<double>(i) / kRate));
        const double dt = std::min(f * vibrato / kRate, 0.5);
        double s = 0;
        switch (v.wave) {
          case Wave::Sine:
            s = sineAt(phase);
            break;
          case Wave::Triangle:
            s = 1.0 - 4.0 * std::fabs(phase - 0.5);
            break;
          case Wave::Saw:
            s = 2.0 * phase - 1.0 - polyBlep(phase, dt);
            break;
          case Wave::Square: {
            double shifted = phase + 1.0 - v.duty;
            if (shifted >= 1.0) shifted -= 1.0;
            s = (phase < v.duty ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(shifted, dt);
            break;
          }
          case Wave::Noise:
            s = hold;
            break;
        }
        phase += dt;
        if (phase >= 1.0) {
          phase -= 1.0;
          hold = random();
        }
        if (static_cast<double>(i) < glideFrames) f *= step;
        out[i] += static_cast<float>(s) * env[i];
      }
    }
  }
  if (v.lowpass > 0) {
    const double a = 1.0 - std::exp(-kTwoPi * v.lowpass / kRate);
    double y = 0;
    for (float& s : buf) s = static_cast<float>(y += a * (s - y));
  }
  if (v.highpass > 0) {
    const double a = 1.0 / (1.0 + kTwoPi * v.highpass / kRate);
    double y = 0, prev = 0;
    for (float& s : buf) {
      y = a * (y + s - prev);
      prev = s;
      s = static_cast<float>(y);
    }
  }
  if (v.echoMix > 0) {
    const auto d = static_cast<std::size_t>(std::max(1.0, std::round(v.echoDelay * kRate)));
    std::vector<float> echo(buf.size(), 0.0f);
    for (std::size_t i = d; i < buf.size(); ++i)
      echo[i] = buf[i - d] + static_cast<float>(v.echoFeedback) * echo[i - d];
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] += static_cast<float>(v.echoMix) * echo[i];
  }
  return buf;
}

}  // namespace

std::shared_ptr<AudioClip> SoundSynth::build(const std::string& name, const std::string& file,
                                             const std::string& text, std::string& error) {
  try {
    Parser p(file);
    json doc;
    try {
      doc = json::parse(text);
    } catch (const json::exception& e) {
      p.fail("", std::string("malformed JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) p.fail("", "expected a JSON object at the top");
    const auto f = doc.find("format");
    if (f == doc.end() || *f != "starwisp-sound") p.fail("", "field \"format\": expected \"starwisp-sound\"");
    const auto v = doc.find("version");
    if (v == doc.end() || !v->is_number_integer() || v->get<int>() < 1 || v->get<int>() > kFormatVersion)
      p.fail("", "field \"version\": this game reads version 1 to " + std::to_string(kFormatVersion));
    p.onlyKeys(doc, {"format", "version", "tempo", "length", "gain", "voices"}, "");
    const double secondsPerBeat = 60.0 / p.number(doc, "tempo", 60, 10, 600, "");
    const double lengthBeats = p.number(doc, "length", 0, 0, 100000, "");
    const double gain = p.number(doc, "gain", 1, 0, 4, "");
    const auto vs = doc.find("voices");
    if (vs == doc.end() || !vs->is_array() || vs->empty())
      p.fail("", "field \"voices\": expected a list of voices");
    std::vector<Voice> voices;
    for (std::size_t i = 0; i < vs->size(); ++i) voices.push_back(p.voice((*vs)[i], i, secondsPerBeat));
    if (doc.contains("length") && !(lengthBeats > 0))
      p.fail("", "field \"length\": expected a number of beats above 0");
    if (lengthBeats * secondsPerBeat > kMaxSeconds)
      p.fail("", "field \"length\": the clip would last more than " + Parser::fmt(kMaxSeconds) + " seconds");

    std::vector<std::vector<float>> rendered;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < voices.size(); ++i) {
      for (const Note& n : voices[i].notes)
        if (n.start > kMaxSeconds)
          p.fail(voices[i].label, "its notes run past " + Parser::fmt(kMaxSeconds) + " seconds");
      rendered.push_back(render(voices[i], static_cast<std::uint32_t>(i + 1)));
      longest = std::max(longest, rendered.back().size());
    }
    const std::size_t frames =
        lengthBeats > 0 ? static_cast<std::size_t>(std::llround(lengthBeats * secondsPerBeat * kRate))
                        : longest;
    std::vector<float> samples(std::max<std::size_t>(frames, 1), 0.0f);
    // With a given length, what sounds past the end wraps to the start, as many times as it must.
    for (const auto& r : rendered)
      for (std::size_t from = 0; from < r.size(); from += samples.size()) {
        const std::size_t n = std::min(samples.size(), r.size() - from);
        for (std::size_t i = 0; i < n; ++i) samples[i] += r[from + i];
      }
    float peak = 0;
    for (float& s : samples) {
      s = static_cast<float>(s * gain);
      peak = std::max(peak, std::fabs(s));
    }
    if (peak > kPeakLimit)
      for (float& s : samples) s *= kPeakLimit / peak;
    error.clear();
    return std::make_shared<AudioClip>(name, std::move(samples));
  } catch (const SynthError& e) {
    error = e.message;
    return nullptr;
  }
}

}  // namespace eng
