#pragma once
// The inside of PhysicsWorld, shared by its sources, one per concern:
//   physics_world.cpp            the step's order and the public calls
//   physics_world_bodies.cpp     bodies: joining and leaving, settings, following scripts, poses back
//   physics_world_fixtures.cpp   colliders: the body that carries each, building and reshaping fixtures
//   physics_world_contacts.cpp   Box2D's contact listener, the step's events and their dispatch
//   physics_world_effectors.cpp  area effectors
//
// Nothing is polled for changes of settings: the components' field hooks queue what changed, and a
// body's object tells it when a script moves it (TransformListener). A collider that is not on its
// body's own object (a static one, one on a child) hears of its object's moves the same way (one
// on a child whose chain up to its body stayed is carried by the body as it is); only a second such
// collider on one object is looked at every step. A step walks every body once to write its pose
// back; the rest is done only for what is queued.

#include "detail/slot_queue.hpp"

#include "engine/core/object.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_handle.hpp"
#include "engine/physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class AreaEffector;
class Body;
class Object;
class World;

namespace physics_detail {

constexpr std::uint32_t kNone = PhysicsHandle::kNone;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }

// A free slot of `recs` (one left by a removal, or a new one at the end).
template <class Rec>
std::uint32_t allocate(std::vector<Rec>& recs, std::vector<std::uint32_t>& freeSlots) {
  if (!freeSlots.empty()) {
    const std::uint32_t i = freeSlots.back();
    freeSlots.pop_back();
    return i;
  }
  recs.emplace_back();
  return static_cast<std::uint32_t>(recs.size() - 1);
}
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

// Everything a Box2D body takes from a Body's settings, checked.
struct BodyValues {
  b2BodyType type = b2_dynamicBody;
  float mass = 1, linearDrag = 0, angularDrag = 0, gravityScale = 1;
  bool fixedRotation = false;
  bool continuous = false;
};

// What a step reads or writes for every body, packed side by side.
struct BodyHot {
  b2Body* body = nullptr;  // null in a free slot
  Object* object = nullptr;
  b2Vec2 writtenPosition{0, 0};
  float writtenAngle = 0;
  bool moved = false;         // the object's transform was set since our last look (in Impl::moved)
  bool scaled = false;        // ... and maybe its world scale
  bool driven = false;        // moved by a script this step: travelling by velocity
  bool ownColliders = false;  // some attached collider sits on the body's own object
};

// The rest of a body's record, read when something changed.
struct BodyCold {
  Body* owner = nullptr;
  std::uint32_t generation = 0;
  BodyValues values;
  std::vector<std::uint32_t> attached;  // collider slots whose fixtures sit on this body
  bool massQueued = false;
  bool settingsQueued = false;
  b2Vec2 restoreVelocity{0, 0};
  float restoreAngularVelocity = 0;
  std::uint32_t pushStamp = 0;
};

// A collider's shape as placed on the Box2D body that carries it.
struct ShapeKey {
  bool circle = true;
  Vec2 center{};
  float angle = 0;
  float radius = 0;
  Vec2 half{};
  bool near(const ShapeKey& o) const;
};

struct ColliderRec {
  Collider* owner = nullptr;
  const Object* object = nullptr;      // the owner's object
  const Object* bodyObject = nullptr;  // the object of the body carrying the fixture
  std::uint64_t revision = 0;          // the object's transform revision at our last look
  std::uint32_t generation = 0;
  b2Fixture* fixture = nullptr;
  b2Body* ownBody = nullptr;  // the static body of a collider with no body above it
  std::uint32_t bodySlot = kNone;
  std::uint32_t watchIndex = kNone;  // place in Impl::watched
  bool listening = false;            // its object's moves are heard (Impl::colliderWatch)
  // The fields as last read.
  Collider::Shape shape;
  Vec2 offset{};
  float friction = 0, bounciness = 0;
  bool trigger = false;
  bool fieldsRead = false;
  bool fieldsChanged = true;  // written since the last read
  bool needsBuild = true;
  bool recheckBody = true;
  bool queued = false;
  bool poseError = false;
  // The object's ancestors (nearest first) when the body was last looked for; -1: not known.
  std::array<const Object*, 4> ancestors{};
  int ancestorCount = -1;
  ShapeKey key;     // the shape on its object (for a static collider, at its object's origin)
  ShapeKey placed;  // a static collider's shape as set on its own body, which may stand elsewhere
  Vec2 scale{};     // the world scale the shape was made for
  // A collider on a child of its body's object: the objects from its own up to (not including) the
  // body's, with their local transform revisions, and its scale revision, when its shape was placed.
  // While they stay, the body's moves carry the fixture as it is.
  std::array<const Object*, 4> chain{};
  std::array<std::uint64_t, 4> chainRevisions{};
  int chainLength = 0;  // 0: not carried that way, or deeper than the arrays (always looked at)
  std::uint64_t scaleRevision = 0;
  // A static collider's own body: the broad-phase's fat box of its fixture, as Box2D keeps it.
  b2AABB fatBox{};
  b2AABB box{};  // ... and the box of its shape when it was last placed
};

}  // namespace physics_detail

struct PhysicsWorld::Impl : public b2ContactListener, public b2ContactFilter, public TransformListener {
  using BodyHot = physics_detail::BodyHot;
  using BodyCold = physics_detail::BodyCold;
  using ColliderRec = physics_detail::ColliderRec;
  using ShapeKey = physics_detail::ShapeKey;

  struct Event {
    std::weak_ptr<Component> a, b;
    bool trigger;
  };

  explicit Impl(World& w);
  ~Impl() override;

  World& world;
  b2World b2;
  // Bodies: slot i is bodies[i] and bodyInfo[i].
  std::vector<BodyHot> bodies;
  std::vector<BodyCold> bodyInfo;
  std::vector<std::uint32_t> freeBodies;
  std::vector<std::uint32_t> changedBodies;       // settings written since the last step
  std::vector<std::uint32_t> massQueue;           // bodies whose mass is to be set again before the step
  physics_detail::SlotQueue moved;                // bodies whose objects were moved (BodyHot::moved)
  std::uint32_t writing = physics_detail::kNone;  // the body whose pose is being written to its object
  std::vector<ColliderRec> colliders;
  std::vector<std::uint32_t> freeColliders;
  physics_detail::SlotQueue changedColliders;  // to be looked at before the next step
  // Colliders whose own object's moves matter (those not on their body's own object). Each hears of
  // them through its object's transform listener when the object has none yet; the others (a
  // second collider on one object) are looked at every step.
  struct ColliderWatch final : TransformListener {
    explicit ColliderWatch(Impl& impl) : impl(impl) {}
    void transformChanged(std::uint32_t slot, bool scaled) override;
    Impl& impl;
  };
  ColliderWatch colliderWatch{*this};
  // Moved since the last step, as their objects said: a bit per slot, so that hearing a move does
  // not reach for the collider's record (a growing plate's children are heard every step).
  physics_detail::SlotQueue heardColliders;
  std::vector<std::uint32_t> watched;  // looked at every step
  std::vector<AreaEffector*> effectors;
  std::unordered_map<const Object*, int> effectorObjects;  // how many effectors each object holds
  // Per effector, the colliders of its object that are in the simulation; made again when a collider
  // of such an object joins or leaves, or an effector does.
  std::vector<std::vector<Collider*>> effectorColliders;
  bool effectorCollidersStale = true;
  void effectorObjectChanged(const Object& o) {
    if (!effectorObjects.empty() && effectorObjects.count(&o)) effectorCollidersStale = true;
  }
  // Per collider slot, the event hooks its objects hear (kHearingKnown set once looked up); forgotten
  // for the colliders queued for the step and for all when an object's hooks grew.
  std::vector<std::uint8_t> hearing;
  std::uint64_t hearingRevision = 0;  // World::eventHooksRevision() when `hearing` was last checked
  // Overlap counts per pair of collider slots whose events someone hears; an entry is reported on 0 -> 1.
  std::unordered_map<std::uint64_t, int> touching;
  // Pairs that a body type switch ended; they are not reported when they begin again next step.
  std::vector<std::uint64_t> limbo;
  bool switchingType = false;
  std::vector<Event> events;
  std::uint32_t pushStamp = 0;
  int bodyCount = 0, colliderCount = 0;
  int continuousBodies = 0;  // bodies in the simulation that ask for continuous collision
  float dt = 0;
  double simulationSeconds = 0;  // inside b2World::Step, by Box2D's own profile

  void step(float stepSeconds);

  // Bodies (physics_world_bodies.cpp).
  BodyHot& hot(const Body& b);
  const BodyHot& hot(const Body& b) const;
  void addBody(Body& b);
  void removeBody(Body& b);
  void bodyChanged(const Body& b);
  void applySettings(std::uint32_t slot);
  void setType(std::uint32_t slot, b2BodyType type);
  void markMass(std::uint32_t slot);
  void applyMass(std::uint32_t slot);
  void transformChanged(std::uint32_t slot, bool scaled) override;
  void follow(std::uint32_t slot);
  void syncBodies();
  void writeBack();

  // Colliders (physics_world_fixtures.cpp).
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(const Collider& c);
  void queueCollider(std::uint32_t slot);
  void markSubtree(Object& root);
  void setWatched(std::uint32_t slot, bool watch);
  void destroyFixture(ColliderRec& r);
  std::uint32_t bodySlotFor(const Collider& c) const;
  ShapeKey shapeKey(const ColliderRec& r, std::uint32_t slot, bool report) const;
  void build(ColliderRec& r, std::uint32_t slot, const ShapeKey& key, bool report);
  void reshape(ColliderRec& r, const ShapeKey& key);
  void placeStatic(ColliderRec& r, const ShapeKey& key, b2Vec2 p, float angle);
  void noteChain(ColliderRec& r) const;
  static bool carriedAsItIs(const ColliderRec& r);
  void syncCollider(std::uint32_t slot);
  void syncColliders();

  // Events (physics_world_contacts.cpp).
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void refilter(std::uint32_t colliderSlot);
  void refilterObject(const Object& o);
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void forgetHearing();
  std::uint8_t hearingOf(std::uint32_t slot);
  void dispatch();

  // Effectors (physics_world_effectors.cpp).
  void pushEffectors();
};

}  // namespace eng
