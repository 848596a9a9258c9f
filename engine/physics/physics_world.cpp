#include "engine/physics/physics_world.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/area_effector.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/collider.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace eng {
namespace {

constexpr std::uint32_t kNone = PhysicsHandle::kNone;
constexpr float kMinExtent = 0.001f;       // smallest radius or half side a shape gets
constexpr float kShapeTolerance = 1e-5f;   // relative change below which a shape is left alone
constexpr float kMaxDriveDistance = 1.0f;  // farther script moves of a kinematic body jump
constexpr float kMaxDriveAngle = 0.25f * std::numbers::pi_v<float>;
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }
bool finite(float f) { return std::isfinite(f); }
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Equal, NaN included: a bad value that stays in a field is reported once.
bool same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool same(Vec2 a, Vec2 b) { return same(a.x, b.x) && same(a.y, b.y); }
bool near(float a, float b) {
  return std::fabs(a - b) <= kShapeTolerance * std::max({1.0f, std::fabs(a), std::fabs(b)});
}
bool near(Vec2 a, Vec2 b) { return near(a.x, b.x) && near(a.y, b.y); }
bool same(const Collider::Shape& a, const Collider::Shape& b) {
  return a.circle == b.circle && same(a.radius, b.radius) && same(a.size, b.size);
}
float wrapRadians(float a) { return wrapDegrees(a * kRadToDeg) * kDegToRad; }

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

// A field value checked before Box2D sees it: a bad one is reported (object, component, field,
// what was expected) and replaced.
template <class Ok>
float checked(const Component& c, const char* field, float value, Ok ok, const char* expected, float fallback,
              bool report) {
  if (finite(value) && ok(value)) return value;
  if (report)
    logError(c.object().path(), ", component ", c.type().name, ", field \"", field, "\": expected ", expected,
             ", got ", value, "; using ", fallback);
  return fallback;
}
bool positive(float v) { return v > 0; }
bool nonNegative(float v) { return v >= 0; }
bool anyFinite(float) { return true; }
bool unit(float v) { return v >= 0 && v <= 1; }

// The fields of a body as last read, to notice direct writes.
struct BodyFields {
  int type = 0;
  float mass = 0, linearDrag = 0, angularDrag = 0, gravityScale = 0;
  bool fixedRotation = false;
  int collision = 0;

  static BodyFields of(const Body& b) {
    return {b.bodyType,     b.mass,          b.linearDrag,        b.angularDrag,
            b.gravityScale, b.fixedRotation, b.collisionDetection};
  }
  bool operator==(const BodyFields& o) const {
    return type == o.type && same(mass, o.mass) && same(linearDrag, o.linearDrag) &&
           same(angularDrag, o.angularDrag) && same(gravityScale, o.gravityScale) &&
           fixedRotation == o.fixedRotation && collision == o.collision;
  }
};

// Everything a Box2D body definition takes from a Body, checked.
struct BodyValues {
  b2BodyType type = b2_dynamicBody;
  float mass = 1, linearDrag = 0, angularDrag = 0, gravityScale = 1;
  bool fixedRotation = false;
  bool continuous = false;
};

BodyValues checkBody(const Body& b, bool report) {
  BodyValues v;
  if (b.bodyType != static_cast<int>(BodyType::Dynamic) &&
      b.bodyType != static_cast<int>(BodyType::Kinematic) && report)
    logError(b.object().path(), ", component Body, field \"bodyType\": expected Dynamic or Kinematic, got ",
             b.bodyType, "; using Dynamic");
  v.type = b.type() == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
  v.mass = checked(b, "mass", b.mass, positive, "a number above 0", 1.0f, report);
  v.linearDrag = checked(b, "linearDrag", b.linearDrag, nonNegative, "a number of 0 or more", 0.0f, report);
  v.angularDrag =
      checked(b, "angularDrag", b.angularDrag, nonNegative, "a number of 0 or more", 0.0f, report);
  v.gravityScale = checked(b, "gravityScale", b.gravityScale, anyFinite, "a finite number", 1.0f, report);
  v.fixedRotation = b.fixedRotation;
  if (b.collisionDetection != static_cast<int>(CollisionDetection::Discrete) && !b.continuous() && report)
    logError(b.object().path(),
             ", component Body, field \"collisionDetection\": expected Discrete or Continuous, got ",
             b.collisionDetection, "; using Discrete");
  v.continuous = b.continuous();
  return v;
}

// A collider's shape as placed on the Box2D body that carries it.
struct ShapeKey {
  bool circle = true;
  Vec2 center{};
  float angle = 0;
  float radius = 0;
  Vec2 half{};
  bool near(const ShapeKey& o) const {
    return circle == o.circle && eng::near(center, o.center) && eng::near(angle, o.angle) &&
           eng::near(radius, o.radius) && eng::near(half, o.half);
  }
};

struct BodyRec {
  Body* owner = nullptr;
  Object* object = nullptr;  // the owner's object
  std::uint32_t generation = 0;
  b2Body* body = nullptr;
  BodyFields seen;
  BodyValues values;
  std::vector<std::uint32_t> attached;  // collider slots whose fixtures sit on this body
  std::uint64_t revision = 0;           // the object's transform revision after our last look
  b2Vec2 writtenPosition{0, 0};
  float writtenAngle = 0;
  bool massDirty = false;  // queued in massQueue
  bool driven = false;     // moved by a script this step: travelling by velocity
  b2Vec2 restoreVelocity{0, 0};
  float restoreAngularVelocity = 0;
  std::uint32_t pushStamp = 0;
};

// The first 64 bytes hold what every step reads; the rest is read when something changed.
struct ColliderRec {
  Collider* owner = nullptr;
  const Object* bodyObject = nullptr;  // the object of the body carrying the fixture
  std::uint64_t revision = 0;          // the object's transform revision at our last look
  std::uint64_t quietStep = 0;         // the step in which the body's pass found nothing to do
  // The fields as last read.
  Collider::Shape shape;
  Vec2 offset{};
  float friction = 0, bounciness = 0;
  bool trigger = false;
  bool fieldsRead = false;
  bool needsBuild = true;
  bool recheckBody = true;
  bool poseError = false;
  std::uint32_t generation = 0;
  b2Fixture* fixture = nullptr;
  b2Body* ownBody = nullptr;  // the static body of a collider with no body above it
  std::uint32_t bodySlot = kNone;
  // The object's ancestors (nearest first) when the body was last looked for; -1: not known.
  std::array<const Object*, 4> ancestors{};
  int ancestorCount = -1;
  ShapeKey key;
  Vec2 scale{};  // the world scale the shape was made for
};

// Whether the object's ancestors are still those recorded; records them otherwise. A collider whose
// ancestors stayed has the same body, unless a body joined above it (which marks it).
bool sameAncestors(ColliderRec& r, const Object& o) {
  int n = 0;
  bool unchanged = true;
  for (const Object* p = o.parent(); p; p = p->parent(), ++n) {
    if (n == static_cast<int>(r.ancestors.size())) {
      r.ancestorCount = -1;  // too deep to record: always look again
      return false;
    }
    unchanged = unchanged && r.ancestors[n] == p;
    r.ancestors[n] = p;
  }
  unchanged = unchanged && n == r.ancestorCount;
  r.ancestorCount = n;
  return unchanged;
}

// World scale without bringing the world matrix up to date for a root object.
Vec2 scaleOf(const Object& o) { return o.parent() ? o.lossyScale().xy() : o.localScale().xy(); }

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

template <class Rec>
void release(std::vector<Rec>& recs, std::vector<std::uint32_t>& freeSlots, std::uint32_t i) {
  const std::uint32_t next = recs[i].generation + 1;
  recs[i] = Rec{};
  recs[i].generation = next;
  freeSlots.push_back(i);
}

}  // namespace

struct PhysicsWorld::Impl : public b2ContactListener {
  struct Event {
    std::weak_ptr<Component> a, b;
    bool trigger;
  };

  explicit Impl(World& w) : world(w), b2(b2Vec2(0, 0)) {
    b2.SetAllowSleeping(false);
    b2.SetContactListener(this);
  }
  ~Impl() override { b2.SetContactListener(nullptr); }

  World& world;
  b2World b2;
  std::vector<BodyRec> bodies;
  std::vector<std::uint32_t> freeBodies;
  std::vector<ColliderRec> colliders;
  std::vector<std::uint32_t> freeColliders;
  std::vector<AreaEffector*> effectors;
  std::vector<std::uint32_t> massQueue;  // bodies whose mass is to be set again before the step
  // Overlap counts per pair of collider slots; an entry is reported on 0 -> 1.
  std::unordered_map<std::uint64_t, int> touching;
  // Pairs that a body type switch ended; they are not reported when they begin again next step.
  std::vector<std::uint64_t> limbo;
  bool switchingType = false;
  std::vector<Event> events;
  std::uint32_t pushStamp = 0;
  int bodyCount = 0, colliderCount = 0;
  int continuousBodies = 0;  // bodies in the simulation that ask for continuous collision
  float dt = Time::kFixedStep;
  std::uint64_t stepIndex = 1;

  // ------------------------------------------------------------ contact listener (inside Step)

  void BeginContact(b2Contact* contact) override {
    const std::uint32_t a = static_cast<std::uint32_t>(contact->GetFixtureA()->GetUserData().pointer - 1);
    const std::uint32_t b = static_cast<std::uint32_t>(contact->GetFixtureB()->GetUserData().pointer - 1);
    const std::uint64_t key = pairKey(a, b);
    if (++touching[key] != 1) return;
    if (auto it = std::find(limbo.begin(), limbo.end(), key); it != limbo.end()) {
      limbo.erase(it);
      return;
    }
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    events.push_back({colliders[a].owner->weak_from_this(), colliders[b].owner->weak_from_this(), trigger});
  }

  // Also called outside Step, when fixtures or bodies are destroyed or a body changes type.
  void EndContact(b2Contact* contact) override {
    const std::uint32_t a = static_cast<std::uint32_t>(contact->GetFixtureA()->GetUserData().pointer - 1);
    const std::uint32_t b = static_cast<std::uint32_t>(contact->GetFixtureB()->GetUserData().pointer - 1);
    const std::uint64_t key = pairKey(a, b);
    auto it = touching.find(key);
    if (it == touching.end()) return;
    if (--it->second > 0) return;
    touching.erase(it);
    if (switchingType) limbo.push_back(key);
  }

  // ------------------------------------------------------------ bodies

  BodyRec& rec(const Body& b) {
    assert(b.handle().valid() && bodies[b.handle().index()].generation == b.handle().generation());
    return bodies[b.handle().index()];
  }
  const BodyRec& rec(const Body& b) const {
    assert(b.handle().valid() && bodies[b.handle().index()].generation == b.handle().generation());
    return bodies[b.handle().index()];
  }

  void addBody(Body& b) {
    if (b.handle_.valid()) return;
    Object& o = b.object();
    for (Body* other : o.getBehaviours<Body>())
      if (other != &b && other->inSimulation()) {
        logError(o.path(),
                 ", component Body: the object already has a body in the simulation; this one stays out");
        return;
      }
    const Vec2 p = o.position().xy();
    const float angle = o.rotation() * kDegToRad;
    if (!finite(p) || !finite(angle)) {
      logError(o.path(),
               ", component Body: the object's position or rotation is not finite; the body stays out");
      return;
    }
    const std::uint32_t i = allocate(bodies, freeBodies);
    BodyRec& r = bodies[i];
    r.owner = &b;
    r.object = &o;
    r.seen = BodyFields::of(b);
    r.values = checkBody(b, true);
    b2BodyDef def;
    def.type = r.values.type;
    def.position = toB2(p);
    def.angle = angle;
    def.allowSleep = false;
    def.awake = true;
    def.fixedRotation = r.values.fixedRotation;
    def.bullet = r.values.continuous;
    def.linearDamping = r.values.linearDrag;
    def.angularDamping = r.values.angularDrag;
    def.gravityScale = r.values.gravityScale;
    if (finite(b.keptVelocity_)) def.linearVelocity = toB2(b.keptVelocity_);
    if (finite(b.keptAngularVelocity_)) def.angularVelocity = b.keptAngularVelocity_ * kDegToRad;
    def.userData.pointer = i + 1;
    r.body = b2.CreateBody(&def);
    if (r.values.continuous) ++continuousBodies;
    r.revision = o.transformRevision();
    r.writtenPosition = def.position;
    r.writtenAngle = angle;
    applyMass(r);
    b.handle_.set(i, r.generation);
    ++bodyCount;
    markSubtree(o);
  }

  void removeBody(Body& b) {
    if (!b.handle_.valid()) return;
    const std::uint32_t i = b.handle_.index();
    BodyRec& r = rec(b);
    b.keptVelocity_ = fromB2(r.body->GetLinearVelocity());
    b.keptAngularVelocity_ = r.body->GetAngularVelocity() * kRadToDeg;
    // The fixtures go with the body; their colliders find a new place at the next step.
    for (std::uint32_t c : r.attached) {
      colliders[c].fixture = nullptr;
      colliders[c].bodySlot = kNone;
      colliders[c].bodyObject = nullptr;
      colliders[c].needsBuild = true;
    }
    if (r.values.continuous) --continuousBodies;
    b2.DestroyBody(r.body);
    release(bodies, freeBodies, i);
    b.handle_.clear();
    --bodyCount;
  }

  // Colliders at or below `root` look again for the body they belong to.
  void markSubtree(Object& root) {
    for (const auto& comp : root.components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->handle_.valid())
        colliders[c->handle_.index()].recheckBody = true;
    for (Object* child : root.children()) markSubtree(*child);
  }

  void markMass(std::uint32_t slot) {
    if (bodies[slot].massDirty) return;
    bodies[slot].massDirty = true;
    massQueue.push_back(slot);
  }

  void applyMass(BodyRec& r) {
    r.massDirty = false;
    b2Body* body = r.body;
    if (body->GetType() != b2_dynamicBody) return;
    // Triggers carry no mass; the solid shapes share the body's mass by area.
    float area = 0, inertia = 0;
    b2Vec2 weighted(0, 0);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor()) continue;
      b2MassData md;
      f->GetShape()->ComputeMass(&md, 1.0f);
      area += md.mass;
      weighted += md.mass * md.center;
      inertia += md.I;
    }
    const float m = r.values.mass;
    b2MassData out;
    out.mass = m;
    if (area > 0) {
      out.center = (1.0f / area) * weighted;
      const float c2 = b2Dot(out.center, out.center);
      out.I = (inertia - area * c2) * (m / area) + m * c2;
    } else {
      out.center.SetZero();
      out.I = 0.125f * m;  // a disc of radius 0.5
    }
    body->SetMassData(&out);
  }

  void setType(BodyRec& r, b2BodyType type) {
    if (r.body->GetType() == type) return;
    switchingType = true;
    r.body->SetType(type);
    switchingType = false;
    // Without this the ended pairs begin again only two steps later.
    r.body->SetTransform(r.body->GetPosition(), r.body->GetAngle());
    r.body->SetAwake(true);
    applyMass(r);
  }

  void applyFields(BodyRec& r) {
    Body& b = *r.owner;
    r.seen = BodyFields::of(b);
    const bool wasContinuous = r.values.continuous;
    r.values = checkBody(b, true);
    continuousBodies += static_cast<int>(r.values.continuous) - static_cast<int>(wasContinuous);
    b2Body* body = r.body;
    body->SetBullet(r.values.continuous);
    setType(r, r.values.type);
    body->SetLinearDamping(r.values.linearDrag);
    body->SetAngularDamping(r.values.angularDrag);
    body->SetGravityScale(r.values.gravityScale);
    if (body->IsFixedRotation() != r.values.fixedRotation) body->SetFixedRotation(r.values.fixedRotation);
    markMass(static_cast<std::uint32_t>(&r - bodies.data()));
  }

  // The object was moved by a script (or with an ancestor): the body follows.
  void follow(BodyRec& r) {
    Object& o = *r.object;
    const b2Vec2 target = toB2(o.position().xy());
    const float angle = o.rotation() * kDegToRad;
    if (!finite(fromB2(target)) || !finite(angle)) {
      logError(o.path(), ": the position or rotation set is not finite; the body stays where it was");
      return;
    }
    if (target == r.writtenPosition && angle == r.writtenAngle) return;
    b2Body* body = r.body;
    if (body->GetType() == b2_kinematicBody) {
      const b2Vec2 d = target - body->GetPosition();
      const float da = wrapRadians(angle - body->GetAngle());
      if (d.Length() <= kMaxDriveDistance && std::fabs(da) <= kMaxDriveAngle) {
        // Travel there over the step, so that dynamic bodies in the way are pushed.
        r.driven = true;
        r.restoreVelocity = body->GetLinearVelocity();
        r.restoreAngularVelocity = body->GetAngularVelocity();
        body->SetLinearVelocity((1.0f / dt) * d);
        body->SetAngularVelocity(da / dt);
        return;
      }
    }
    body->SetTransform(target, angle);
    r.writtenPosition = target;
    r.writtenAngle = angle;
  }

  void syncBodies() {
    for (BodyRec& r : bodies) {
      if (!r.owner) continue;
      if (!(BodyFields::of(*r.owner) == r.seen)) applyFields(r);
      const Object& o = *r.object;
      const std::uint64_t revision = o.transformRevision();
      if (revision != r.revision) {
        follow(r);
        r.revision = revision;
      }
      // The colliders on the body's own object are checked here, while the object is at hand.
      for (std::uint32_t c : r.attached) {
        ColliderRec& cr = colliders[c];
        if (&cr.owner->object() == &o && !cr.needsBuild && !cr.recheckBody && cr.revision == revision &&
            !fieldsChanged(cr))
          cr.quietStep = stepIndex;
      }
    }
  }

  void writeBack() {
    for (BodyRec& r : bodies) {
      if (!r.owner) continue;
      Object& o = *r.object;
      b2Body* body = r.body;
      if (r.driven) {
        // The object already stands where the script put it.
        body->SetLinearVelocity(r.restoreVelocity);
        body->SetAngularVelocity(r.restoreAngularVelocity);
        r.driven = false;
        r.writtenPosition = body->GetPosition();
        r.writtenAngle = body->GetAngle();
        r.revision = o.transformRevision();
        continue;
      }
      const b2Vec2 p = body->GetPosition();
      const float a = body->GetAngle();
      if (p == r.writtenPosition && a == r.writtenAngle) continue;
      if (!o.parent()) {
        o.setLocalPosition({p.x, p.y, o.localPosition().z});
        if (a != r.writtenAngle) o.setLocalRotation(a * kRadToDeg);
      } else {
        o.setPosition({p.x, p.y, o.position().z});
        if (a != r.writtenAngle) o.setRotation(a * kRadToDeg);
      }
      r.writtenPosition = p;
      r.writtenAngle = a;
      r.revision = o.transformRevision();
      // Colliders on the same object saw the pose before; this move is no news to them.
      for (std::uint32_t c : r.attached)
        if (&colliders[c].owner->object() == &o) colliders[c].revision = r.revision;
    }
  }

  // ------------------------------------------------------------ colliders

  void addCollider(Collider& c) {
    if (c.handle_.valid()) return;
    const std::uint32_t i = allocate(colliders, freeColliders);
    colliders[i].owner = &c;
    c.handle_.set(i, colliders[i].generation);
    ++colliderCount;
  }

  void removeCollider(Collider& c) {
    if (!c.handle_.valid()) return;
    const std::uint32_t i = c.handle_.index();
    assert(colliders[i].generation == c.handle_.generation());
    destroyFixture(colliders[i]);
    release(colliders, freeColliders, i);
    c.handle_.clear();
    --colliderCount;
  }

  void destroyFixture(ColliderRec& r) {
    if (r.ownBody) {
      b2.DestroyBody(r.ownBody);
    } else if (r.fixture) {
      BodyRec& b = bodies[r.bodySlot];
      const std::uint32_t self = static_cast<std::uint32_t>(&r - colliders.data());
      b.attached.erase(std::find(b.attached.begin(), b.attached.end(), self));
      b.body->DestroyFixture(r.fixture);
      markMass(r.bodySlot);
    }
    r.ownBody = nullptr;
    r.fixture = nullptr;
    r.bodySlot = kNone;
    r.bodyObject = nullptr;
  }

  std::uint32_t bodySlotFor(const Collider& c) const {
    const Body* b = c.attachedBody();
    return b ? b->handle().index() : kNone;
  }

  // Reads the fields; reports bad values when they changed.
  void readFields(ColliderRec& r) {
    const Collider& c = *r.owner;
    r.shape = c.localShape();
    r.offset = c.offset;
    r.trigger = c.isTrigger;
    r.friction = c.friction;
    r.bounciness = c.bounciness;
    r.fieldsRead = true;
  }

  ShapeKey shapeKey(const ColliderRec& r, std::uint32_t slot, bool report) const {
    const Collider& c = *r.owner;
    const Object& o = c.object();
    const Vec2 scale = scaleOf(o);
    const Vec2 offset = finite(r.offset) ? r.offset : Vec2{};
    if (!finite(r.offset) && report)
      logError(o.path(), ", component ", c.type().name,
               ", field \"offset\": expected finite numbers; using [0, 0]");
    ShapeKey k;
    k.circle = r.shape.circle;
    const Object* bodyObject = slot == kNone ? nullptr : bodies[slot].object;
    if (!bodyObject || bodyObject == &o) {
      k.center = {offset.x * scale.x, offset.y * scale.y};
    } else {
      const Affine2 frame = Affine2::trs(bodyObject->position().xy(), bodyObject->rotation(), {1, 1});
      k.center = (frame.inverse() * o.worldMatrix()).apply(offset);
      k.angle = (o.rotation() - bodyObject->rotation()) * kDegToRad;
    }
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    if (k.circle) {
      const float radius = checked(c, "radius", r.shape.radius, positive, "a number above 0", 0.5f, report);
      k.radius = std::max(radius * std::max(sx, sy), kMinExtent);
    } else {
      const float w = checked(c, "size", r.shape.size.x, positive, "a width above 0", 1.0f, report);
      const float h = checked(c, "size", r.shape.size.y, positive, "a height above 0", 1.0f, report);
      k.half = {std::max(0.5f * w * sx, kMinExtent), std::max(0.5f * h * sy, kMinExtent)};
    }
    if (!finite(k.center) || !finite(k.angle)) k.center = {}, k.angle = 0;
    return k;
  }

  static void fillShape(const ShapeKey& k, b2CircleShape& circle, b2PolygonShape& poly) {
    if (k.circle) {
      circle.m_radius = k.radius;
      circle.m_p = toB2(k.center);
    } else {
      poly.SetAsBox(k.half.x, k.half.y, toB2(k.center), k.angle);
    }
  }

  void build(ColliderRec& r, std::uint32_t slot, const ShapeKey& key, bool report) {
    const Collider& c = *r.owner;
    const std::uint32_t self = static_cast<std::uint32_t>(&r - colliders.data());
    b2Body* target = nullptr;
    if (slot == kNone) {
      const Object& o = c.object();
      const Vec2 p = o.position().xy();
      const float angle = o.rotation() * kDegToRad;
      if (!finite(p) || !finite(angle)) {
        if (!r.poseError)
          logError(o.path(), ", component ", c.type().name,
                   ": the object's position or rotation is not finite; the collider stays out");
        r.poseError = true;
        return;
      }
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = toB2(p);
      def.angle = angle;
      r.ownBody = b2.CreateBody(&def);
      target = r.ownBody;
    } else {
      BodyRec& b = bodies[slot];
      b.attached.push_back(self);
      markMass(slot);
      target = b.body;
    }
    r.poseError = false;
    b2CircleShape circle;
    b2PolygonShape poly;
    fillShape(key, circle, poly);
    b2FixtureDef def;
    def.shape = key.circle ? static_cast<const b2Shape*>(&circle) : &poly;
    def.density = 0;  // masses are set per body
    def.friction = checked(c, "friction", r.friction, nonNegative, "a number of 0 or more", 0.4f, report);
    def.restitution = checked(c, "bounciness", r.bounciness, unit, "a number from 0 to 1", 0.0f, report);
    def.isSensor = r.trigger;
    def.userData.pointer = self + 1;
    r.fixture = target->CreateFixture(&def);
    r.bodySlot = slot;
    r.bodyObject = slot == kNone ? nullptr : bodies[slot].object;
    r.key = key;
    r.needsBuild = false;
  }

  // Changes the shape where it is: an overlap that goes on stays one overlap.
  void reshape(ColliderRec& r, const ShapeKey& key) {
    b2Shape* shape = r.fixture->GetShape();
    if (key.circle) {
      auto* circle = static_cast<b2CircleShape*>(shape);
      circle->m_radius = key.radius;
      circle->m_p = toB2(key.center);
    } else {
      static_cast<b2PolygonShape*>(shape)->SetAsBox(key.half.x, key.half.y, toB2(key.center), key.angle);
    }
    r.key = key;
    if (r.bodySlot != kNone) markMass(r.bodySlot);
  }

  static bool fieldsChanged(const ColliderRec& r) {
    const Collider& c = *r.owner;
    return !r.fieldsRead || c.isTrigger != r.trigger || !same(c.localShape(), r.shape) ||
           !same(c.offset, r.offset) || !same(c.friction, r.friction) || !same(c.bounciness, r.bounciness);
  }

  void syncColliders() {
    for (ColliderRec& r : colliders) {
      if (!r.owner || r.quietStep == stepIndex) continue;
      const Collider& c = *r.owner;
      const Object& o = c.object();
      const std::uint64_t revision = o.transformRevision();
      const bool moved = revision != r.revision;
      const bool fieldsChanged = Impl::fieldsChanged(r);
      if (!r.needsBuild && !r.recheckBody && !moved && !fieldsChanged) continue;
      r.revision = revision;
      if (fieldsChanged) {
        if (r.fieldsRead &&
            (c.isTrigger != r.trigger || !same(c.friction, r.friction) || !same(c.bounciness, r.bounciness)))
          r.needsBuild = true;
        readFields(r);
      }
      std::uint32_t slot = r.bodySlot;
      const bool onBodyObject = slot != kNone && r.bodyObject == &o;
      // On its body's own object, only the scale can change the shape.
      if (onBodyObject && !fieldsChanged && !r.needsBuild && !r.recheckBody && same(scaleOf(o), r.scale))
        continue;
      const bool ancestorsStayed = sameAncestors(r, o);
      if (r.needsBuild || r.recheckBody || (moved && !onBodyObject && !ancestorsStayed)) {
        slot = bodySlotFor(c);
        if (slot != r.bodySlot) r.needsBuild = true;
        r.recheckBody = false;
      }
      // A static shape sits at its own body's origin: only fields and scale change it.
      const Vec2 scale = scaleOf(o);
      const bool keyStands =
          r.ownBody && slot == kNone && !fieldsChanged && !r.needsBuild && same(scale, r.scale);
      const ShapeKey key = keyStands ? r.key : shapeKey(r, slot, fieldsChanged || r.needsBuild);
      r.scale = scale;
      if (r.needsBuild) {
        destroyFixture(r);
        build(r, slot, key, fieldsChanged);
        continue;
      }
      if (!r.fixture) continue;
      const bool reshaped = !keyStands && !key.near(r.key);
      if (reshaped) reshape(r, key);
      b2Body* body = r.fixture->GetBody();
      if (r.ownBody) {
        const b2Vec2 p = toB2(o.position().xy());
        const float angle = o.rotation() * kDegToRad;
        if (finite(fromB2(p)) && finite(angle) &&
            (reshaped || !(p == body->GetPosition()) || angle != body->GetAngle()))
          body->SetTransform(p, angle);
      } else if (reshaped) {
        // Refreshes the broad-phase so that new overlaps of the changed shape are found this step.
        body->SetTransform(body->GetPosition(), body->GetAngle());
      }
    }
  }

  // ------------------------------------------------------------ effectors

  void pushEffectors() {
    for (AreaEffector* e : effectors) {
      const float magnitude = e->forceMagnitude;
      if (!finite(magnitude) || !finite(e->forceAngle) || magnitude == 0) continue;
      const float angle = e->forceAngle + (e->useGlobalAngle ? 0.0f : e->object().rotation());
      const b2Vec2 force = toB2(Vec2::fromAngle(angle) * magnitude);
      ++pushStamp;
      for (const auto& comp : e->object().components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || !c->isTrigger || !c->handle_.valid()) continue;
        b2Fixture* fixture = colliders[c->handle_.index()].fixture;
        if (!fixture || !fixture->IsSensor()) continue;
        b2Body* own = fixture->GetBody();
        for (b2ContactEdge* edge = own->GetContactList(); edge; edge = edge->next) {
          b2Contact* contact = edge->contact;
          if (!contact->IsTouching()) continue;
          b2Fixture* other = contact->GetFixtureA() == fixture   ? contact->GetFixtureB()
                             : contact->GetFixtureB() == fixture ? contact->GetFixtureA()
                                                                 : nullptr;
          if (!other) continue;
          b2Body* target = other->GetBody();
          if (target == own || target->GetType() != b2_dynamicBody) continue;
          BodyRec& b = bodies[target->GetUserData().pointer - 1];
          if (b.pushStamp == pushStamp) continue;
          b.pushStamp = pushStamp;
          target->ApplyForceToCenter(force, true);
        }
      }
    }
  }

  // ------------------------------------------------------------ events

  void deliver(Collider& self, Collider& other, bool trigger) {
    if (self.destroyed() || other.destroyed() || !self.isActiveAndEnabled()) return;
    const std::shared_ptr<Object> own = self.object().shared_from_this();
    const Body* body = self.attachedBody();
    const std::shared_ptr<Object> bodyObject =
        body && &body->object() != own.get() ? body->object().shared_from_this() : nullptr;
    if (trigger)
      world.sendTriggerEnter(*own, other);
    else
      world.sendContact(*own, other);
    if (!bodyObject || self.destroyed() || other.destroyed()) return;
    if (trigger)
      world.sendTriggerEnter(*bodyObject, other);
    else
      world.sendContact(*bodyObject, other);
  }

  void dispatch() {
    if (events.empty()) return;
    std::vector<Event> batch;
    batch.swap(events);
    for (const Event& e : batch) {
      const std::shared_ptr<Component> a = e.a.lock(), b = e.b.lock();
      if (!a || !b) continue;
      auto& ca = static_cast<Collider&>(*a);
      auto& cb = static_cast<Collider&>(*b);
      deliver(ca, cb, e.trigger);
      deliver(cb, ca, e.trigger);
    }
  }

  void step(float stepSeconds) {
    dt = stepSeconds;
    ++stepIndex;
    syncBodies();
    syncColliders();
    for (std::uint32_t slot : massQueue)
      if (bodies[slot].owner && bodies[slot].massDirty) applyMass(bodies[slot]);
    massQueue.clear();
    pushEffectors();
    // Box2D sweeps every dynamic body against static and kinematic shapes when this is on, which
    // costs a crowded scene dearly: only while some body asks for it.
    b2.SetContinuousPhysics(continuousBodies > 0);
    b2.Step(dt, kVelocityIterations, kPositionIterations);
    limbo.clear();
    writeBack();
    dispatch();
  }
};

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world) : System(world), impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->b2.GetGravity()); }

void PhysicsWorld::setGravity(Vec2 g) {
  if (!finite(g)) {
    logError("physics: gravity (", g.x, ", ", g.y, ") is not finite; it stays as it was");
    return;
  }
  impl_->b2.SetGravity(toB2(g));
}

void PhysicsWorld::physicsStep(float dt) { impl_->step(dt); }

void PhysicsWorld::addBody(Body& body) { impl_->addBody(body); }
void PhysicsWorld::removeBody(Body& body) { impl_->removeBody(body); }
void PhysicsWorld::addCollider(Collider& collider) { impl_->addCollider(collider); }
void PhysicsWorld::removeCollider(Collider& collider) { impl_->removeCollider(collider); }

void PhysicsWorld::addEffector(AreaEffector& effector) {
  auto& list = impl_->effectors;
  if (std::find(list.begin(), list.end(), &effector) == list.end()) list.push_back(&effector);
}

void PhysicsWorld::removeEffector(AreaEffector& effector) {
  auto& list = impl_->effectors;
  list.erase(std::remove(list.begin(), list.end(), &effector), list.end());
}

Vec2 PhysicsWorld::velocity(const Body& body) const {
  return fromB2(impl_->rec(body).body->GetLinearVelocity());
}

void PhysicsWorld::setVelocity(Body& body, Vec2 v) { impl_->rec(body).body->SetLinearVelocity(toB2(v)); }

float PhysicsWorld::angularVelocity(const Body& body) const {
  return impl_->rec(body).body->GetAngularVelocity() * kRadToDeg;
}

void PhysicsWorld::setAngularVelocity(Body& body, float degreesPerSecond) {
  impl_->rec(body).body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void PhysicsWorld::addForce(Body& body, Vec2 force) {
  impl_->rec(body).body->ApplyForceToCenter(toB2(force), true);
}

void PhysicsWorld::applyBodyType(Body& body) {
  BodyRec& r = impl_->rec(body);
  r.seen.type = body.bodyType;
  r.values.type = body.type() == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
  impl_->setType(r, r.values.type);
}

bool PhysicsWorld::shapeBounds(const Collider& collider, Vec2& lower, Vec2& upper) const {
  const PhysicsHandle& h = collider.handle();
  if (!h.valid() || impl_->colliders[h.index()].generation != h.generation()) return false;
  const b2Fixture* fixture = impl_->colliders[h.index()].fixture;
  if (!fixture) return false;
  const b2Transform& xf = fixture->GetBody()->GetTransform();
  b2Vec2 lo(INFINITY, INFINITY), hi(-INFINITY, -INFINITY);
  if (fixture->GetType() == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
    const b2Vec2 c = b2Mul(xf, circle->m_p);
    const b2Vec2 r(circle->m_radius, circle->m_radius);
    lo = c - r;
    hi = c + r;
  } else {
    // The polygon's own corners, without the skin Box2D adds around it.
    const auto* poly = static_cast<const b2PolygonShape*>(fixture->GetShape());
    for (int32 i = 0; i < poly->m_count; ++i) {
      const b2Vec2 v = b2Mul(xf, poly->m_vertices[i]);
      lo = b2Min(lo, v);
      hi = b2Max(hi, v);
    }
  }
  lower = fromB2(lo);
  upper = fromB2(hi);
  return true;
}

int PhysicsWorld::bodyCount() const { return impl_->bodyCount; }
int PhysicsWorld::colliderCount() const { return impl_->colliderCount; }

}  // namespace eng
