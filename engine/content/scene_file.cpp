/*
 * Turns scene and prefab JSON into detached objects of a world. A Builder walks the parsed
 * document and creates objects, components and children, writing plain field values at once and
 * queuing object references. When the whole file is built, the queue is resolved against the top
 * objects, since a reference may name something further down. Problems are thrown as
 * content::Error and caught at the file level, where they become the error text and an empty
 * result. A prefab inside a file gets a Builder of its own, and parsed prefab documents stay in a
 * per-world cache. A static object at the end installs this code as the scene source.
 */
#include "engine/content/scene_file.hpp"

#include "engine/core/files.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/system.hpp"
#include "engine/core/world.hpp"
#include "engine/reader/document.hpp"

#include <algorithm>
#include <concepts>
#include <map>
#include <optional>
#include <utility>

namespace eng {
namespace {

using content::Value;

// Far deeper and longer than any scene needs; they keep the builder's recursion and the object paths
// of its messages short whatever the input.
constexpr int kMaxChildLevels = 64;
constexpr std::size_t kMaxNameLength = 256;
constexpr content::Format kSceneFormat{"starwisp-scene", kContentFormatVersion};
constexpr content::Format kPrefabFormat{"starwisp-prefab", kContentFormatVersion};

// Parsed prefab files, kept for the life of the world so that copies made every few frames
// (shots, ghosts) do not read and parse the file again.
class PrefabCache : public System {
 public:
  using System::System;
  // Keyed by the full file path. Whoever builds from a document holds its own shared_ptr, so
  // clearing the map in the middle of a build leaves that document alive.
  std::map<std::string, std::shared_ptr<const content::Document>> files;
};

// A reference field waiting for the whole file to be built. Its place in messages is worked out
// only when it fails, so that a file of many references keeps no long paths around.
struct PendingRef {
  // Both the component and the value are borrowed: the Builder's objects own the first and the
  // parsed document the second. The document must therefore outlive resolveReferences.
  Component* component;
  const FieldInfo* field;
  const content::Node* value;
};

// An object at the top of a file has an empty parent path, and a message about it shows "/"
// instead of nothing.
std::string placeOf(const std::string& objectPath) { return objectPath.empty() ? "/" : objectPath; }

// The item kinds of list fields: numbers and texts.
template <class T>
concept ListItem = std::same_as<T, float> || std::same_as<T, std::string>;

// One item of a list field, or nothing when it is of another kind.
template <ListItem Item>
std::optional<Item> listItem(const Value& v) {
  // Nothing is reported here: an empty result lets setField fail with the message for the whole
  // field.
  if constexpr (std::same_as<Item, float>)
    return v.isNumber() ? std::optional<Item>(v.number()) : std::nullopt;
  else
    return v.isString() ? std::optional<Item>(v.string()) : std::nullopt;
}

// Builds one file. References are looked up only among this Builder's own tops_, so a path inside
// a prefab starts at that prefab's root and not at the scene holding it. Call build for each top
// object first, then resolveReferences once, then take objects_.
class Builder {
 public:
  // `depth` counts prefabs within prefabs, 0 for the file asked for from outside. It is separate
  // from the `level` of build, which counts children within one file.
  Builder(World& world, std::string file, int depth) : world_(world), file_(std::move(file)), depth_(depth) {}

  // Builds one object description (and its children) under `parent`; returns the object.
  Object* build(const Value& desc, Object* parent, const std::string& parentPath, int level) {
    // Until the object has a name its own path is unknown, so errors up to that point are placed
    // at the parent.
    const Value above = desc.at(placeOf(parentPath));
    // Top objects are level 0, so level 64 still builds and 65 fails, before anything is created
    // for it.
    if (level > kMaxChildLevels)
      above.fail("children nested more than " + std::to_string(kMaxChildLevels) + " levels deep");
    if (!desc.isObject()) above.expected("an object description");
    std::shared_ptr<Object> obj;
    std::string path;
    if (auto p = above.find("prefab")) {
      if (!p->isString()) p->expected("a prefab name");
      // The instance comes back finished, with its inner references already resolved, so renaming
      // it on the next line cannot break paths written with the prefab's own root name.
      obj = instantiatePrefab(p->string(), *p);
      if (auto n = above.find("name")) obj->setName(nameOf(*n));
      path = parentPath + "/" + obj->name();
      // Overrides are applied before the instance's own keys, so they see the prefab's components
      // but none that this description adds under "components".
      if (auto o = above.find("overrides")) applyOverrides(o->at(path), *obj, path);
    } else {
      auto n = above.find("name");
      if (!n) above.fail("an object needs a \"name\"");
      obj = world_.makeDetached(nameOf(*n));
      // Only the plain case registers the object here; instantiatePrefab has already added
      // everything an instance brought.
      objects_.push_back(obj);
      path = parentPath + "/" + obj->name();
    }
    if (parent)
      obj->setParent(parent, false);
    else
      tops_.push_back(obj.get());

    // The object now has its final path, so messages from here on name the object itself.
    const Value self = desc.at(path);
    self.allowKeys({"name", "prefab", "overrides", "children", "tag", "active", "position", "rotation",
                    "scale", "components"});
    // Keys are applied in file order, and a missing key changes nothing: an instance without
    // "position" keeps the one its prefab gave it. Keys not matched below are handled before or
    // after this loop.
    for (std::size_t i = 0; i < self.size(); ++i) {
      const std::string_view key = self.key(i);
      const Value value = self.member(i);
      if (key == "tag") {
        obj->setTag(value.string());
      } else if (key == "active") {
        obj->setActive(value.boolean());
      } else if (key == "position") {
        obj->setLocalPosition(vec3(value, 0));
      } else if (key == "rotation") {
        // A single number turns about z: 90 becomes {0, 0, 90}.
        obj->setLocalEulerAngles(value.isNumber() ? Vec3{0, 0, value.number()} : vec3(value, 0));
      } else if (key == "scale") {
        // A single number scales all three axes, while [2, 3] becomes {2, 3, 1}. The missing z
        // defaults to 1 here, not to 0 as for a position, because a zero would flatten the object.
        if (value.isNumber()) {
          const float s = value.number();
          obj->setLocalScale({s, s, s});
        } else {
          obj->setLocalScale(vec3(value, 1));
        }
      } else if (key == "components") {
        value.list();
        for (std::size_t c = 0; c < value.size(); ++c) addComponent(value.item(c), *obj, path);
      }
    }
    // Children wait until the object's own keys are done, wherever "children" stands in the file.
    // On an instance they are added to those the prefab already has.
    if (auto ch = self.find("children")) {
      ch->list();
      for (std::size_t c = 0; c < ch->size(); ++c) build(ch->item(c), obj.get(), path, level + 1);
    }
    return obj.get();
  }

  // Needs the complete object tree, so it runs after the last build call. The catch-all overload
  // only makes the visitor accept the other field types, which are never queued.
  void resolveReferences() {
    for (auto& r : pending_) {
      r.field->visit(*r.component,
                     FieldVisitor{[&](ObjectRef& ref) { ref = lookup(r, *r.value); },
                                  [&](std::vector<ObjectRef>& list) {
                                    // The list from the file replaces what the field held. A null
                                    // item stays as an empty reference, so the other items keep
                                    // their positions.
                                    list.clear();
                                    for (const content::Node& item : r.value->items)
                                      list.push_back(lookup(r, item));
                                  },
                                  [&](Template& t) { t.object = lookup(r, *r.value); }, [](auto&) {}});
      // setField returns early for references, so their change hook is called here, once the field
      // holds its final value.
      if (r.field->changed) r.field->changed(*r.component);
    }
    pending_.clear();
  }

  // The name is spliced into a file path, so separators and ".." are refused: "Star" passes,
  // "ui/Star" does not.
  static bool validName(const std::string& n) {
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
           n.find("..") == std::string::npos;
  }

  static BuiltObjects buildPrefabFile(World& world, const std::string& name, int depth, std::string& error);

  // Holds every object built so far, including those of nested prefabs. The raw pointers in tops_
  // and pending_ rely on it, and a failed build releases its objects along with the Builder.
  std::vector<std::shared_ptr<Object>> objects_;

 private:
  // '/' is refused because it separates names in reference paths. The length is counted in bytes,
  // and exactly 256 is still accepted.
  static std::string nameOf(const Value& n) {
    const std::string& s = n.nonEmptyString();
    if (s.size() > kMaxNameLength)
      n.fail("an object name of " + std::to_string(s.size()) + " characters; at most " +
             std::to_string(kMaxNameLength));
    if (s.find('/') != std::string::npos) n.fail("object name \"" + s + "\" cannot hold '/'");
    return s;
  }

  static Vec3 vec3(const Value& v, float defaultZ) {
    const std::vector<float> c = v.numbers(2, 3, "[x, y] or [x, y, z]");
    return {c[0], c[1], c.size() == 3 ? c[2] : defaultZ};
  }

  // A prefab that holds itself would recurse forever. Builders at depth 0 to 16 may open another
  // prefab; the one at depth 17 fails here.
  std::shared_ptr<Object> instantiatePrefab(const std::string& name, const Value& where) {
    if (depth_ > 16)
      where.fail("prefab \"" + name + "\": prefabs nested too deeply (a prefab holds itself?)");
    std::string error;
    auto built = buildPrefabFile(world_, name, depth_ + 1, error);
    // The nested message becomes the text of a new failure at this place, so the reader sees both
    // the problem in the prefab and where it was used.
    if (!built.root) where.fail(error);
    for (auto& o : built.objects) objects_.push_back(o);
    std::shared_ptr<Object> root;
    // BuiltObjects gives its root as a raw pointer, so the owning pointer to the same object is
    // searched for in the list.
    for (auto& o : built.objects)
      if (o.get() == built.root) root = o;
    return root;
  }

  // Values go through setField, so they get the same checks as in "components". A reference in an
  // override joins this Builder's queue and is therefore looked up in the file holding the
  // instance, not in the prefab.
  void applyOverrides(const Value& overrides, Object& root, const std::string& path) {
    if (!overrides.isObject()) overrides.expected("{\"child/path\": {\"Component\": {field: value}}}");
    for (std::size_t i = 0; i < overrides.size(); ++i) {
      const std::string childPath(overrides.key(i));
      Object* target = childPath.empty() ? &root : root.find(childPath);
      const std::string where = path + (childPath.empty() ? "" : "/" + childPath);
      if (!target) overrides.fail("no child \"" + childPath + "\" in the prefab");
      const Value comps = overrides.item(i).at(where).in("overrides");
      if (!comps.isObject()) comps.expected("{\"Component\": {field: value}}");
      for (std::size_t c = 0; c < comps.size(); ++c) {
        const std::string typeName(comps.key(c));
        Component* comp = nullptr;
        // The first component of that type wins; with two of the same type, the second cannot be
        // reached by an override.
        for (const auto& existing : target->components())
          if (existing->type().name == typeName) {
            comp = existing.get();
            break;
          }
        if (!comp) comps.fail("the prefab has no component " + typeName + " here");
        const Value fields = comps.item(c).at(where).in("component " + typeName);
        if (!fields.isObject()) fields.expected("{field: value}");
        for (std::size_t f = 0; f < fields.size(); ++f) setField(*comp, fields.key(f), fields.item(f));
      }
    }
  }

  void addComponent(const Value& c, Object& obj, const std::string& path) {
    const Value here = c.at(path);
    if (!c.isObject()) here.fail("a component must be an object with a \"type\"");
    // "type" is looked up by name, so it may stand anywhere among the keys; the loop below then
    // skips it.
    const auto t = here.find("type");
    if (!t || !t->isString()) here.fail("a component needs a \"type\"");
    const std::string& typeName = t->string();
    const TypeInfo* info = Registry::instance().find(typeName);
    if (!info) here.fail("unknown component type \"" + typeName + "\"");
    Component& comp = obj.addComponent(info->create());
    const Value fields = here.in("component " + typeName);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string_view key = fields.key(i);
      if (key == "type") continue;
      if (key == "enabled") {
        comp.setEnabled(fields.member(i).boolean());
        continue;
      }
      setField(comp, key, fields.item(i));
    }
  }

  // The index of a choice given by name (content may name an int field's value).
  static int choiceOf(const FieldInfo& f, const Value& v) {
    // With choices {"Low", "High"}, "High" gives 1. An unknown name fails with the message listing
    // the choices in quotes.
    const auto it = std::find(f.choices.begin(), f.choices.end(), v.string());
    if (it == f.choices.end()) {
      std::string choices;
      for (const auto& c : f.choices) choices += (choices.empty() ? "\"" : ", \"") + c + "\"";
      v.expected("one of " + choices);
    }
    return static_cast<int>(it - f.choices.begin());
  }

  // `at` stands at the component: its where names the object path and the component.
  void setField(Component& comp, std::string_view name, const Value& at) {
    const FieldInfo* f = comp.type().field(name);
    if (!f) at.fail("unknown field \"" + std::string(name) + "\"");
    const Value v = at.in("field \"" + std::string(name) + "\"");
    // The lines after each call count on it not returning: the Template case, for one,
    // dereferences `ref` straight after it.
    auto wrong = [&] { v.expected(fieldKindName(f->kind)); };
    // Each overload writes the value in the field's own type; object references are resolved once
    // the whole file is built (true: left for resolveReferences).
    const bool deferred = f->visit(
        comp,
        FieldVisitor{[&](bool& out) {
                       if (!v.isBool()) wrong();
                       out = v.boolean();
                       return false;
                     },
                     [&](int& out) {
                       // A field with choices takes a name or a plain number.
                       out = v.isString() && !f->choices.empty() ? choiceOf(*f, v) : v.integer();
                       return false;
                     },
                     [&](float& out) {
                       out = v.number();
                       return false;
                     },
                     [&](std::string& out) {
                       if (!v.isString()) wrong();
                       out = v.string();
                       return false;
                     },
                     [&](Vec2& out) {
                       const std::vector<float> c = v.numbers(2, 2, fieldKindName(f->kind));
                       out = {c[0], c[1]};
                       return false;
                     },
                     [&](Vec3& out) {
                       out = vec3(v, 0);
                       return false;
                     },
                     [&](Color& out) {
                       const content::Rgba c = v.colour();
                       out = {c.r, c.g, c.b, c.a};
                       return false;
                     },
                     [&](ObjectRef&) {
                       if (!v.isNull() && !v.isString()) wrong();
                       // Keeps the address of the node inside the document, not of `v`, which is
                       // gone when this function returns. Null is queued too, and lookup turns it
                       // into an empty reference.
                       pending_.push_back({&comp, f, &v.node()});
                       return true;
                     },
                     [&](std::vector<ObjectRef>&) {
                       if (!v.isList()) wrong();
                       // Items are checked now because lookup takes any node that is not null to
                       // be a text.
                       for (std::size_t i = 0; i < v.size(); ++i)
                         if (!v.item(i).isNull() && !v.item(i).isString()) wrong();
                       pending_.push_back({&comp, f, &v.node()});
                       return true;
                     },
                     [&](Template& t) {
                       // A template takes three forms: a prefab name, null to clear it, or {"ref":
                       // "Player/Face"} for an object of this file. For a prefab only the
                       // existence of its file is tested here; nothing is parsed.
                       if (v.isString()) {
                         const std::string& prefab = v.string();
                         if (!validName(prefab) ||
                             !files::exists(world_.contentDir() + "/prefabs/" + prefab + ".json"))
                           v.fail("no prefab \"" + prefab + "\" in " + world_.contentDir() + "/prefabs");
                         t.prefab = prefab;
                         return false;
                       }
                       if (v.isNull()) {
                         t = {};
                         return false;
                       }
                       // Exactly one key is allowed, so {"ref": "A", "x": 1} is refused.
                       const auto ref = v.isObject() && v.size() == 1 ? v.find("ref") : std::nullopt;
                       if (!ref || !ref->isString()) wrong();
                       pending_.push_back({&comp, f, &ref->node()});
                       return true;
                     },
                     [&]<ListItem Item>(std::vector<Item>& out) {
                       if (!v.isList()) wrong();
                       out.clear();
                       for (std::size_t i = 0; i < v.size(); ++i) {
                         std::optional<Item> item = listItem<Item>(v.item(i));
                         if (!item) wrong();
                         out.push_back(std::move(*item));
                       }
                       return false;
                     }});
    if (deferred) return;
    // The check takes the component, so it runs after the value has been written. A failure ends
    // the load, and the change hook runs only for a value that passed.
    if (f->check)
      if (const std::string problem = f->check(comp); !problem.empty()) v.fail(problem);
    if (f->changed) f->changed(comp);
  }

  // The object a reference names: the first, in file order, whose path of names from the top of
  // the file is the reference's text.
  ObjectRef lookup(const PendingRef& r, const content::Node& v) const {
    if (v.kind == content::Node::Kind::Null) return {};
    // A top object that shares the name but lacks the rest of the path does not end the search:
    // with two "Star" objects, "Star/Face" finds the second if only that one has a Face.
    for (Object* top : tops_)
      if (Object* found = descend(*top, v.text)) return ObjectRef(found);
    const Object& holder = r.component->object();
    Value(v, file_, placeOf(holder.path()))
        .in("component " + r.component->type().name)
        .in("field \"" + r.field->name + "\"")
        .fail("no object \"" + v.text + "\" in this file");
  }

  static Object* descend(Object& o, std::string_view path) {
    // For "Player/Face" this object must be called "Player", and its children are then searched
    // for "Face". Without a slash the whole text is compared and the object itself is the result.
    const auto slash = path.find('/');
    if (o.name() != path.substr(0, slash)) return nullptr;
    if (slash == std::string_view::npos) return &o;
    for (Object* c : o.children())
      if (Object* found = descend(*c, path.substr(slash + 1))) return found;
    return nullptr;
  }

  World& world_;
  std::string file_;
  int depth_;
  std::vector<PendingRef> pending_;
  std::vector<Object*> tops_;  // the objects at the top of the file, in file order
};

// The file parsed and its header checked; null with `error` set when it cannot be.
std::shared_ptr<const content::Document> readDocument(const std::string& file, const content::Format& format,
                                                      std::string& error) {
  std::string why;
  const auto text = files::readAll(file, files::kMaxContentFileBytes, &why);
  if (!text) {
    error = file + " " + why;
    return nullptr;
  }
  try {
    // Opening throws on a bad file, and it is caught here because the callers' own try blocks
    // start only after this function returns.
    return std::make_shared<const content::Document>(content::Document::open(file, *text, format));
  } catch (const content::Error& e) {
    error = e.message;
    return nullptr;
  }
}

// Shared by outside calls and nested instances, which differ only in `depth`. It reports failure
// through `error` and an empty result, so no exception for bad content leaves it.
BuiltObjects Builder::buildPrefabFile(World& world, const std::string& name, int depth, std::string& error) {
  if (!validName(name)) {
    error = "prefab \"" + name + "\": not a prefab name";
    return {};
  }
  const std::string file = world.contentDir() + "/prefabs/" + name + ".json";
  auto& cache = world.system<PrefabCache>().files;
  std::shared_ptr<const content::Document> doc;
  // A cached document skips the disk entirely, even the test that the file exists;
  // forgetParsedPrefabs is what makes a changed file count.
  if (auto it = cache.find(file); it != cache.end()) {
    doc = it->second;
  } else {
    if (!files::exists(file)) {
      error = "prefab \"" + name + "\": no file " + file;
      return {};
    }
    doc = readDocument(file, kPrefabFormat, error);
    if (!doc) return {};
  }
  Builder b(world, file, depth);
  try {
    const Value top = doc->root();
    top.allowKeys({"format", "version", "object"});
    Object* root = b.build(top.get("object"), nullptr, "", 0);
    b.resolveReferences();
    // Stored only after the build succeeded, so a file that failed is read again on the next try.
    cache[file] = doc;
    BuiltObjects out;
    // The objects are handed over to the result; `root` stays valid because it points to one of
    // them.
    out.objects = std::move(b.objects_);
    out.roots = {root};
    out.root = root;
    return out;
  } catch (const content::Error& e) {
    error = e.message;
    return {};
  }
}

}  // namespace

void SceneFile::forgetParsedPrefabs(World& world) {
  // A world that never built a prefab may have no cache, and then there is nothing to drop.
  if (auto* cache = world.findSystem<PrefabCache>()) cache->files.clear();
}

BuiltObjects SceneFile::buildPrefab(const std::string& name, std::string& error) {
  return Builder::buildPrefabFile(world_, name, 0, error);
}

BuiltObjects SceneFile::buildScene(const std::string& name, std::string& error) {
  const std::string file = world_.contentDir() + "/scenes/" + name + ".json";
  // Scenes are parsed on each call and not cached. `doc` is declared before the Builder and lives
  // to the end of the function, as the queued references point into it.
  const auto doc = readDocument(file, kSceneFormat, error);
  if (!doc) return {};
  Builder b(world_, file, 0);
  try {
    const Value top = doc->root();
    top.allowKeys({"format", "version", "objects"});
    const Value list = top.get("objects");
    list.list();
    BuiltObjects out;
    // All top objects are built before references are resolved, so an earlier one may refer to a
    // later one.
    for (std::size_t i = 0; i < list.size(); ++i) out.roots.push_back(b.build(list.item(i), nullptr, "", 0));
    b.resolveReferences();
    out.objects = std::move(b.objects_);
    // An empty "objects" list gives a null root without setting `error`, so for a scene a null
    // root alone does not mean failure.
    out.root = out.roots.empty() ? nullptr : out.roots.front();
    return out;
  } catch (const content::Error& e) {
    error = e.message;
    return {};
  }
}

namespace {
// Scenes and prefabs of every world come from their files.
class FileSceneSource : public SceneSource {
 public:
  BuiltObjects buildScene(World& world, const std::string& name, std::string& error) override {
    // SceneFile holds only a reference to the world, so a temporary one for each call is enough.
    return SceneFile(world).buildScene(name, error);
  }
  BuiltObjects buildPrefab(World& world, const std::string& name, std::string& error) override {
    return SceneFile(world).buildPrefab(name, error);
  }
};
FileSceneSource fileSceneSource;
// The initialiser performs the installation during static initialisation. It must stay below
// fileSceneSource, because objects of one source file are initialised in the order they are
// defined.
[[maybe_unused]] const bool fileSceneSourceInstalled = (SceneSource::install(fileSceneSource), true);
}  // namespace

}  // namespace eng
