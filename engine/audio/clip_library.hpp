#pragma once
// Every clip of a content folder's sounds/, loaded when the audio system starts: NAME.json files are
// read and checked then and synthesised (see SoundSynth) on threads of their own, NAME.wav files
// decoded. A file that cannot be read or built is reported with its name and what is wrong, and its
// clip is missing; the others load. Asking for a clip that no worker has taken yet synthesises it
// there and then; one that a worker is synthesising is waited for.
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
  std::size_t size() const { return clips_.size() + pending_.size(); }

  // A clip name is a file name without its extension, with no path in it.
  static bool validName(std::string_view name);

  // The synthesis of one clip, shared by the libraries of the process.
  struct Render;

 private:
  // Clips move from pending_ to clips_ when first asked for.
  mutable std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  mutable std::map<std::string, std::shared_ptr<Render>, std::less<>> pending_;
};

}  // namespace eng
