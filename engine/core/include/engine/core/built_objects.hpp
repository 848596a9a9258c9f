#pragma once
// Objects built outside the world, ready to join it (World::adopt): the objects of a scene or a
// prefab, or the copy of an object. The world knows no file format: the content area installs the
// SceneSource that reads scene and prefab files (engine/content/scene_file.hpp) when the program
// starts, and the world asks it for scenes and prefabs by name.

#include "engine/core/fwd.hpp"

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct BuiltObjects {
  std::vector<std::shared_ptr<Object>> objects;  // every built object, parents before children
  std::vector<Object*> roots;                    // top-level objects in file order
  Object* root = nullptr;                        // a prefab's root (or the first root)
};

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // On error `root` is null, `objects` is empty and `error` says what is wrong.
  virtual BuiltObjects buildScene(World& world, const std::string& name, std::string& error) = 0;
  virtual BuiltObjects buildPrefab(World& world, const std::string& name, std::string& error) = 0;

  // The source every world asks; null until one is installed. Not owned.
  static SceneSource* installed();
  static void install(SceneSource& source);
};

// A copy of an object and its children, with references inside the copied tree pointing at the
// copies. Components are copied field by field through the registry.
BuiltObjects copyObject(World& world, const Object& original);

}  // namespace eng
