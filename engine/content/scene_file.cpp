#include "engine/content/scene_file.hpp"

#include "engine/core/files.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/system.hpp"
#include "engine/core/world.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <unordered_map>

namespace eng {
namespace {

using nlohmann::json;

// Parsed prefab files, kept for the life of the world so that copies made every few frames
// (shots, ghosts) do not read and parse the file again.
class PrefabCache : public System {
 public:
  using System::System;
  std::map<std::string, std::shared_ptr<const json>> files;
};

struct ContentError {
  std::string message;
};

std::string describe(const json& v) {
  std::string s = v.dump();
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

struct PendingRef {
  Component* component;
  const FieldInfo* field;
  json value;
  std::string where;  // for messages
};

class Builder {
 public:
  Builder(World& world, std::string file, int depth) : world_(world), file_(std::move(file)), depth_(depth) {}

  [[noreturn]] void fail(const std::string& objectPath, const std::string& what) const {
    throw ContentError{file_ + ": " + (objectPath.empty() ? std::string("/") : objectPath) +
                       (what.empty() ? "" : ", " + what)};
  }

  void checkHeader(const json& doc, const char* format) {
    if (!doc.is_object()) fail("", "expected a JSON object at the top");
    const auto f = doc.find("format");
    if (f == doc.end() || !f->is_string() || *f != format)
      fail("", std::string("field \"format\": expected \"") + format + "\"");
    const auto v = doc.find("version");
    if (v == doc.end() || !v->is_number_integer()) fail("", "field \"version\": expected a whole number");
    const int version = v->get<int>();
    if (version < 1 || version > kContentFormatVersion)
      fail("", "field \"version\": this game reads versions 1 to " + std::to_string(kContentFormatVersion) +
                   ", got " + std::to_string(version));
  }

  // Builds one object description (and its children) under `parent`; returns the object.
  Object* build(const json& desc, Object* parent, const std::string& parentPath) {
    if (!desc.is_object()) fail(parentPath, "expected an object description, got " + describe(desc));
    std::shared_ptr<Object> obj;
    std::string path;
    if (auto p = desc.find("prefab"); p != desc.end()) {
      if (!p->is_string()) fail(parentPath, "field \"prefab\": expected a prefab name, got " + describe(*p));
      obj = instantiatePrefab(p->get<std::string>(), parentPath);
      if (auto n = desc.find("name"); n != desc.end()) obj->setName(nameOf(*n, parentPath));
      path = parentPath + "/" + obj->name();
      if (auto o = desc.find("overrides"); o != desc.end()) applyOverrides(*o, *obj, path);
    } else {
      auto n = desc.find("name");
      if (n == desc.end()) fail(parentPath, "an object needs a \"name\"");
      obj = world_.makeDetached(nameOf(*n, parentPath));
      objects_.push_back(obj);
      path = parentPath + "/" + obj->name();
    }
    if (parent) obj->setParent(parent, false);
    if (!byPath_.contains(path.substr(1))) byPath_[path.substr(1)] = obj.get();

    for (const auto& [key, value] : desc.items()) {
      if (key == "name" || key == "prefab" || key == "overrides" || key == "children") continue;
      if (key == "tag") {
        if (!value.is_string()) fail(path, "field \"tag\": expected a string, got " + describe(value));
        obj->setTag(value.get<std::string>());
      } else if (key == "active") {
        if (!value.is_boolean())
          fail(path, "field \"active\": expected true or false, got " + describe(value));
        obj->setActive(value.get<bool>());
      } else if (key == "position") {
        obj->setLocalPosition(vec3(value, path, "field \"position\"", 0));
      } else if (key == "rotation") {
        if (value.is_number())
          obj->setLocalEulerAngles({0, 0, value.get<float>()});
        else
          obj->setLocalEulerAngles(vec3(value, path, "field \"rotation\"", 0));
      } else if (key == "scale") {
        if (value.is_number()) {
          const float s = value.get<float>();
          obj->setLocalScale({s, s, s});
        } else {
          obj->setLocalScale(vec3(value, path, "field \"scale\"", 1));
        }
      } else if (key == "components") {
        if (!value.is_array()) fail(path, "field \"components\": expected a list");
        for (const auto& c : value) addComponent(c, *obj, path);
      } else {
        fail(path, "unknown key \"" + key + "\"");
      }
    }
    if (auto ch = desc.find("children"); ch != desc.end()) {
      if (!ch->is_array()) fail(path, "field \"children\": expected a list");
      for (const auto& c : *ch) build(c, obj.get(), path);
    }
    return obj.get();
  }

  void resolveReferences() {
    for (auto& r : pending_) {
      void* addr = r.field->address(*r.component);
      switch (r.field->kind) {
        case FieldKind::ObjectRef:
          *static_cast<ObjectRef*>(addr) = lookup(r.value, r.where);
          break;
        case FieldKind::RefList: {
          auto& list = *static_cast<std::vector<ObjectRef>*>(addr);
          list.clear();
          for (const auto& v : r.value) list.push_back(lookup(v, r.where));
          break;
        }
        case FieldKind::Template:
          static_cast<Template*>(addr)->object = lookup(r.value, r.where);
          break;
        default:
          break;
      }
      if (r.field->changed) r.field->changed(*r.component);
    }
    pending_.clear();
  }

  std::vector<std::shared_ptr<Object>> objects_;

 private:
  std::string nameOf(const json& n, const std::string& parentPath) {
    if (!n.is_string() || n.get<std::string>().empty())
      fail(parentPath, "field \"name\": expected a non-empty string, got " + describe(n));
    const std::string s = n.get<std::string>();
    if (s.find('/') != std::string::npos) fail(parentPath, "object name \"" + s + "\" cannot hold '/'");
    return s;
  }

  Vec3 vec3(const json& v, const std::string& path, const std::string& what, float defaultZ) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3)
      fail(path, what + ": expected [x, y] or [x, y, z], got " + describe(v));
    for (const auto& e : v)
      if (!e.is_number()) fail(path, what + ": expected [x, y] or [x, y, z], got " + describe(v));
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : defaultZ};
  }

  std::shared_ptr<Object> instantiatePrefab(const std::string& name, const std::string& where) {
    if (depth_ > 16)
      fail(where, "prefab \"" + name + "\": prefabs nested too deeply (a prefab holds itself?)");
    std::string error;
    auto built = buildPrefabFile(world_, name, depth_ + 1, error);
    if (!built.root) throw ContentError{file_ + ": " + (where.empty() ? "/" : where) + ", " + error};
    for (auto& o : built.objects) objects_.push_back(o);
    // Register the instance's objects under their paths in this file as well.
    std::shared_ptr<Object> root;
    for (auto& o : built.objects)
      if (o.get() == built.root) root = o;
    pendingInstances_.push_back(root.get());
    return root;
  }

 public:
  // Paths inside prefab instances are registered once the instance has its final name and parent.
  void registerInstancePaths() {
    for (Object* root : pendingInstances_) registerTree(*root);
    pendingInstances_.clear();
  }

 private:
  void registerTree(Object& o) {
    std::string p = o.path().substr(1);
    if (!byPath_.contains(p)) byPath_[p] = &o;
    for (Object* c : o.children()) registerTree(*c);
  }

  void applyOverrides(const json& overrides, Object& root, const std::string& path) {
    if (!overrides.is_object())
      fail(path, "field \"overrides\": expected {\"child/path\": {\"Component\": {...}}}");
    for (const auto& [childPath, comps] : overrides.items()) {
      Object* target = childPath.empty() ? &root : root.find(childPath);
      const std::string where = path + (childPath.empty() ? "" : "/" + childPath);
      if (!target) fail(path, "overrides: no child \"" + childPath + "\" in the prefab");
      if (!comps.is_object()) fail(where, "overrides: expected {\"Component\": {field: value}}");
      for (const auto& [typeName, fields] : comps.items()) {
        Component* comp = nullptr;
        for (const auto& c : target->components())
          if (c->type().name == typeName) {
            comp = c.get();
            break;
          }
        if (!comp) fail(where, "overrides: the prefab has no component " + typeName + " here");
        if (!fields.is_object()) fail(where, "component " + typeName + ": expected {field: value}");
        for (const auto& [f, v] : fields.items()) setField(*comp, f, v, where);
      }
    }
  }

  void addComponent(const json& c, Object& obj, const std::string& path) {
    if (!c.is_object()) fail(path, "a component must be an object with a \"type\"");
    auto t = c.find("type");
    if (t == c.end() || !t->is_string()) fail(path, "a component needs a \"type\"");
    const std::string typeName = t->get<std::string>();
    const TypeInfo* info = Registry::instance().find(typeName);
    if (!info) fail(path, "unknown component type \"" + typeName + "\"");
    Component& comp = obj.addComponent(info->create());
    for (const auto& [key, value] : c.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (!value.is_boolean())
          fail(path, "component " + typeName + ", field \"enabled\": expected true or false, got " +
                         describe(value));
        comp.setEnabled(value.get<bool>());
        continue;
      }
      setField(comp, key, value, path);
    }
  }

  void setField(Component& comp, const std::string& name, const json& v, const std::string& path) {
    const TypeInfo& info = comp.type();
    const FieldInfo* f = info.field(name);
    const std::string where = "component " + info.name + ", field \"" + name + "\"";
    if (!f) fail(path, "component " + info.name + ": unknown field \"" + name + "\"");
    auto wrong = [&] { fail(path, where + ": expected " + fieldKindName(f->kind) + ", got " + describe(v)); };
    void* addr = f->address(comp);
    switch (f->kind) {
      case FieldKind::Bool:
        if (!v.is_boolean()) wrong();
        *static_cast<bool*>(addr) = v.get<bool>();
        break;
      case FieldKind::Int:
        if (v.is_string() && !f->choices.empty()) {
          bool found = false;
          for (std::size_t i = 0; i < f->choices.size(); ++i)
            if (f->choices[i] == v.get<std::string>()) {
              *static_cast<int*>(addr) = static_cast<int>(i);
              found = true;
            }
          if (!found) wrong();
          break;
        }
        if (!v.is_number_integer()) wrong();
        *static_cast<int*>(addr) = v.get<int>();
        break;
      case FieldKind::Float:
        if (!v.is_number()) wrong();
        *static_cast<float*>(addr) = v.get<float>();
        break;
      case FieldKind::String:
        if (!v.is_string()) wrong();
        *static_cast<std::string*>(addr) = v.get<std::string>();
        break;
      case FieldKind::Vec2: {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) wrong();
        *static_cast<Vec2*>(addr) = {v[0].get<float>(), v[1].get<float>()};
        break;
      }
      case FieldKind::Vec3:
        *static_cast<Vec3*>(addr) = vec3(v, path, where, 0);
        break;
      case FieldKind::Color: {
        Color c;
        if (!parseColor(v, c)) wrong();
        *static_cast<Color*>(addr) = c;
        break;
      }
      case FieldKind::ObjectRef:
        if (!v.is_null() && !v.is_string()) wrong();
        pending_.push_back({&comp, f, v, path + ", " + where});
        return;
      case FieldKind::RefList:
        if (!v.is_array()) wrong();
        for (const auto& e : v)
          if (!e.is_null() && !e.is_string()) wrong();
        pending_.push_back({&comp, f, v, path + ", " + where});
        return;
      case FieldKind::Template: {
        auto* t = static_cast<Template*>(addr);
        if (v.is_string()) {
          const std::string prefab = v.get<std::string>();
          if (!validName(prefab) || !files::exists(world_.contentDir() + "/prefabs/" + prefab + ".json"))
            fail(path, where + ": no prefab \"" + prefab + "\" in " + world_.contentDir() + "/prefabs");
          t->prefab = prefab;
          break;
        }
        if (v.is_null()) {
          *t = {};
          break;
        }
        if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string() || v.size() != 1) wrong();
        pending_.push_back({&comp, f, v["ref"], path + ", " + where});
        return;
      }
      case FieldKind::FloatList: {
        if (!v.is_array()) wrong();
        auto& out = *static_cast<std::vector<float>*>(addr);
        out.clear();
        for (const auto& e : v) {
          if (!e.is_number()) wrong();
          out.push_back(e.get<float>());
        }
        break;
      }
      case FieldKind::StringList: {
        if (!v.is_array()) wrong();
        auto& out = *static_cast<std::vector<std::string>*>(addr);
        out.clear();
        for (const auto& e : v) {
          if (!e.is_string()) wrong();
          out.push_back(e.get<std::string>());
        }
        break;
      }
    }
    if (f->check)
      if (const std::string problem = f->check(comp); !problem.empty()) fail(path, where + ": " + problem);
    if (f->changed) f->changed(comp);
  }

  ObjectRef lookup(const json& v, const std::string& where) const {
    if (v.is_null()) return {};
    const std::string p = v.get<std::string>();
    auto it = byPath_.find(p);
    if (it == byPath_.end())
      throw ContentError{file_ + ": " + where + ": no object \"" + p + "\" in this file"};
    return ObjectRef(it->second);
  }

 public:
  static bool validName(const std::string& n) {
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n.find("..") == std::string::npos;
  }
  static bool parseColor(const json& v, Color& out) {
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
      unsigned parts[4] = {0, 0, 0, 255};
      for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const std::string hex = s.substr(1 + i * 2, 2);
        if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        parts[i] = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
      }
      out = Color::rgba8(static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2]),
                         static_cast<int>(parts[3]));
      return true;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
      float c[4] = {1, 1, 1, 1};
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        c[i] = v[i].get<float>();
      }
      out = {c[0], c[1], c[2], c[3]};
      return true;
    }
    return false;
  }

  static BuiltObjects buildPrefabFile(World& world, const std::string& name, int depth, std::string& error);

 private:
  World& world_;
  std::string file_;
  int depth_;
  std::vector<PendingRef> pending_;
  std::vector<Object*> pendingInstances_;
  std::unordered_map<std::string, Object*> byPath_;
};

std::shared_ptr<const json> readJson(World& world, const std::string& file, std::string& error) {
  const auto text = files::readAll(file);
  if (!text) {
    error = file + ": cannot be read";
    return nullptr;
  }
  auto doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    // Parse again with exceptions on, only to get the position of the fault.
    try {
      const json strict = json::parse(*text);
      (void)strict;
    } catch (const json::parse_error& e) {
      error = file + ": malformed JSON (" + e.what() + ")";
      return nullptr;
    }
    error = file + ": malformed JSON";
    return nullptr;
  }
  (void)world;
  return std::make_shared<const json>(std::move(doc));
}

BuiltObjects Builder::buildPrefabFile(World& world, const std::string& name, int depth, std::string& error) {
  if (!validName(name)) {
    error = "prefab \"" + name + "\": not a prefab name";
    return {};
  }
  const std::string file = world.contentDir() + "/prefabs/" + name + ".json";
  auto& cache = world.system<PrefabCache>().files;
  std::shared_ptr<const json> doc;
  if (auto it = cache.find(file); it != cache.end()) {
    doc = it->second;
  } else {
    if (!files::exists(file)) {
      error = "prefab \"" + name + "\": no file " + file;
      return {};
    }
    doc = readJson(world, file, error);
    if (!doc) return {};
  }
  Builder b(world, file, depth);
  try {
    b.checkHeader(*doc, "starwisp-prefab");
    auto o = doc->find("object");
    if (o == doc->end()) b.fail("", "a prefab needs an \"object\"");
    Object* root = b.build(*o, nullptr, "");
    b.registerInstancePaths();
    b.resolveReferences();
    cache[file] = doc;
    BuiltObjects out;
    out.objects = std::move(b.objects_);
    out.roots = {root};
    out.root = root;
    return out;
  } catch (const ContentError& e) {
    error = e.message;
    return {};
  }
}

}  // namespace

BuiltObjects SceneFile::buildPrefab(const std::string& name, std::string& error) {
  return Builder::buildPrefabFile(world_, name, 0, error);
}

BuiltObjects SceneFile::buildScene(const std::string& name, std::string& error) {
  const std::string file = world_.contentDir() + "/scenes/" + name + ".json";
  auto doc = readJson(world_, file, error);
  if (!doc) return {};
  Builder b(world_, file, 0);
  try {
    b.checkHeader(*doc, "starwisp-scene");
    auto list = doc->find("objects");
    if (list == doc->end() || !list->is_array()) b.fail("", "a scene needs a list \"objects\"");
    for (const auto& [key, value] : doc->items())
      if (key != "format" && key != "version" && key != "objects") b.fail("", "unknown key \"" + key + "\"");
    BuiltObjects out;
    for (const auto& desc : *list) out.roots.push_back(b.build(desc, nullptr, ""));
    b.registerInstancePaths();
    b.resolveReferences();
    out.objects = std::move(b.objects_);
    out.root = out.roots.empty() ? nullptr : out.roots.front();
    return out;
  } catch (const ContentError& e) {
    error = e.message;
    return {};
  }
}

namespace {
// Scenes and prefabs of every world come from their files.
class FileSceneSource : public SceneSource {
 public:
  BuiltObjects buildScene(World& world, const std::string& name, std::string& error) override {
    return SceneFile(world).buildScene(name, error);
  }
  BuiltObjects buildPrefab(World& world, const std::string& name, std::string& error) override {
    return SceneFile(world).buildPrefab(name, error);
  }
};
FileSceneSource fileSceneSource;
[[maybe_unused]] const bool fileSceneSourceInstalled = (SceneSource::install(fileSceneSource), true);
}  // namespace

}  // namespace eng
