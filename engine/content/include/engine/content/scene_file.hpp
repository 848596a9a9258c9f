#pragma once
// Scene and prefab files: JSON that builds objects, their components (fields set by name through the
// registry), children, prefab instances with overrides, and references to objects of the same file.
//
//   {"format": "starwisp-scene", "version": 1, "objects": [ OBJECT, ... ]}
//   {"format": "starwisp-prefab", "version": 1, "object": OBJECT}
//
//   OBJECT = {"name": "Star1", "tag": "Untagged", "active": true,
//             "position": [x, y(, z)], "rotation": degrees or [x, y, z], "scale": s or [x, y(, z)],
//             "components": [{"type": "CircleCollider", "enabled": true, FIELD: VALUE, ...}],
//             "children": [OBJECT, ...]}
//   or an instance: {"prefab": "Star", "name": ..., "position": ..., (any key above),
//             "overrides": {"Child/Path" (or "" for the instance itself): {"ComponentType": {FIELD: VALUE}}}}
//
// Object references are paths of names from the top of the file ("Player/Face"), or null. Loading is
// strict: the first error stops the load with a message naming the file, the object path, the
// component and the field. Files are read through the content reader (engine/reader/);
// children nest at most 64 levels deep. Every world reads its scenes and prefabs through this class (it is
// the installed SceneSource).

#include "engine/core/built_objects.hpp"
#include "engine/core/fwd.hpp"

#include <memory>
#include <string>
#include <vector>

namespace eng {

inline constexpr int kContentFormatVersion = 1;

class SceneFile {
 public:
  explicit SceneFile(World& world) : world_(world) {}

  // On error `root` is null, `objects` is empty and `error` says what is wrong.
  BuiltObjects buildScene(const std::string& name, std::string& error);
  BuiltObjects buildPrefab(const std::string& name, std::string& error);

  // Drops the prefab files that `world` keeps parsed (for the copies it makes while it plays), so
  // that they are read again: after they changed on disk (the live reload).
  static void forgetParsedPrefabs(World& world);

 private:
  World& world_;
};

}  // namespace eng
