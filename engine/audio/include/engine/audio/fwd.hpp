#pragma once
// Forward declarations of the audio types.

namespace eng {
class AudioClip;
class AudioOutput;
class AudioSource;
class AudioSystem;
class ClipLibrary;
struct MixState;
struct MixVoice;
}  // namespace eng
