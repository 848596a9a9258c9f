#pragma once
// The world: every object of the running scene (and those kept across loads), the clocks, the
// systems, and one frame at a time. The program owns the loop (platform/frame_loop.hpp): it hands
// every frame its input and presents what the frame returns; the world reaches the device it runs
// on only through the Device it was made with.
//
// One call of frame(input, list) does, in this order:
//   1. take the frame's input: advance the clocks, read the pointer, the app events and the frame
//      size;
//   2. onStart of every active, enabled behaviour that has not had it;
//   3. while a fixed step (0.02 s of game time) has gathered: every behaviour's onPhysicsStep,
//      then the systems' physics step (simulation, then trigger and contact events);
//   4. the repeating calls that are due, every behaviour's onFrame, the systems' late frame (the
//      audio system hands the mix to the device's audio output there);
//   5. resume the routines whose waits are over;
//   6. destroy what was marked for destruction; load the requested scene, if any;
//   7. when the program gave a draw list (the frame is shown), draw the frame into it (draw()) and
//      return it.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object.hpp"
#include "engine/core/preferences.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/screen_area.hpp"
#include "engine/core/system.hpp"
#include "engine/core/time.hpp"
#include "engine/input/app_events.hpp"
#include "engine/input/frame_input.hpp"
#include "engine/input/pointer.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class Device;
class DrawList;
struct BuiltObjects;

// What a frame hands back to the program to present.
struct FrameOutput {
  // The frame's finished draw list: the one the program gave, or null when it gave none.
  const DrawList* picture = nullptr;
};

struct WorldConfig {
  std::string contentDir;  // holds scenes/, prefabs/, ...; empty: the project's content folder
  std::string dataDir;     // the per-user data folder; empty: resolved by DataFolder
  // The game's identity, given by the program: its application identifier (store pages, device
  // services) and the name of its folder in the per-user data folder of the platform.
  std::string applicationId = {};
  std::string dataFolderName = {};
};

class World {
  template <class T>
  static constexpr void requireFindable() {
    static_assert(
        RegistrableComponent<T>,
        "find-by-type looks for a registered component class (its own `static void "
        "describe(eng::TypeBuilder<T>&)` and ENGINE_REGISTER_TYPE(T) in its .cpp) or an abstract base "
        "of registered ones");
  }

 public:
  World(Device& device, WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Runs one frame on `input`, drawing it into `picture` (emptied by the caller) when one is given.
  FrameOutput frame(const FrameInput& input, DrawList* picture = nullptr);

  // Objects.
  // A new empty object, active, at the root or under `parent`, created at once.
  Object& createObject(std::string name, Object* parent = nullptr);
  // A copy of a template (a prefab, or an object with its children) at a world position; null
  // (with a log line) when the template is empty or its prefab cannot be loaded.
  Object* instantiate(const Template& what, Vec3 position, float rotation = 0, Object* parent = nullptr);
  Object* instantiate(Object& original, Vec3 position, float rotation = 0, Object* parent = nullptr);
  // Destroyed at step 6 of this frame.
  void destroy(Object& object);
  void destroy(Component& component);

  // Queries.
  // The first active object with this name (roots in order, then depth first).
  Object* findByName(std::string_view name) const;
  // The earliest-created instance of T on an active object that is not marked for destruction.
  template <class T>
  T* findByType() const {
    requireFindable<T>();
    return static_cast<T*>(findByType(typeid(T)));
  }
  Component* findByType(const std::type_info& type) const;
  template <class T>
  std::vector<T*> findAllByType() const {
    requireFindable<T>();
    std::vector<T*> out;
    for (Component* c : liveOfType(typeid(T))) out.push_back(static_cast<T*>(c));
    return out;
  }
  const std::vector<std::shared_ptr<Object>>& objects() const { return objects_; }
  std::vector<Object*> roots() const;

  // Scenes.
  // Loads content/scenes/NAME.json at step 6 of this frame. A name holding a path separator or
  // "..", or a scene with no file, is refused with a log line and the current scene goes on.
  void loadScene(std::string name);
  // Loads at once (start-up and tests). False when refused; the current scene is unchanged then.
  bool loadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  // Whether content/scenes/NAME.json exists (no log line); the names of every scene there, sorted.
  bool hasScene(const std::string& name) const;
  std::vector<std::string> sceneNames() const;
  const std::string& contentDir() const { return config_.contentDir; }
  const std::string& dataDir() const { return config_.dataDir; }
  const std::string& applicationId() const { return config_.applicationId; }

  // Services.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  const Pointer& pointer() const { return pointer_; }
  // The part of the frame the game draws into (ScreenArea): what the camera and the UI take as the
  // screen. A press that starts outside it does not reach the game; a press held from inside is
  // kept at its edge.
  ScreenArea screenArea() const;
  // The back key and focus losses of this frame's input.
  const AppEvents& appEvents() const { return appEvents_; }
  // The device's services (addresses, language, frame rate, audio output), for behaviours and
  // systems.
  Device& device();
  Preferences& preferences() { return *preferences_; }
  // The scene's random numbers, seeded again from the scene's name at every load.
  Random& random() { return random_; }
  template <class S>
  S& system() {
    auto it = systems_.find(typeid(S));
    if (it == systems_.end()) return static_cast<S&>(addSystem(typeid(S), std::make_unique<S>(*this)));
    return static_cast<S&>(*it->second);
  }
  template <class S>
  S* findSystem() const {
    auto it = systems_.find(typeid(S));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  // Builds the frame's draw list, for the frame's size: every system's items, in system order (the
  // world's sprites first, then the UI canvases). Appends to `list`.
  void draw(DrawList& list);
  // The size in pixels of the frame being run (before the first frame: the device's screen).
  int frameWidth() const;
  int frameHeight() const;

  // Grows whenever an object's eventHooks() grows (a component that hears more events is added):
  // what is kept of them elsewhere is then out of date.
  std::uint64_t eventHooksRevision() const { return eventHooksRevision_; }

  // Physics events, dispatched by the physics system to the behaviours of `target`.
  void sendTriggerEnter(Object& target, Collider& other);
  void sendContact(Object& target, Collider& other);

  // Adopts objects built outside the world (scene files, prefab copies): they join the world and
  // those active in the hierarchy are created, in order.
  void adopt(const std::vector<std::shared_ptr<Object>>& built, const std::vector<Object*>& roots);
  // An object that is not part of the world yet (for builders).
  std::shared_ptr<Object> makeDetached(std::string name);

 private:
  friend class Object;
  friend class Component;
  friend class Behaviour;

  System& addSystem(std::type_index type, std::unique_ptr<System> system);
  // Puts a freshly built copy or prefab at its place and lets it join the world.
  Object* place(const BuiltObjects& built, Vec3 position, float rotation, Object* parent);
  // A copy of the call order: a hook may create a system (first use), which must neither be called
  // twice nor make another one be skipped; it joins at the next call point.
  std::vector<System*> systemsNow() const { return systemOrder_; }
  std::vector<Component*> liveOfType(const std::type_info& type) const;
  // The instances of a type (and of the classes naming it as a base), in creation order; null
  // when none was ever created.
  const std::vector<Component*>* ofType(const std::type_info& type) const;

  template <class Call>
  void sendEvent(Object& target, std::uint8_t hook, Call call);
  void runStarts();
  void dropDestroyedBehaviours();
  void activateTree(Object& root);
  void deactivateTree(Object& root);
  void createComponent(Component& c);
  void destroyNow(Object& object);
  void destroyComponentNow(Component& c);
  void processDestroyQueue();
  void doSceneLoad(const std::string& name);
  bool validSceneName(const std::string& name) const;

  // Refused (with a log line) while the owner is inactive or destroyed.
  void startRoutine(Behaviour& owner, Routine routine);

  Device& device_;
  WorldConfig config_;
  Time time_;
  Pointer pointer_;
  bool hadFrame_ = false;
  bool inFrame_ = false;  // inside frame(), which a hook must not call again
  int frameWidth_ = 0, frameHeight_ = 0;
  AppEvents appEvents_;
  Random random_{Random::seedFor("")};
  std::unique_ptr<Preferences> preferences_;
  double physicsAccumulator_ = 0;

  std::vector<std::shared_ptr<Object>> objects_;
  // The frame's passes, each in creation order: the behaviours that have not had onStart yet, and
  // those whose class has onPhysicsStep or onFrame. A destroyed behaviour stays (and is skipped as
  // not live) until dropDestroyedBehaviours(), which runs before anything destroyed is freed.
  std::vector<Behaviour*> unstarted_;
  std::vector<Behaviour*> physicsStepHooks_;
  std::vector<Behaviour*> frameHooks_;
  bool behavioursDestroyed_ = false;
  std::uint64_t eventHooksRevision_ = 0;
  std::unordered_map<std::type_index, std::vector<Component*>> byType_;
  // byType_'s lists by the address of the type's type_info, found without hashing its name (game
  // code asks every step); forgotten whenever byType_ gains a type.
  mutable std::unordered_map<const std::type_info*, const std::vector<Component*>*> typeLists_;
  std::vector<Object*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::uint64_t nextCreationIndex_ = 1;

  Scheduler scheduler_{time_};

  std::unordered_map<std::type_index, std::unique_ptr<System>> systems_;
  std::vector<System*> systemOrder_;

  std::optional<std::string> pendingScene_;
  std::string sceneName_;
};

}  // namespace eng
