#pragma once
// Every clip of a content folder's sounds/, built when the audio system starts: NAME.json files are
// synthesised (see SoundSynth), NAME.wav files decoded. A file that cannot be read or built is
// reported with its name and what is wrong, and its clip is missing; the others load.
//
// Built clips are kept for the life of the process, keyed by the file's contents, so that the
// many worlds of a test run, or a reload of the same content, synthesise each file once.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioClip;

class ClipLibrary {
 public:
  // Loads `folder` (a missing folder is an empty library). Problems go to `problems`, one line each.
  void load(const std::string& folder, std::vector<std::string>& problems);
  // Null when there is no such clip.
  std::shared_ptr<const AudioClip> find(std::string_view name) const;
  std::size_t size() const { return clips_.size(); }

  // A clip name is a file name without its extension, with no path in it.
  static bool validName(std::string_view name);

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace eng
