// Bodies: joining and leaving the simulation, their settings, following the transforms scripts set,
// and writing the simulated poses back to their objects.

#include "detail/physics_world_impl.hpp"

#include "engine/base/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/field_rules.hpp"

#include <algorithm>
#include <numbers>

namespace eng {

using namespace physics_detail;

namespace {

constexpr float kMaxDriveDistance = 1.0f;  // farther script moves of a kinematic body jump
constexpr float kMaxDriveAngle = 0.25f * std::numbers::pi_v<float>;

float wrapRadians(float a) { return wrapDegrees(a * kRadToDeg) * kDegToRad; }

void report(const Body& b, const char* field, const char* expected, const auto& got, const auto& using_) {
  logError(b.object().path(), ", component Body, field \"", field, "\": expected ", expected, ", got ", got,
           "; using ", using_);
}

float checked(const Body& b, const field_rules::Number& rule, float value) {
  if (field_rules::keeps(rule, value)) return value;
  report(b, rule.field, rule.expected, value, rule.fallback);
  return rule.fallback;
}

template <class E>
E checked(const Body& b, const field_rules::Choice& rule, E value, const char* fallbackName) {
  if (field_rules::keeps(rule, static_cast<int>(value))) return value;
  report(b, rule.field, rule.expected, static_cast<int>(value), fallbackName);
  return E{};
}

// The settings as the simulation takes them; a value that breaks its rule is reported and replaced.
BodyValues checkBody(const Body& b) {
  namespace rules = field_rules;
  const BodySettings& s = b.settings();
  BodyValues v;
  v.type = checked(b, rules::kBodyType, s.bodyType, "Dynamic") == BodyType::Kinematic ? b2_kinematicBody
                                                                                      : b2_dynamicBody;
  v.mass = checked(b, rules::kMass, s.mass);
  v.linearDrag = checked(b, rules::kLinearDrag, s.linearDrag);
  v.angularDrag = checked(b, rules::kAngularDrag, s.angularDrag);
  v.gravityScale = checked(b, rules::kGravityScale, s.gravityScale);
  v.fixedRotation = s.fixedRotation;
  v.continuous = checked(b, rules::kCollisionDetection, s.collisionDetection, "Discrete") ==
                 CollisionDetection::Continuous;
  return v;
}

// Off the hot path of following the scripts' moves.
[[gnu::cold, gnu::noinline]] void reportNotFinitePose(const Object& o) {
  logError(o.path(), ": the position or rotation set is not finite; the body stays where it was");
}

}  // namespace

PhysicsWorld::Impl::BodyHot& PhysicsWorld::Impl::hot(const Body& b) {
  ENGINE_ASSERT(b.handle().valid() && bodyInfo[b.handle().index()].generation == b.handle().generation(),
                "a body's handle is of its slot");
  return bodies[b.handle().index()];
}

const PhysicsWorld::Impl::BodyHot& PhysicsWorld::Impl::hot(const Body& b) const {
  ENGINE_ASSERT(b.handle().valid() && bodyInfo[b.handle().index()].generation == b.handle().generation(),
                "a body's handle is of its slot");
  return bodies[b.handle().index()];
}

void PhysicsWorld::Impl::addBody(Body& b) {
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
  if (bodyInfo.size() < bodies.size()) bodyInfo.resize(bodies.size());
  BodyHot& h = bodies[i];
  BodyCold& c = bodyInfo[i];
  c.owner = &b;
  c.values = checkBody(b);
  b2BodyDef def;
  def.type = c.values.type;
  def.position = toB2(p);
  def.angle = angle;
  def.allowSleep = false;
  def.awake = true;
  def.fixedRotation = c.values.fixedRotation;
  def.bullet = c.values.continuous;
  def.linearDamping = c.values.linearDrag;
  def.angularDamping = c.values.angularDrag;
  def.gravityScale = c.values.gravityScale;
  if (finite(b.keptVelocity_)) def.linearVelocity = toB2(b.keptVelocity_);
  if (finite(b.keptAngularVelocity_)) def.angularVelocity = b.keptAngularVelocity_ * kDegToRad;
  def.userData.pointer = i + 1;
  h.body = b2.CreateBody(&def);
  h.object = &o;
  o.setTransformListener(this, i);
  h.writtenPosition = def.position;
  h.writtenAngle = angle;
  if (c.values.continuous) ++continuousBodies;
  applyMass(i);
  b.handle_.set(i, c.generation);
  b.simulated_ = h.body;
  ++bodyCount;
  markSubtree(o);
}

void PhysicsWorld::Impl::removeBody(Body& b) {
  if (!b.handle_.valid()) return;
  const std::uint32_t i = b.handle_.index();
  BodyHot& h = hot(b);
  BodyCold& c = bodyInfo[i];
  b.keptVelocity_ = fromB2(h.body->GetLinearVelocity());
  b.keptAngularVelocity_ = h.body->GetAngularVelocity() * kRadToDeg;
  // The fixtures go with the body; their colliders find a new place at the next step.
  for (std::uint32_t s : c.attached) {
    ColliderRec& r = colliders[s];
    r.fixture = nullptr;
    r.bodySlot = kNone;
    r.bodyObject = nullptr;
    r.needsBuild = true;
    queueCollider(s);
  }
  if (c.values.continuous) --continuousBodies;
  h.object->setTransformListener(nullptr, 0);
  b.simulated_ = nullptr;
  b2.DestroyBody(h.body);
  const std::uint32_t next = c.generation + 1;
  h = BodyHot{};
  c = BodyCold{};
  c.generation = next;
  freeBodies.push_back(i);
  b.handle_.clear();
  --bodyCount;
}

void PhysicsWorld::Impl::bodyChanged(const Body& b) {
  hot(b);  // checks the handle
  BodyCold& c = bodyInfo[b.handle().index()];
  if (c.settingsQueued) return;
  c.settingsQueued = true;
  changedBodies.push_back(b.handle().index());
}

void PhysicsWorld::Impl::markMass(std::uint32_t slot) {
  if (bodyInfo[slot].massQueued) return;
  bodyInfo[slot].massQueued = true;
  massQueue.push_back(slot);
}

void PhysicsWorld::Impl::applyMass(std::uint32_t slot) {
  BodyCold& c = bodyInfo[slot];
  c.massQueued = false;
  b2Body* body = bodies[slot].body;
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
  const float m = c.values.mass;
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

void PhysicsWorld::Impl::setType(std::uint32_t slot, b2BodyType type) {
  b2Body* body = bodies[slot].body;
  if (body->GetType() == type) return;
  switchingType = true;
  body->SetType(type);
  switchingType = false;
  // Without this the ended pairs begin again only two steps later.
  body->SetTransform(body->GetPosition(), body->GetAngle());
  body->SetAwake(true);
  applyMass(slot);
}

void PhysicsWorld::Impl::applySettings(std::uint32_t slot) {
  BodyCold& c = bodyInfo[slot];
  c.settingsQueued = false;
  const bool wasContinuous = c.values.continuous;
  c.values = checkBody(*c.owner);
  continuousBodies += static_cast<int>(c.values.continuous) - static_cast<int>(wasContinuous);
  b2Body* body = bodies[slot].body;
  body->SetBullet(c.values.continuous);
  setType(slot, c.values.type);
  body->SetLinearDamping(c.values.linearDrag);
  body->SetAngularDamping(c.values.angularDrag);
  body->SetGravityScale(c.values.gravityScale);
  if (body->IsFixedRotation() != c.values.fixedRotation) body->SetFixedRotation(c.values.fixedRotation);
  markMass(slot);
}

// The object was moved by a script (or with an ancestor): the body follows.
void PhysicsWorld::Impl::follow(std::uint32_t slot) {
  BodyHot& h = bodies[slot];
  Object& o = *h.object;
  const b2Vec2 target = toB2(o.position().xy());
  const float angle = o.rotation() * kDegToRad;
  if (!finite(fromB2(target)) || !finite(angle)) {
    reportNotFinitePose(o);
    return;
  }
  if (target == h.writtenPosition && angle == h.writtenAngle) return;
  b2Body* body = h.body;
  if (body->GetType() == b2_kinematicBody) {
    const b2Vec2 d = target - body->GetPosition();
    const float current = body->GetAngle();
    const float da = angle == current ? 0.0f : wrapRadians(angle - current);
    if (d.Length() <= kMaxDriveDistance && std::fabs(da) <= kMaxDriveAngle) {
      // Travel there over the step, so that dynamic bodies in the way are pushed.
      BodyCold& c = bodyInfo[slot];
      h.driven = true;
      c.restoreVelocity = body->GetLinearVelocity();
      c.restoreAngularVelocity = body->GetAngularVelocity();
      body->SetLinearVelocity((1.0f / dt) * d);
      body->SetAngularVelocity(da / dt);
      return;
    }
  }
  body->SetTransform(target, angle);
  h.writtenPosition = target;
  h.writtenAngle = angle;
}

void PhysicsWorld::Impl::transformChanged(std::uint32_t slot, bool scaled) {
  if (slot == writing) return;
  BodyHot& h = bodies[slot];
  h.scaled = h.scaled || scaled;
  if (h.moved) return;
  h.moved = true;
  moved.push(slot);
}

void PhysicsWorld::Impl::syncBodies() {
  for (std::uint32_t slot : changedBodies)
    if (bodies[slot].body && bodyInfo[slot].settingsQueued) applySettings(slot);
  changedBodies.clear();
  // In slot order, as Box2D is to see the moves: the same scene gives the same world.
  moved.drain([&](std::uint32_t slot) {
    BodyHot& h = bodies[slot];
    if (!h.body || !h.moved) return;  // left the simulation, or written back since
    h.moved = false;
    follow(slot);
    // The colliders on the body's own object change only with its scale: look at them then.
    const bool scaled = h.scaled;
    h.scaled = false;
    if (scaled && h.ownColliders)
      for (std::uint32_t c : bodyInfo[slot].attached)
        if (colliders[c].object == h.object) queueCollider(c);
  });
}

void PhysicsWorld::Impl::writeBack() {
  // The Box2D bodies and the objects lie wherever they were allocated: ask for those of a few
  // slots ahead while this one is written, so that a crowded scene does not wait on each in turn.
  constexpr std::uint32_t kAhead = 8;
  const auto count = static_cast<std::uint32_t>(bodies.size());
  for (std::uint32_t slot = 0; slot < count; ++slot) {
    if (slot + kAhead < count)
      if (const BodyHot& next = bodies[slot + kAhead]; next.body) {
        __builtin_prefetch(next.body);
        __builtin_prefetch(next.object);
      }
    BodyHot& h = bodies[slot];
    if (!h.body) continue;
    Object& o = *h.object;
    b2Body* body = h.body;
    if (h.driven) {
      // The object already stands where the script put it.
      const BodyCold& c = bodyInfo[slot];
      body->SetLinearVelocity(c.restoreVelocity);
      body->SetAngularVelocity(c.restoreAngularVelocity);
      h.driven = false;
      h.writtenPosition = body->GetPosition();
      h.writtenAngle = body->GetAngle();
      h.moved = h.scaled = false;
      continue;
    }
    const b2Vec2 p = body->GetPosition();
    const float a = body->GetAngle();
    if (p == h.writtenPosition && a == h.writtenAngle) continue;
    writing = slot;
    if (!o.parent()) {
      // One change of the transform for what changed.
      const bool turned = a != h.writtenAngle;
      if (p == h.writtenPosition)
        o.setLocalRotation(a * kRadToDeg);
      else if (turned)
        o.setLocalPose({p.x, p.y, o.localPosition().z}, a * kRadToDeg);
      else
        o.setLocalPosition({p.x, p.y, o.localPosition().z});
    } else {
      o.setPosition({p.x, p.y, o.position().z});
      if (a != h.writtenAngle) o.setRotation(a * kRadToDeg);
    }
    writing = kNone;
    h.writtenPosition = p;
    h.writtenAngle = a;
    h.moved = h.scaled = false;
  }
}

}  // namespace eng
