#pragma once
// Clips synthesised from compact descriptions, so the game ships no recorded sound. A file of
// content/sounds/ holds:
//
//   {"format": "starwisp-sound", "version": 1,
//    "tempo": 120,     beats per minute (default 60: a beat is a second)
//    "length": 16,     beats; optional. When given, the clip is exactly this long and whatever
//                      sounds past its end (release tails, echoes) wraps to its start, so a
//                      looping source repeats it without a seam. Without it the clip lasts until
//                      its last sound has died away.
//    "gain": 1,        applied to the whole clip
//    "voices": [VOICE, ...]}
//
//   VOICE = {"name": "lead",                      used in messages only
//            "wave": "sine" | "triangle" | "square" | "saw" | "noise",
//            "duty": 0.5,                         square only, 0.05..0.95
//            "volume": 0.5,                       0..1
//            "envelope": {"attack": s, "decay": s, "sustain": 0..1, "release": s},
//            "gate": 0.9,                         part of each note that is held before release
//            "lowpass": Hz,  "highpass": Hz,      one-pole filters, optional
//            "vibrato": {"rate": Hz, "depth": semitones},
//            "echo": {"delay": beats, "feedback": 0..0.9, "mix": 0..1},
//            "start": beats,                      offset of the voice's first note
//            "repeat": 1,                         plays its notes this many times in a row
//            "notes": "C4:1 E4+G4:0.5 r:0.5 A4>A5:2@0.6 | 880>220:0.25"}
//
// Notes follow one another. A note is PITCH:BEATS with an optional @VELOCITY (0..1); PITCH is a
// note name (C4 is middle C, with # or b), a frequency in Hz, "r" for a rest, several pitches
// joined by + for a chord, or FROM>TO for a glide over the note. "|" marks bars and is ignored.
// Noise changes its random value at the note's frequency, so a high note hisses and a low one
// rumbles. Synthesis is deterministic.

#include <atomic>
#include <memory>
#include <string>

namespace eng {

class AudioClip;

class SoundSynth {
 public:
  static constexpr int kFormatVersion = 1;

  // The clip described by `text` (the contents of `file`), named `name`; null, with `error` naming
  // the file, the voice, the note and what was expected, when the description is wrong. A build
  // stops early, with null, once `stop` (when given) turns true.
  static std::shared_ptr<AudioClip> build(const std::string& name, const std::string& file,
                                          const std::string& text, std::string& error,
                                          const std::atomic<bool>* stop = nullptr);
};

}  // namespace eng
