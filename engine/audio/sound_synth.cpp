/*
 * Turns a JSON description of voices and notes into the samples of one clip. The text is checked
 * and converted first: beats become seconds, pitches become frequencies, and the results sit in
 * plain structs that rendering reads without touching the JSON again. Each voice is then rendered
 * alone through oscillator, envelope, filters and echo, and added into the clip, which is finally
 * scaled by its gain and held under a peak limit. Errors and stop requests travel as exceptions
 * that the entry point turns into a null clip and a message. The only state kept between builds is
 * a sine table that does not change once filled.
 */
#include "engine/audio/sound_synth.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/core/number_chars.hpp"
#include "engine/reader/document.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace eng {
namespace {

using content::Value;

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMaxSeconds = 300;  // no clip of the game is longer than five minutes
constexpr double kMaxEchoTail = 8;   // seconds of echo kept after a voice's last note
constexpr float kPeakLimit = 0.98f;  // a clip louder than this is scaled down to it

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// A steady pitch has from equal to to, so rendering treats every pitch as a glide. Both ends must
// be above zero, because their ratio goes through a logarithm.
struct Glide {
  double from = 0, to = 0;  // Hz
};

struct Note {
  std::vector<Glide> pitches;  // empty: a rest
  double start = 0;            // seconds
  // The whole written length, before the gate shortens the held part.
  double length = 0;           // seconds
  float velocity = 1;
};

// One voice after parsing, with every time in seconds. A zero lowpass, highpass, vibratoDepth or
// echoMix switches that stage off.
struct Voice {
  // The voice's place in the document, kept so that checks made after parsing can still name it.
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

// Checks and converts the JSON. Problems are raised through fail() or expected() on the value
// concerned, and the code after such a call relies on it not returning.
class Parser {
 public:
  // A pitch in Hz from a note name ("C4", "F#3", "Bb2") or a number ("440").
  static double pitch(std::string_view text, const Value& where) {
    if (text.empty()) where.fail("a pitch is missing");
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
      double hz = 0;
      const auto [end, ec] = fromChars(text.data(), text.data() + text.size(), hz);
      if (ec != std::errc() || end != text.data() + text.size() || hz < 10 || hz > 20000)
        where.in("pitch \"" + std::string(text) + "\"").fail("expected a frequency from 10 to 20000 Hz");
      return hz;
    }
    // Semitones above C. A and B come out highest because octave numbers change at C: A4 lies 9
    // semitones above C4.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = text[0];
    if (letter < 'A' || letter > 'G')
      where.in("pitch \"" + std::string(text) + "\"").fail("expected a note name such as C4, F#3 or Bb2");
    int semitone = kSemitone[letter - 'A'];
    std::size_t at = 1;
    // The accidental is optional, and at moves past it so that the octave is read from the right
    // place. The flat sign is a lower-case b, so "Bb2" reads as 11 - 1 = 10 semitones above C2.
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) semitone += text[at++] == '#' ? 1 : -1;
    int octave = 0;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), octave);
    if (at == text.size() || ec != std::errc() || end != text.data() + text.size() || octave < -1 ||
        octave > 9)
      where.in("pitch \"" + std::string(text) + "\"")
          .fail("expected an octave from -1 to 9 after the note name");
    // C4 gives 12 * 5 + 0 = 60, and A4 gives 69, which the next line maps to exactly 440 Hz.
    // Twelve steps double the frequency, so C4 comes out near 261.6 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  }

  // Parses "PITCH:BEATS@VEL" tokens into notes starting at `beat`; returns the beat after the last.
  // `field` is the voice's "notes", at the voice's place.
  static double notes(const Value& field, double beat, double secondsPerBeat, Voice& voice) {
    const std::string& text = field.string();
    std::size_t index = 0;
    for (std::size_t at = 0; at < text.size();) {
      while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
      std::size_t end = at;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
      // Only trailing white space was left.
      if (end == at) break;
      const std::string token = text.substr(at, end - at);
      at = end;
      // A bar counts only as a token of its own, and is skipped before index grows, so the note
      // numbers in messages leave bars out.
      if (token == "|") continue;
      ++index;
      const Value where = field.in("note " + std::to_string(index) + " \"" + token + "\"");
      std::string body = token;
      Note note;
      if (const auto v = body.find('@'); v != std::string::npos) {
        const std::string vel = body.substr(v + 1);
        body.resize(v);
        double value = 0;
        const auto [p, ec] = fromChars(vel.data(), vel.data() + vel.size(), value);
        if (vel.empty() || ec != std::errc() || p != vel.data() + vel.size() || value < 0 || value > 1)
          where.in("velocity \"" + vel + "\"").fail("expected a number from 0 to 1");
        note.velocity = static_cast<float>(value);
      }
      const auto colon = body.rfind(':');
      if (colon == std::string::npos) where.fail("expected PITCH:BEATS, such as C4:1 or r:0.5");
      const std::string beats = body.substr(colon + 1);
      double length = 0;
      const auto [p, ec] = fromChars(beats.data(), beats.data() + beats.size(), length);
      if (beats.empty() || ec != std::errc() || p != beats.data() + beats.size() || !(length > 0) ||
          length > 64)
        where.in("length \"" + beats + "\"").fail("expected a number of beats above 0, at most 64");
      const std::string pitches = body.substr(0, colon);
      // A rest keeps its pitches empty. It still moves the beat on below but is not stored, so
      // rests at the end of a voice add nothing to its length.
      if (pitches != "r") {
        std::size_t from = 0;
        while (true) {
          const std::size_t plus = pitches.find('+', from);
          // An empty piece, as in "C4+" or ":1", reaches pitch() and is refused there. So is an
          // "r" inside a chord, which is not a note letter.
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
      // At 120 beats per minute secondsPerBeat is 0.5, so a note on beat 3 starts at 1.5 s.
      note.start = beat * secondsPerBeat;
      note.length = length * secondsPerBeat;
      beat += length;
      if (!note.pitches.empty()) voice.notes.push_back(std::move(note));
    }
    // A text of nothing but spaces and bars fails here; one of nothing but rests passes.
    if (index == 0) field.in("field \"notes\"").fail("no notes");
    return beat;
  }

  // `entry` is labelled "voice N".
  static Voice voice(const Value& entry, double secondsPerBeat) {
    Voice out;
    if (!entry.isObject()) entry.fail("expected an object with \"wave\" and \"notes\"");
    const auto name = entry.find("name");
    // With a name, later messages point at the name instead of the voice's number.
    const Value v = name ? entry.at("voice \"" + name->string() + "\"") : entry;
    out.label = v.where();
    v.allowKeys({"name", "wave", "duty", "volume", "envelope", "gate", "lowpass", "highpass", "vibrato",
                 "echo", "start", "repeat", "notes"});
    static constexpr std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                              {"triangle", Wave::Triangle},
                                                              {"square", Wave::Square},
                                                              {"saw", Wave::Saw},
                                                              {"noise", Wave::Noise}};
    constexpr std::string_view kWaveNames = "\"sine\", \"triangle\", \"square\", \"saw\" or \"noise\"";
    const auto w = v.find("wave");
    if (!w) v.fail("field \"wave\": expected " + std::string(kWaveNames) + ", got nothing");
    bool known = false;
    for (const auto& [n, wave] : kWaves)
      if (w->is(n)) {
        out.wave = wave;
        known = true;
      }
    if (!known) w->expected(kWaveNames);
    out.duty = number(v, "duty", 0.5, 0.05, 0.95);
    out.volume = number(v, "volume", 0.5, 0, 1);
    out.gate = number(v, "gate", 0.9, 0.01, 1);
    // The fallback of 0 lies outside the allowed range on purpose: number() checks only values
    // that are present, and 0 means no filter.
    out.lowpass = number(v, "lowpass", 0, 20, 20000);
    out.highpass = number(v, "highpass", 0, 10, 20000);
    if (const auto e = part(v, "envelope", "{\"attack\", \"decay\", \"sustain\", \"release\"}")) {
      e->allowKeys({"attack", "decay", "sustain", "release"});
      out.attack = number(*e, "attack", out.attack, 0, 10);
      out.decay = number(*e, "decay", out.decay, 0, 10);
      out.sustain = number(*e, "sustain", out.sustain, 0, 1);
      out.release = number(*e, "release", out.release, 0, 10);
    }
    if (const auto e = part(v, "vibrato", "{\"rate\", \"depth\"}")) {
      e->allowKeys({"rate", "depth"});
      // These defaults apply only when the vibrato object is there. Without it the depth stays 0
      // and there is no vibrato; the echo's mix works the same way.
      out.vibratoRate = number(*e, "rate", 5, 0, 50);
      out.vibratoDepth = number(*e, "depth", 0.2, 0, 12);
    }
    if (const auto e = part(v, "echo", "{\"delay\", \"feedback\", \"mix\"}")) {
      e->allowKeys({"delay", "feedback", "mix"});
      out.echoDelay = number(*e, "delay", 0.5, 0.01, 16) * secondsPerBeat;
      out.echoFeedback = number(*e, "feedback", 0.3, 0, 0.9);
      out.echoMix = number(*e, "mix", 0.3, 0, 1);
    }
    double beat = number(v, "start", 0, 0, 10000);
    const auto r = v.find("repeat");
    const int repeat = r ? r->integer(1, 256) : 1;
    const auto n = v.find("notes");
    if (!n || !n->isString()) v.fail("field \"notes\": expected a string of notes such as \"C4:1 E4:1\"");
    // Each round parses the same text again from the beat where the last one ended, and appends
    // its notes. "C4:1 r:1" with start 4 and repeat 2 puts C4 on beats 4 and 6.
    for (int i = 0; i < repeat; ++i) beat = notes(n->at(v.where()), beat, secondsPerBeat, out);
    return out;
  }

  // The member `key` of `obj`, or `fallback` when it is absent.
  static double number(const Value& obj, std::string_view key, double fallback, double lo, double hi) {
    const auto v = obj.find(key);
    return v ? v->real(lo, hi) : fallback;
  }

  // The object `key` of a voice (its envelope, vibrato, echo), at "VOICE, key".
  static std::optional<Value> part(const Value& voice, std::string_view key, std::string_view shape) {
    const auto p = voice.find(key);
    if (!p) return std::nullopt;
    // Joins the voice's label and the key, so that errors inside the object name both.
    const Value at = p->at(voice.where()).in(key);
    if (!p->isObject()) at.fail("expected " + std::string(shape));
    return at;
  }

  // Shortens a number for messages: "300.000000" loses its zeros up to the point, then the point,
  // and gives "300".
  static std::string fmt(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
};

// sin(2 pi x) for a phase x in turns, from a table: a clip takes millions of these.
double sineAt(double x) {
  constexpr int kSize = 4096;
  // Built once, on first use; the language makes that initialisation safe when several threads
  // arrive together. The extra last entry lets the interpolation read i + 1 at the end of the
  // table.
  static const std::vector<float> table = [] {
    std::vector<float> t(kSize + 1);
    for (int i = 0; i <= kSize; ++i)
      t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSize));
    return t;
  }();
  // Both callers pass x of zero or more, which keeps the fraction below 1 and i at 4095 or less.
  // For x = 0.25, p is 1024 and the result is 1.
  const double p = (x - std::floor(x)) * kSize;
  const auto i = static_cast<std::size_t>(p);
  const double u = p - static_cast<double>(i);
  return table[i] + (table[i + 1] - table[i]) * u;
}

// The correction that rounds off a jump in a waveform, to reduce aliasing. t is the phase since
// the jump and dt the phase step of one sample, which must be above 0. It is nonzero only within
// one sample of the jump, running from 0 up to 1 before it and from -1 back to 0 after it.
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

// The level of a note t seconds after its start, when it is released at held. The release falls
// from whatever level was reached, so a short note does not jump: with an attack of 0.1 s, held
// 0.05 s, it fades from 0.5.
double envelope(const Voice& v, double t, double held) {
  // Even an attack of 0 ramps over 2 ms, which avoids a click and a division by zero.
  const double attack = std::max(v.attack, 0.002);
  auto level = [&](double at) {
    if (at < attack) return at / attack;
    // With a decay of 0 this condition cannot hold after the attack, so the division is not
    // reached.
    if (at < attack + v.decay) return 1.0 - (1.0 - v.sustain) * (at - attack) / v.decay;
    return v.sustain;
  };
  if (t < held) return level(t);
  const double release = std::max(v.release, 0.005);
  const double r = 1.0 - (t - held) / release;
  return r > 0 ? level(held) * r : 0.0;
}

// A voice's samples from its start, before it is laid into the clip.
// Thrown out of a build whose caller asked it to stop.
struct Stopped {};

// Renders one voice into a buffer of its own that begins at the clip's start, long enough for its
// last release and its echoes. Notes are added together, so overlapping releases and chords sum.
// The filters and then the echo run over the finished buffer. Throws Stopped when stop turns true.
std::vector<float> render(const Voice& v, std::uint32_t seed, const std::atomic<bool>* stop) {
  double end = 0;
  // Uses the same 5 ms minimum release as envelope(); the two must agree or the last fade would be
  // cut short.
  for (const Note& n : v.notes) end = std::max(end, n.start + n.length * v.gate + std::max(v.release, 0.005));
  double tail = 0;
  if (v.echoMix > 0) {
    // The number of repeats until an echo falls to a hundredth. A feedback of 0.3 gives 3.8,
    // rounded up to 4, so the tail is 5 delays; 0.9 gives 44 and soon meets the cap.
    const double echoes = v.echoFeedback > 0 ? std::ceil(std::log(0.01) / std::log(v.echoFeedback)) : 1.0;
    tail = std::min(kMaxEchoTail, (echoes + 1) * v.echoDelay);
  }
  std::vector<float> buf(static_cast<std::size_t>(std::ceil((end + tail) * kRate)) + 1, 0.0f);
  // The seed is fixed for each voice, so noise is the same in every build yet differs between
  // voices.
  std::uint32_t rng = seed * 2654435761u + 1;
  auto random = [&rng] {
    rng = rng * 1664525u + 1013904223u;
    // Keeps the upper 24 bits and maps them to -1 up to just below 1.
    return static_cast<double>(rng >> 8) / static_cast<double>(1u << 23) - 1.0;
  };
  std::vector<float> env;
  for (const Note& n : v.notes) {
    // Relaxed order is enough, as the flag guards no other data.
    if (stop && stop->load(std::memory_order_relaxed)) throw Stopped{};
    const double held = n.length * v.gate;
    const auto first = static_cast<std::size_t>(std::llround(n.start * kRate));
    // Rounding the start and the length separately could pass the buffer's end by a sample, so the
    // count is cut to what is left.
    const auto count =
        std::min(static_cast<std::size_t>(std::ceil((held + std::max(v.release, 0.005)) * kRate)),
                 buf.size() - std::min(first, buf.size()));
    // The envelope is the same for every pitch of a chord.
    env.resize(count);
    const auto gain = static_cast<float>(n.velocity * v.volume);
    for (std::size_t i = 0; i < count; ++i)
      env[i] = static_cast<float>(envelope(v, static_cast<double>(i) / kRate, held)) * gain;
    // The glide spans the written length, not the held part. A 2 s note with the default gate and
    // release is silent after 1.88 s, just before its glide arrives.
    const auto glideFrames = std::max(1.0, n.length * kRate);
    for (const Glide& g : n.pitches) {
      // A glide multiplies the frequency by the same step every frame until the note's end.
      const double step = std::exp(std::log(g.to / g.from) / glideFrames);
      double f = g.from, vibrato = 1.0;
      // Every pitch starts at phase 0, with its own first noise value.
      double phase = 0, hold = random();
      float* out = buf.data() + first;
      for (std::size_t i = 0; i < count; ++i) {
        // Looks at the flag about every 0.37 s of sound, so that a long note can be stopped too.
        if (i % 16384 == 16383 && stop && stop->load(std::memory_order_relaxed)) throw Stopped{};
        // The vibrato factor is renewed only every 32 samples, to save the costly exp2. A depth of
        // 12 semitones swings it between 0.5 and 2.
        if (v.vibratoDepth > 0 && i % 32 == 0)
          vibrato = std::exp2(v.vibratoDepth / 12.0 * sineAt(v.vibratoRate * static_cast<double>(i) / kRate));
        // The cap is half the sample rate. It also keeps the phase below 1.5 after a step, so that
        // one subtraction is enough to wrap it.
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
            // Moves the phase so that the falling edge, at phase == duty, lands on 0, where
            // polyBlep() expects the jump. The rising edge is at phase 0 already.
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
          // One wrap is one period, so noise at 440 Hz takes 440 new values a second.
          phase -= 1.0;
          hold = random();
        }
        // After the note's written end the frequency stays on the target for the rest of the
        // release.
        if (static_cast<double>(i) < glideFrames) f *= step;
        out[i] += static_cast<float>(s) * env[i];
      }
    }
  }
  if (v.lowpass > 0) {
    // The share of the gap to the input that is closed on each sample: at 1000 Hz about 0.13. A
    // lower cutoff gives a smaller share and a duller sound.
    const double a = 1.0 - std::exp(-kTwoPi * v.lowpass / kRate);
    double y = 0;
    for (float& s : buf) s = static_cast<float>(y += a * (s - y));
  }
  if (v.highpass > 0) {
    const double a = 1.0 / (1.0 + kTwoPi * v.highpass / kRate);
    double y = 0, prev = 0;
    for (float& s : buf) {
      // Only changes of the input feed y, so a constant level dies away. prev has to take the
      // input before s is overwritten with the output.
      y = a * (y + s - prev);
      prev = s;
      s = static_cast<float>(y);
    }
  }
  if (v.echoMix > 0) {
    // echo[i] = dry[i - d] + feedback * echo[i - d], added to the voice in place: only the last d
    // dry samples and echoes are kept, in two rings, instead of a second buffer as long as the voice.
    const auto d = static_cast<std::size_t>(std::max(1.0, std::round(v.echoDelay * kRate)));
    // Slot k still holds the values of d samples ago until they are replaced below, so they must
    // be read first. With d = 2, feedback 0.5 and mix 1, a single 1 at sample 0 returns as 1 at
    // sample 2 and 0.5 at sample 4.
    std::vector<float> dry(d, 0.0f), echo(d, 0.0f);
    const auto feedback = static_cast<float>(v.echoFeedback), mix = static_cast<float>(v.echoMix);
    for (std::size_t i = 0; i < buf.size(); ++i) {
      const std::size_t k = i % d;
      const float e = i >= d ? dry[k] + feedback * echo[k] : 0.0f;
      // Stored before the echo is added to buf[i]; otherwise echoes would feed back a second time
      // through the dry ring.
      dry[k] = buf[i];
      echo[k] = e;
      buf[i] += mix * e;
    }
  }
  return buf;
}

}  // namespace

// Parses and checks every voice before rendering the first, so a mistake in the last voice costs
// no synthesis. Exceptions other than the two caught here pass on to the caller.
std::shared_ptr<AudioClip> SoundSynth::build(const std::string& name, const std::string& file,
                                             const std::string& text, std::string& error,
                                             const std::atomic<bool>* stop) {
  try {
    const content::Document doc = content::Document::open(file, text, {"starwisp-sound", kFormatVersion});
    const Value top = doc.root();
    top.allowKeys({"format", "version", "tempo", "length", "gain", "voices"});
    const double secondsPerBeat = 60.0 / Parser::number(top, "tempo", 60, 10, 600);
    // 0 stands for no length given. A written 0 passes this range and is refused further down,
    // where has() tells the two apart.
    const double lengthBeats = Parser::number(top, "length", 0, 0, 100000);
    const double gain = Parser::number(top, "gain", 1, 0, 4);
    const auto vs = top.find("voices");
    if (!vs || !vs->isList() || vs->empty()) top.fail("field \"voices\": expected a list of voices");
    std::vector<Voice> voices;
    for (std::size_t i = 0; i < vs->size(); ++i)
      voices.push_back(Parser::voice(vs->at("").item(i, "voice " + std::to_string(i + 1)), secondsPerBeat));
    if (top.has("length") && !(lengthBeats > 0)) top.get("length").fail("expected a number of beats above 0");
    if (lengthBeats * secondsPerBeat > kMaxSeconds)
      top.get("length").fail("the clip would last more than " + Parser::fmt(kMaxSeconds) + " seconds");

    // Render sizes its buffer by the last note, so a huge start or repeat is refused before that
    // memory is asked for.
    for (const Voice& v : voices)
      for (const Note& n : v.notes)
        if (n.start > kMaxSeconds)
          top.at(v.label).fail("its notes run past " + Parser::fmt(kMaxSeconds) + " seconds");
    // Each voice is laid into the clip as soon as it is rendered, so that only one voice's buffer is
    // alive at a time. Without a given length the clip grows to the longest voice.
    const std::size_t frames =
        lengthBeats > 0 ? static_cast<std::size_t>(std::llround(lengthBeats * secondsPerBeat * kRate)) : 0;
    // At least one sample, because the wrapping loop below steps by this size and would not end
    // with 0.
    std::vector<float> samples(std::max<std::size_t>(frames, 1), 0.0f);
    for (std::size_t v = 0; v < voices.size(); ++v) {
      const std::vector<float> r = render(voices[v], static_cast<std::uint32_t>(v + 1), stop);
      // The clip is now at least as long as the voice, so without a given length the loop below
      // runs once and nothing wraps.
      if (frames == 0 && r.size() > samples.size()) samples.resize(r.size(), 0.0f);
      // With a given length, what sounds past the end wraps to the start, as many times as it must.
      for (std::size_t from = 0; from < r.size(); from += samples.size()) {
        // For a 5 s voice in a 4 s clip, the first round adds 176400 samples and the second adds
        // the remaining second to the clip's start.
        const std::size_t n = std::min(samples.size(), r.size() - from);
        for (std::size_t i = 0; i < n; ++i) samples[i] += r[from + i];
      }
    }
    samples.shrink_to_fit();
    // The peak is taken after the gain. A clip that peaks at 1.96 is multiplied by 0.5 throughout,
    // which keeps the balance of its voices; a quieter clip is left as it is.
    float peak = 0;
    for (float& s : samples) {
      s = static_cast<float>(s * gain);
      peak = std::max(peak, std::fabs(s));
    }
    if (peak > kPeakLimit)
      for (float& s : samples) s *= kPeakLimit / peak;
    error.clear();
    return std::make_shared<AudioClip>(name, std::move(samples));
  } catch (const content::Error& e) {
    error = e.message;
    return nullptr;
  } catch (const Stopped&) {
    // A stopped build also returns null with a message, so the caller has to look at its own flag
    // to tell it from a wrong description.
    error = file + ": stopped before it was built";
    return nullptr;
  }
}

}  // namespace eng
