#pragma once
// The scene checker's rules, one content file at a time: a scene or a prefab is built in a fresh
// world of its own (so that one file's objects never hide another's errors), its object-layout
// contracts are run, and a scene gets the rules of a level: its field shows whole through its
// camera at every screen shape, it has its camera adaptation, clouds and parallax layer, no hint
// hides a star, a switch, a hazard or the wisp's start at those shapes (hint_check.hpp), and the
// scenes its GameControl leads to are in the content. Used by the checker over a whole content
// folder and by the game's live reload (--watch) over the running scene and what it uses.

#include <string>
#include <vector>

namespace tools {

struct FileCheck {
  std::string file;                   // CONTENT/scenes/NAME.json or CONTENT/prefabs/NAME.json
  std::string error;                  // the file does not load: what is wrong (nothing more is checked)
  std::vector<std::string> problems;  // broken layouts and level rules, each naming the file
  std::vector<std::string> warnings;  // layouts that run but are likely mistakes, each naming the file
  bool ok() const { return error.empty() && problems.empty(); }
};

// A scene and the content files it uses: the prefabs it holds or names (and theirs, all the way
// down) and the animation controllers and clips of its Animators.
struct SceneCheck {
  FileCheck scene;
  std::vector<FileCheck> prefabs;  // each prefab it uses, checked as a file of its own
  std::vector<std::string> files;  // every scene, prefab and animation file it reads, sorted
  bool ok() const;
  // What the checker says of them, in its words, each once: the errors and problems of the scene
  // and then of its prefabs; their warnings.
  std::vector<std::string> errors() const;
  std::vector<std::string> warnings() const;
};

class SceneChecks {
 public:
  // `dataDir` is a scratch folder for the checking worlds' preferences; nothing is written there.
  SceneChecks(std::string contentDir, std::string dataDir);

  FileCheck checkScene(const std::string& name) const;
  FileCheck checkPrefab(const std::string& name) const;
  SceneCheck checkSceneAndUses(const std::string& name) const;

  // The names of the files of CONTENT/KIND ("scenes", "prefabs"), without ".json", sorted.
  std::vector<std::string> names(const std::string& kind) const;
  const std::string& contentDir() const { return content_; }

 private:
  FileCheck check(const std::string& kind, const std::string& name, std::vector<std::string>* used) const;

  std::string content_;
  std::string data_;
};

}  // namespace tools
