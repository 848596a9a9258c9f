/*
 * Runs a set of objects frame by frame: input and clocks, onStart, fixed physics steps, frame
 * hooks, routines, then destruction, a pending scene load and drawing. Objects enter through
 * adopt(), whose activation creates their components and enters them in the by-type and hook
 * lists. destroy() merely queues; processDestroyQueue() later runs the hooks and frees the memory.
 * The lists hold raw pointers, so they must let go of a component before it is freed.
 */
#include "engine/core/world.hpp"

#include "engine/base/assert.hpp"
#include "engine/core/built_objects.hpp"
#include "engine/core/data_folder.hpp"
#include "engine/core/device.hpp"
#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"

#include <algorithm>
#include <filesystem>

namespace eng {
namespace {

constexpr std::size_t kPassAhead = 4;  // how far ahead a pass over behaviours asks for the next ones

BuiltObjects buildFromSource(World& world, const std::string& name, bool prefab, std::string& error) {
  SceneSource* source = SceneSource::installed();
  if (!source) {
    error = "cannot build \"" + name + "\": no scene source is installed (the content area is not linked)";
    return {};
  }
  return prefab ? source->buildPrefab(world, name, error) : source->buildScene(world, name, error);
}

}  // namespace

World::World(Device& device, WorldConfig config) : device_(device), config_(std::move(config)) {
  if (config_.contentDir.empty()) config_.contentDir = defaultContentFolder();
  config_.dataDir = resolveDataFolder(config_.dataDir, config_.dataFolderName);
  preferences_ = std::make_unique<Preferences>(config_.dataDir + "/preferences.json");
}

World::~World() {
  // Tear down without running game hooks; routines first, as they point into behaviours.
  scheduler_.clear();
  for (auto& o : objects_)
    for (auto& c : o->components_) {
      if (c->live_) {
        c->live_ = false;
        c->onDisable();
      }
      if (c->created_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->onDestroy();
      }
    }
  // Objects go before the systems, so that the systems still exist while objects and components
  // are freed.
  objects_.clear();
  systemOrder_.clear();
  systems_.clear();
}

// ---------------------------------------------------------------- frame

FrameOutput World::frame(const FrameInput& input, DrawList* picture) {
  ENGINE_ASSERT(!inFrame_, "World::frame called from inside a frame");
  inFrame_ = true;
  // Resets the flag on every way out, an exception from a hook included; otherwise the next frame
  // would fail the assertion above.
  struct FrameEnd {
    bool& inFrame;
    ~FrameEnd() { inFrame = false; }
  } frameEnd{inFrame_};

  // 1. Clocks, pointer and frame size. A press that starts outside the game's area is not the
  // game's; a press held from inside is kept at the area's edge.
  time_.advance(input.realSeconds);
  // Set before screenArea() is asked, since frameWidth() and frameHeight() give the device's size
  // until then.
  hadFrame_ = true;
  frameWidth_ = input.width;
  frameHeight_ = input.height;
  const ScreenArea area = screenArea();
  bool down = input.pointerDown;
  Vec2 at = input.pointerPosition;
  // A frame without pixels (a window being minimised) has no area to keep a held press in.
  if (area.empty() || (down && !pointer_.down && !area.contains(at))) down = false;
  // With an area that starts at x 100 and is 800 wide, x is held within 100 to 899.
  if (down)
    at = {std::clamp(at.x, area.origin().x, area.origin().x + static_cast<float>(area.width) - 1),
          std::clamp(at.y, area.origin().y, area.origin().y + static_cast<float>(area.height) - 1)};
  // Updated only now, because the test above needs pointer_.down from the previous frame to tell a
  // new press from a held one.
  pointer_.update(down, at);
  appEvents_ = input.events;
  physicsAccumulator_ += time_.gameDelta_;
  for (System* s : systemsNow()) s->frameStart();

  // 2. onStart.
  runStarts();

  // 3. Physics steps.
  while (physicsAccumulator_ + 1e-9 >= Time::kFixedStep) {
    // Time short of a full step stays for the next frame: 2.5 steps' worth runs two and keeps
    // half. The 1e-9 lets a step run that rounding left just short; the tiny negative rest this
    // can leave is zeroed after the loop.
    physicsAccumulator_ -= Time::kFixedStep;
    time_.inPhysicsStep_ = true;
    // Behaviours created by a hook of this pass wait for the next one. The behaviours lie wherever
    // they were allocated: those a few places ahead are asked for while this one runs.
    for (std::size_t i = 0, n = physicsStepHooks_.size(); i < n; ++i) {
      if (i + kPassAhead < n) __builtin_prefetch(physicsStepHooks_[i + kPassAhead]);
      Behaviour* b = physicsStepHooks_[i];
      // A behaviour disabled or destroyed earlier in the pass is still listed, so its state is
      // tested at its turn.
      if (b->live_ && b->started_) b->onPhysicsStep();
    }
    for (System* s : systemsNow()) s->physicsStep(Time::kFixedStep);
    time_.inPhysicsStep_ = false;
  }
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;

  // 4. Repeating calls, frame hooks, systems.
  scheduler_.runInvokes();
  for (std::size_t i = 0, n = frameHooks_.size(); i < n; ++i) {
    if (i + kPassAhead < n) __builtin_prefetch(frameHooks_[i + kPassAhead]);
    Behaviour* b = frameHooks_[i];
    if (b->live_ && b->started_) b->onFrame();
  }
  for (System* s : systemsNow()) s->lateFrame();

  // 5. Routines.
  scheduler_.runRoutines();

  // 6. Destruction and scene load.
  processDestroyQueue();
  if (pendingScene_) {
    // The request is taken out before the load runs, so a loadScene() call from a hook during the
    // load is kept for the next frame instead of being wiped.
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    doSceneLoad(name);
  }

  // 7. The frame's draw list, when the frame is shown.
  if (!picture) return {};
  draw(*picture);
  return {.picture = picture};
}

// Every behaviour waits here, in creation order, until it is active and enabled at the start of a
// frame; it then gets onStart (when its class has one) and leaves.
void World::runStarts() {
  bool started = false;
  for (std::size_t i = 0, n = unstarted_.size(); i < n; ++i) {
    Behaviour* b = unstarted_[i];
    if (!b->live_ || b->started_) continue;
    // Set even when the class has no onStart, because the physics and frame passes skip behaviours
    // that have not started.
    b->started_ = true;
    started = true;
    if (b->type_->frameHooks & FrameHooks::kStart) b->onStart();
  }
  // Removal waits until the loop is over, as it would shift the indices. Behaviours created by an
  // onStart lie beyond n and wait for the next frame.
  if (started) std::erase_if(unstarted_, [](const Behaviour* b) { return b->started_; });
}

// Must run before destroyed behaviours are freed. The flag spares the scan when none was
// destroyed.
void World::dropDestroyedBehaviours() {
  if (!behavioursDestroyed_) return;
  behavioursDestroyed_ = false;
  const auto destroyed = [](const Behaviour* b) { return b->destroyed_; };
  std::erase_if(unstarted_, destroyed);
  std::erase_if(physicsStepHooks_, destroyed);
  std::erase_if(frameHooks_, destroyed);
}

void World::draw(DrawList& list) {
  const int width = frameWidth(), height = frameHeight();
  for (System* s : systemsNow()) s->draw(list, width, height);
}

ScreenArea World::screenArea() const { return ScreenArea::fit(frameWidth(), frameHeight()); }

Device& World::device() { return device_; }

int World::frameWidth() const { return hadFrame_ ? frameWidth_ : device_.screenWidth(); }
int World::frameHeight() const { return hadFrame_ ? frameHeight_ : device_.screenHeight(); }

System& World::addSystem(std::type_index type, std::unique_ptr<System> system) {
  System& s = *system;
  systems_.emplace(type, std::move(system));
  systemOrder_.push_back(&s);
  // Stable, so systems of equal order keep the order in which they were added.
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](System* a, System* b) { return a->order() < b->order(); });
  return s;
}

// ---------------------------------------------------------------- objects

std::shared_ptr<Object> World::makeDetached(std::string name) {
  return std::make_shared<Object>(*this, std::move(name));
}

Object& World::createObject(std::string name, Object* parent) {
  auto o = makeDetached(std::move(name));
  // The object is not in the world yet, so setParent() activates nothing; adopt() does it once.
  if (parent) o->setParent(parent, false);
  adopt({o}, {o.get()});
  return *o;
}

// All objects are entered before the first tree is activated, so hooks of one root can find the
// others. The state of each root is tested at its turn, since an earlier root's hook may have
// deactivated or doomed it.
void World::adopt(const std::vector<std::shared_ptr<Object>>& built, const std::vector<Object*>& roots) {
  for (const auto& o : built) {
    o->inWorld_ = true;
    objects_.push_back(o);
  }
  for (Object* r : roots)
    if (r->activeInHierarchy() && !r->doomed_) activateTree(*r);
}

// A template's object takes precedence over its prefab name. Null is returned, with a log entry,
// when both are empty or the prefab cannot be built.
Object* World::instantiate(const Template& what, Vec3 position, float rotation, Object* parent) {
  if (what.object) return instantiate(*what.object, position, rotation, parent);
  if (what.prefab.empty()) {
    logError("instantiate: the template is empty");
    return nullptr;
  }
  std::string error;
  auto built = buildFromSource(*this, what.prefab, true, error);
  if (!built.root) {
    logError(error);
    return nullptr;
  }
  return place(built, position, rotation, parent);
}

Object* World::instantiate(Object& original, Vec3 position, float rotation, Object* parent) {
  return place(copyObject(*this, original), position, rotation, parent);
}

// Position and rotation are world values, so the parent is set first; the local scale stays as
// built. adopt() comes last, so that onCreate already sees the final pose.
Object* World::place(const BuiltObjects& built, Vec3 position, float rotation, Object* parent) {
  Object* root = built.root;
  if (parent) root->setParent(parent, false);
  root->setPosition(position);
  root->setRotation(rotation);
  adopt(built.objects, {root});
  return root;
}

std::vector<Object*> World::roots() const {
  std::vector<Object*> out;
  for (const auto& o : objects_)
    if (!o->parent_) out.push_back(o.get());
  return out;
}

namespace {
// Depth first, parents before children. An inactive object hides its whole subtree, which is why
// findByName() starts from roots alone.
Object* findInTree(Object& o, std::string_view name) {
  if (!o.activeSelf()) return nullptr;
  if (o.name() == name) return &o;
  for (Object* c : o.children())
    if (Object* f = findInTree(*c, name)) return f;
  return nullptr;
}
}  // namespace

Object* World::findByName(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->parent_ && !o->doomed_)
      if (Object* f = findInTree(*o, name)) return f;
  return nullptr;
}

namespace {
constexpr const char* kNotRegistered =
    "find-by-type of a class never registered (ENGINE_REGISTER_TYPE missing in its .cpp)";
}  // namespace

// Caches the list by the address of the type_info, a missing list included, to spare the byType_
// lookup. The cached pointers stay good because map entries do not move when others are added;
// createComponent() clears the cache when a type gets its first list, or a cached null would hide
// it.
const std::vector<Component*>* World::ofType(const std::type_info& type) const {
  if (auto cached = typeLists_.find(&type); cached != typeLists_.end()) return cached->second;
  auto it = byType_.find(type);
  const std::vector<Component*>* list = it == byType_.end() ? nullptr : &it->second;
  if (!list) ENGINE_ASSERT(Registry::instance().knows(type), kNotRegistered);
  typeLists_.emplace(&type, list);
  return list;
}

// Gives the first match in creation order. live_ is not consulted: destruction and the object's
// activity decide.
Component* World::findByType(const std::type_info& type) const {
  if (const auto* list = ofType(type))
    for (Component* c : *list) {
      const Object& o = c->object();
      if (!c->destroyed_ && !o.doomed_ && o.activeInHierarchy()) return c;
    }
  return nullptr;
}

// Returns a copy, so the caller can create or destroy components while walking it.
std::vector<Component*> World::liveOfType(const std::type_info& type) const {
  std::vector<Component*> out;
  if (const auto* list = ofType(type))
    for (Component* c : *list)
      if (!c->destroyed_ && !c->object().doomed_ && c->object().activeInHierarchy()) out.push_back(c);
  return out;
}

namespace {
void preorder(Object& o, std::vector<Object*>& out) {
  out.push_back(&o);
  for (Object* c : o.children()) preorder(*c, out);
}
}  // namespace

void World::createComponent(Component& c) {
  // Activation comes here again each time an object is switched back on; this keeps onCreate to a
  // single call.
  if (c.created_ || c.destroyed_) return;
  c.created_ = true;
  c.creationIndex_ = nextCreationIndex_++;
  const auto index = [&](std::type_index t) {
    auto [it, added] = byType_.try_emplace(t);
    it->second.push_back(&c);
    if (added) typeLists_.clear();
  };
  // Listed under its class and its bases, so a search by base class finds it. This precedes
  // onCreate, so the hook can already find its own component.
  index(c.type_->type);
  for (const auto& base : c.type_->bases) index(base);
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    unstarted_.push_back(b);
    if (c.type_->frameHooks & FrameHooks::kPhysicsStep) physicsStepHooks_.push_back(b);
    if (c.type_->frameHooks & FrameHooks::kFrame) frameHooks_.push_back(b);
  }
  c.onCreate();
}

// The order is fixed beforehand, parents first, because hooks may change the tree. Weak references
// and the repeated checks skip objects that a hook has meanwhile freed, removed or deactivated.
void World::activateTree(Object& root) {
  std::vector<Object*> order;
  preorder(root, order);
  std::vector<ObjectRef> refs(order.begin(), order.end());
  for (ObjectRef& r : refs) {
    Object* o = r.get();
    if (!o || !o->inWorld_ || !o->activeInHierarchy()) continue;
    const auto components = o->components_;  // hooks may add components
    for (const auto& c : components) {
      if (c->destroyed_) continue;
      createComponent(*c);
      // Asked again because onCreate may have deactivated the object.
      if (o->activeInHierarchy()) c->refreshLive();
    }
  }
}

// The caller has already changed the flag or the parent, so refreshLive() meets the new state.
// Routines are stopped for good, while repeating calls are cancelled only on destruction.
void World::deactivateTree(Object& root) {
  std::vector<Object*> order;
  preorder(root, order);
  for (Object* o : order) {
    const auto components = o->components_;
    for (const auto& c : components) {
      c->refreshLive();
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) scheduler_.stop(*b);
    }
  }
}

// Marks and queues; no hook runs here. The mark keeps an object from being queued twice and hides
// its own components from searches by type.
void World::destroy(Object& object) {
  if (object.doomed_) return;
  object.doomed_ = true;
  destroyQueue_.push_back(&object);
}

void World::destroy(Component& component) {
  if (component.destroyed_) return;
  // Asked twice in one frame (two contacts of one step, say): destroyed once.
  if (std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), &component) !=
      componentDestroyQueue_.end())
    return;
  componentDestroyQueue_.push_back(&component);
}

// destroyed_ is set first, so a repeated request from a hook does nothing. The scheduler and the
// by-type lists let go before onDestroy, which therefore no longer finds the component by type.
// onDestroy runs only if the component had been created.
void World::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  c.destroyed_ = true;
  c.refreshLive();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    scheduler_.stop(*b);
    scheduler_.cancelInvokes(*b);
    behavioursDestroyed_ = true;  // the hook lists let go of it before it is freed
  }
  if (c.created_) {
    auto drop = [&](std::type_index t) {
      auto& v = byType_[t];
      v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    };
    drop(c.type_->type);
    for (const auto& base : c.type_->bases) drop(base);
    c.onDestroy();
  }
}

// Runs the hooks and takes the subtree out of the world, but frees nothing: clearing inWorld_
// marks the objects for the later sweep of objects_. Only the top link is cut; links within the
// subtree remain.
void World::destroyNow(Object& object) {
  std::vector<Object*> order;
  preorder(object, order);
  // Children go before their parents, so that a child's onDestroy still sees its parent.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const auto components = (*it)->components_;
    for (const auto& c : components) destroyComponentNow(*c);
  }
  object.detachFromParent();
  for (Object* o : order) {
    o->doomed_ = true;
    o->inWorld_ = false;
  }
}

void World::processDestroyQueue() {
  bool any = false;
  std::vector<std::shared_ptr<Component>> removed;  // freed once the hook lists let go of them
  // Repeats until both queues are empty, since onDestroy may ask for more destruction. Each batch
  // is moved out first, so new requests go to a fresh queue.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : components) {
      destroyComponentNow(*c);
      auto& list = c->object_->components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      if (it == list.end()) continue;
      // Kept rather than freed, because the hook lists may still point to it until
      // dropDestroyedBehaviours() runs.
      removed.push_back(std::move(*it));
      list.erase(it);
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    // An object queued along with its ancestor may have left the world already and is then
    // skipped.
    for (Object* o : objects)
      if (o->inWorld_) destroyNow(*o);
    any = any || !objects.empty();
  }
  dropDestroyedBehaviours();
  if (any)
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->inWorld_; }),
                   objects_.end());
  scheduler_.sweep();
}

// ---------------------------------------------------------------- scenes

namespace {
bool holdsPath(const std::string& name) {
  // The name becomes part of a file path, so separators are refused, and ".." even inside a name
  // such as "a..b".
  return name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
         name.find("..") != std::string::npos;
}
}  // namespace

bool World::validSceneName(const std::string& name) const {
  if (name.empty()) {
    logError("load scene \"\": a scene needs a name; the current scene keeps running");
    return false;
  }
  if (holdsPath(name)) {
    logError("load scene \"", name, "\": a scene name cannot hold a path; the current scene keeps running");
    return false;
  }
  const std::string file = config_.contentDir + "/scenes/" + name + ".json";
  if (!files::exists(file)) {
    logError("load scene \"", name, "\": no file ", file, "; the current scene keeps running");
    return false;
  }
  return true;
}

// The same test as validSceneName(), without the log entries.
bool World::hasScene(const std::string& name) const {
  if (name.empty() || holdsPath(name)) return false;
  return files::exists(config_.contentDir + "/scenes/" + name + ".json");
}

std::vector<std::string> World::sceneNames() const {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a missing folder gives an empty list instead of an exception. Directory
  // order is unspecified, hence the sort.
  for (const auto& e : std::filesystem::directory_iterator(config_.contentDir + "/scenes", ec))
    if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Takes effect at the end of the frame; of several calls before that, the last wins. The name is
// checked only then.
void World::loadScene(std::string name) { pendingScene_ = std::move(name); }

bool World::loadSceneNow(const std::string& name) {
  if (!validSceneName(name)) return false;
  doSceneLoad(name);
  return sceneName_ == name;
}

void World::doSceneLoad(const std::string& name) {
  if (!validSceneName(name)) return;
  std::string error;
  // Built before anything is unloaded, so a failed build can leave the current scene running. The
  // new objects are not in objects_ yet, so the unloading below passes them by.
  auto built = buildFromSource(*this, name, false, error);
  if (!built.root && built.objects.empty() && !error.empty()) {
    logError(error, "; the current scene keeps running");
    return;
  }
  for (System* s : systemsNow()) s->beforeSceneUnload();
  for (const auto& o : objects_)
    if (!o->parent_ && !o->kept_ && o->inWorld_) destroyNow(*o);
  processDestroyQueue();
  // processDestroyQueue() sweeps objects_ only when its own queue held objects, and the roots
  // above were destroyed directly.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->inWorld_; }),
                 objects_.end());
  // Name, time and seed are set before adopt(), so the new scene's onCreate hooks already work
  // with them.
  sceneName_ = name;
  time_.sceneLoadGameTime_ = time_.gameTime_;
  random_.setSeed(Random::seedFor(name));
  adopt(built.objects, built.roots);
}

// ---------------------------------------------------------------- events

// Only behaviours whose class overrides the hook are called (the hook bits exist for behaviours
// only). By index: a handler may add components, which wait for the next event; none is freed
// before the end of the frame.
template <class Call>
void World::sendEvent(Object& target, std::uint8_t hook, Call call) {
  auto& components = target.components_;
  for (std::size_t i = 0, n = components.size(); i < n; ++i) {
    // The pointer stays good even if a handler adds a component and the vector reallocates.
    Component* c = components[i].get();
    if (c->live_ && (c->type_->eventHooks & hook)) call(static_cast<Behaviour&>(*c));
  }
}

void World::sendTriggerEnter(Object& target, Collider& other) {
  sendEvent(target, EventHooks::kTriggerEnter, [&](Behaviour& b) { b.onTriggerEnter(other); });
}

void World::sendContact(Object& target, Collider& other) {
  sendEvent(target, EventHooks::kContact, [&](Behaviour& b) { b.onContact(other); });
}

// ---------------------------------------------------------------- routines

void World::startRoutine(Behaviour& owner, Routine routine) {
  // release() hands over the coroutine handle, so from here it must be either destroyed or given
  // to the scheduler, or it would leak.
  Routine::Handle h = routine.release();
  if (!h) return;
  if (!owner.object().inWorld_ || !owner.object().activeInHierarchy() || owner.destroyed_) {
    logWarning("routine not started: ", owner.object().path(), " is inactive");
    h.destroy();
    return;
  }
  scheduler_.start(owner, h);
}

}  // namespace eng
