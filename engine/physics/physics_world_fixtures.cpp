// Colliders: which body carries each, and their Box2D fixtures, built, reshaped in place or moved
// as their fields, scale and transforms change.

#include "detail/physics_world_impl.hpp"

#include "engine/base/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/field_rules.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

using namespace physics_detail;

namespace {

// Keeps the Box2D fixture of each collider in step with its fields, scale and place in the object
// tree. Changes only set flags and queue a slot; syncColliders later adds the watched colliders
// whose object moved, sorts the queue and hands each slot to syncCollider. That compares the
// object with what the record last saw, computes a ShapeKey and then builds a new fixture,
// reshapes the present one or leaves it alone. A collider with a body hangs its fixture on that
// body, and one without gets a static body of its own, marked by a bodySlot of kNone.
constexpr float kMinExtent = 0.001f;      // smallest radius or half side a shape gets
constexpr float kShapeTolerance = 1e-5f;  // relative change below which a shape is left alone

// Equal, NaN included: a bad value that stays in a field is reported once.
bool same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool same(Vec2 a, Vec2 b) { return same(a.x, b.x) && same(a.y, b.y); }
bool nearly(float a, float b) {
  return std::fabs(a - b) <= kShapeTolerance * std::max({1.0f, std::fabs(a), std::fabs(b)});
}
bool nearly(Vec2 a, Vec2 b) { return nearly(a.x, b.x) && nearly(a.y, b.y); }

void report(const Collider& c, const char* field, const char* expected, const auto& got, const auto& using_) {
  logError(c.object().path(), ", component ", c.type().name, ", field \"", field, "\": expected ", expected,
           ", got ", got, "; using ", using_);
}

// The fallback is returned whether or not it is reported; reportBad only decides about the
// message.
float checked(const Collider& c, const field_rules::Number& rule, float value, bool reportBad) {
  if (field_rules::keeps(rule, value)) return value;
  if (reportBad) report(c, rule.field, rule.expected, value, rule.fallback);
  return rule.fallback;
}

struct Pair {
  Vec2 v;
};
std::ostream& operator<<(std::ostream& out, Pair p) { return out << "[" << p.v.x << ", " << p.v.y << "]"; }

// Replaces only the side that is unusable: when the rule refuses [-2, 3], the result is [1, 3].
Vec2 checkedSize(const Collider& c, Vec2 size, bool reportBad) {
  if (field_rules::keeps(field_rules::kSize, size)) return size;
  const auto side = [](float s) { return std::isfinite(s) && s > 0 ? s : 1.0f; };
  const Vec2 fixed{side(size.x), side(size.y)};
  if (reportBad) report(c, field_rules::kSize.field, field_rules::kSize.expected, Pair{size}, Pair{fixed});
  return fixed;
}

// Whether the object's ancestors are still those recorded; records them otherwise. A collider whose
// ancestors stayed has the same body, unless a body joined above it (which marks it).
bool sameAncestors(ColliderRec& r, const Object& o) {
  // The walk goes on after a mismatch, because the whole new chain must be recorded for the next
  // comparison.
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
  // The count catches a chain that got shorter: with A, B, C recorded and A, B found, all compared
  // entries match, but 2 is not 3. It also makes the -1 of a chain too deep to record fail here.
  unchanged = unchanged && n == r.ancestorCount;
  r.ancestorCount = n;
  return unchanged;
}

// World scale without bringing the world matrix up to date for a root object.
Vec2 scaleOf(const Object& o) { return o.parent() ? o.lossyScale().xy() : o.localScale().xy(); }

// The box of a fixture's shape where its body stands (what b2Fixture::Synchronize gives the tree
// for a body set to a transform).
b2AABB shapeBox(const b2Fixture& f) {
  b2AABB box;
  f.GetShape()->ComputeAABB(&box, f.GetBody()->GetTransform(), 0);
  return box;
}

[[maybe_unused]] bool sameBox(const b2AABB& a, const b2AABB& b) {
  return a.lowerBound == b.lowerBound && a.upperBound == b.upperBound;
}

// shapeBox of a fixture whose shape was just set from `k`, worked out from `k` where the body stands
// square to the world and a box stands square to the body (most static shapes): the same sums, in
// the same order, as b2CircleShape::ComputeAABB and b2PolygonShape::ComputeAABB make then.
b2AABB placedBox(const b2Fixture& f, const ShapeKey& k) {
  const b2Transform& xf = f.GetBody()->GetTransform();
  if (xf.q.s != 0 || xf.q.c != 1 || (!k.circle && k.angle != 0)) return shapeBox(f);
  const float r = f.GetShape()->m_radius;
  b2AABB box;
  if (k.circle) {
    const b2Vec2 p(xf.p.x + k.center.x, xf.p.y + k.center.y);
    box.lowerBound.Set(p.x - r, p.y - r);
    box.upperBound.Set(p.x + r, p.y + r);
  } else {
    box.lowerBound.Set(((k.center.x - k.half.x) + xf.p.x) - r, ((k.center.y - k.half.y) + xf.p.y) - r);
    box.upperBound.Set(((k.center.x + k.half.x) + xf.p.x) + r, ((k.center.y + k.half.y) + xf.p.y) + r);
  }
  // The tree's boxes decide which pairs Box2D finds, and in what order: the two agree to the bit.
  ENGINE_ASSERT(sameBox(box, shapeBox(f)), "a placed shape's box is the box Box2D makes of it");
  return box;
}

// The fat box the broad-phase tree gives a proxy it inserts with `box` (b2DynamicTree::CreateProxy).
b2AABB fattened(const b2AABB& box) {
  const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
  b2AABB fat;
  fat.lowerBound = box.lowerBound - r;
  fat.upperBound = box.upperBound + r;
  return fat;
}

// Whether the tree keeps the fat box `fat` of a proxy that moves by nothing to `box`
// (b2DynamicTree::MoveProxy): while it holds the box and is not too large around it.
bool keepsFatBox(const b2AABB& fat, const b2AABB& box) {
  if (!fat.Contains(box)) return false;
  const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
  const b2AABB least = fattened(box);
  b2AABB huge;
  huge.lowerBound = least.lowerBound - 4.0f * r;
  huge.upperBound = least.upperBound + 4.0f * r;
  return huge.Contains(fat);
}

// `box` grown on each side by b2_aabbMultiplier times the way that side went since `last`, by at
// most three margins (the tree drops a fat box more than four margins too large).
b2AABB reachingAhead(const b2AABB& box, const b2AABB& last) {
  const float most = 3 * b2_aabbExtension;
  const auto ahead = [most](float change) { return std::min(b2_aabbMultiplier * std::fabs(change), most); };
  b2AABB out = box;
  const b2Vec2 lower = box.lowerBound - last.lowerBound, upper = box.upperBound - last.upperBound;
  if (lower.x < 0) out.lowerBound.x -= ahead(lower.x);
  if (lower.y < 0) out.lowerBound.y -= ahead(lower.y);
  if (upper.x > 0) out.upperBound.x += ahead(upper.x);
  if (upper.y > 0) out.upperBound.y += ahead(upper.y);
  return out;
}

}  // namespace

bool ShapeKey::near(const ShapeKey& o) const {
  return circle == o.circle && nearly(center, o.center) && nearly(angle, o.angle) &&
         nearly(radius, o.radius) && nearly(half, o.half);
}

void PhysicsWorld::Impl::addCollider(Collider& c) {
  if (c.handle_.valid()) return;
  const std::uint32_t i = allocate(colliders, freeColliders);
  ColliderRec& r = colliders[i];
  r.owner = &c;
  r.object = &c.object();
  c.handle_.set(i, r.generation);
  ++colliderCount;
  effectorObjectChanged(*r.object);
  queueCollider(i);
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
  if (!c.handle_.valid()) return;
  const std::uint32_t i = c.handle_.index();
  ENGINE_ASSERT(colliders[i].generation == c.handle_.generation(), "a collider's handle is of its slot");
  destroyFixture(colliders[i]);
  setWatched(i, false);
  effectorObjectChanged(*colliders[i].object);
  const std::uint32_t next = colliders[i].generation + 1;
  colliders[i] = ColliderRec{};
  colliders[i].generation = next;
  freeColliders.push_back(i);
  c.handle_.clear();
  --colliderCount;
}

void PhysicsWorld::Impl::colliderChanged(const Collider& c) {
  const std::uint32_t i = c.handle().index();
  ENGINE_ASSERT(colliders[i].generation == c.handle().generation(), "a collider's handle is of its slot");
  colliders[i].fieldsChanged = true;
  queueCollider(i);
}

void PhysicsWorld::Impl::queueCollider(std::uint32_t slot) {
  if (colliders[slot].queued) return;
  colliders[slot].queued = true;
  changedColliders.push(slot);
}

// Colliders at or below `root` look again for the body they belong to.
void PhysicsWorld::Impl::markSubtree(Object& root) {
  for (const auto& comp : root.components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->handle_.valid()) {
      colliders[c->handle_.index()].recheckBody = true;
      queueCollider(c->handle_.index());
    }
  for (Object* child : root.children()) markSubtree(*child);
}

void PhysicsWorld::Impl::ColliderWatch::transformChanged(std::uint32_t slot, bool) {
  impl.heardColliders.push(slot);
}

void PhysicsWorld::Impl::setWatched(std::uint32_t slot, bool watch) {
  ColliderRec& r = colliders[slot];
  Object& o = r.owner->object();
  if (watch == (r.listening || r.watchIndex != kNone)) return;
  if (watch) {
    if (!o.transformListener()) {
      o.setTransformListener(&colliderWatch, slot);
      r.listening = true;
      return;
    }
    r.watchIndex = static_cast<std::uint32_t>(watched.size());
    watched.push_back(slot);
    return;
  }
  if (r.listening) {
    // A body that joined on the object since has taken its listener: that stays.
    if (o.transformListener() == &colliderWatch) o.setTransformListener(nullptr, 0);
    r.listening = false;
    return;
  }
  const std::uint32_t last = watched.back();
  watched[r.watchIndex] = last;
  colliders[last].watchIndex = r.watchIndex;
  watched.pop_back();
  r.watchIndex = kNone;
}

// Takes the collider out of the Box2D world and forgets its body; a record without a fixture is
// merely reset. The record must be an element of colliders, since its slot is worked out from its
// address.
void PhysicsWorld::Impl::destroyFixture(ColliderRec& r) {
  if (r.ownBody) {
    // Destroying a body destroys its fixtures too, so the fixture needs no call of its own.
    b2.DestroyBody(r.ownBody);
  } else if (r.fixture) {
    BodyCold& b = bodyInfo[r.bodySlot];
    const auto self = static_cast<std::uint32_t>(&r - colliders.data());
    // The slot is in the list because build adds it whenever it puts a fixture on a body.
    b.attached.erase(std::find(b.attached.begin(), b.attached.end(), self));
    bodies[r.bodySlot].body->DestroyFixture(r.fixture);
    markMass(r.bodySlot);
  }
  r.ownBody = nullptr;
  r.fixture = nullptr;
  r.bodySlot = kNone;
  r.bodyObject = nullptr;
}

std::uint32_t PhysicsWorld::Impl::bodySlotFor(const Collider& c) const {
  const Body* b = c.attachedBody();
  return b ? b->handle().index() : kNone;
}

// Computes the shape in the frame of the Box2D body that carries it, with scale already applied,
// since Box2D bodies have none. It changes nothing in the record, so the caller can compare the
// result with r.key first.
ShapeKey PhysicsWorld::Impl::shapeKey(const ColliderRec& r, std::uint32_t slot, bool report) const {
  const Collider& c = *r.owner;
  const Object& o = *r.object;
  const Vec2 scale = scaleOf(o);
  const Vec2 offset = finite(r.offset) ? r.offset : Vec2{};
  if (!finite(r.offset) && report)
    logError(o.path(), ", component ", c.type().name,
             ", field \"offset\": expected finite numbers; using [0, 0]");
  ShapeKey k;
  k.circle = r.shape.circle;
  const Object* bodyObject = slot == kNone ? nullptr : bodies[slot].object;
  // Here the body has the object's own position and rotation, so only scale is left to apply:
  // offset [1, 0.5] at scale [2, 2] gives center [2, 1].
  if (!bodyObject || bodyObject == &o) {
    k.center = {offset.x * scale.x, offset.y * scale.y};
  } else {
    // The frame leaves out the body object's scale. That scale is part of the collider's world
    // matrix and so stays in the center.
    const Affine2 frame = Affine2::trs(bodyObject->position().xy(), bodyObject->rotation(), {1, 1});
    k.center = (frame.inverse() * o.worldMatrix()).apply(offset);
    k.angle = (o.rotation() - bodyObject->rotation()) * kDegToRad;
  }
  // A mirrored object has a negative scale: extents take its absolute value, while the center
  // above keeps the sign.
  const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
  if (k.circle) {
    const float radius = checked(c, field_rules::kRadius, r.shape.radius, report);
    // A circle can't become an ellipse, so the larger axis counts: radius 0.5 at scale [2, -3]
    // gives 1.5.
    k.radius = std::max(radius * std::max(sx, sy), kMinExtent);
  } else {
    const Vec2 size = checkedSize(c, r.shape.size, report);
    k.half = {std::max(0.5f * size.x * sx, kMinExtent), std::max(0.5f * size.y * sy, kMinExtent)};
  }
  if (!finite(k.center) || !finite(k.angle)) k.center = {}, k.angle = 0;
  return k;
}

namespace {
// b2PolygonShape::SetAsBox, with the sine and cosine of an angle of zero known (what sinf and cosf
// give for it): most shapes stand square to their body.
void setBox(b2PolygonShape& poly, const ShapeKey& k) {
  if (k.angle != 0) {
    poly.SetAsBox(k.half.x, k.half.y, toB2(k.center), k.angle);
    return;
  }
  b2Transform xf;
  xf.p = toB2(k.center);
  xf.q.s = k.angle;  // sin(+-0) is +-0
  xf.q.c = 1;
  const float hx = k.half.x, hy = k.half.y;
  poly.m_count = 4;
  poly.m_vertices[0].Set(-hx, -hy);
  poly.m_vertices[1].Set(hx, -hy);
  poly.m_vertices[2].Set(hx, hy);
  poly.m_vertices[3].Set(-hx, hy);
  poly.m_normals[0].Set(0.0f, -1.0f);
  poly.m_normals[1].Set(1.0f, 0.0f);
  poly.m_normals[2].Set(0.0f, 1.0f);
  poly.m_normals[3].Set(-1.0f, 0.0f);
  poly.m_centroid = xf.p;
  for (int32 i = 0; i < 4; ++i) {
    poly.m_vertices[i] = b2Mul(xf, poly.m_vertices[i]);
    poly.m_normals[i] = b2Mul(xf.q, poly.m_normals[i]);
  }
}

void fillShape(const ShapeKey& k, b2CircleShape& circle, b2PolygonShape& poly) {
  if (k.circle) {
    circle.m_radius = k.radius;
    circle.m_p = toB2(k.center);
  } else {
    setBox(poly, k);
  }
}

// Changes a fixture's shape where it is: an overlap that goes on stays one overlap.
void setShape(b2Fixture& f, const ShapeKey& k) {
  b2Shape* shape = f.GetShape();
  if (k.circle) {
    auto* circle = static_cast<b2CircleShape*>(shape);
    circle->m_radius = k.radius;
    circle->m_p = toB2(k.center);
  } else {
    setBox(*static_cast<b2PolygonShape*>(shape), k);
  }
}
}  // namespace

void PhysicsWorld::Impl::build(ColliderRec& r, std::uint32_t slot, const ShapeKey& key, bool report) {
  const Collider& c = *r.owner;
  const auto self = static_cast<std::uint32_t>(&r - colliders.data());
  b2Body* target = nullptr;
  if (slot == kNone) {
    const Object& o = *r.object;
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
    bodyInfo[slot].attached.push_back(self);
    markMass(slot);
    target = bodies[slot].body;
    if (bodies[slot].object == r.object) bodies[slot].ownColliders = true;
  }
  r.poseError = false;
  b2CircleShape circle;
  b2PolygonShape poly;
  fillShape(key, circle, poly);
  b2FixtureDef def;
  def.shape = key.circle ? static_cast<const b2Shape*>(&circle) : &poly;
  def.density = 0;  // masses are set per body
  def.friction = checked(c, field_rules::kFriction, r.friction, report);
  def.restitution = checked(c, field_rules::kBounciness, r.bounciness, report);
  def.isSensor = r.trigger;
  def.userData.pointer = self + 1;
  r.fixture = target->CreateFixture(&def);
  if (r.ownBody) {
    r.box = shapeBox(*r.fixture);
    r.fatBox = fattened(r.box);
  }
  r.placed = key;
  r.bodySlot = slot;
  r.bodyObject = slot == kNone ? nullptr : bodies[slot].object;
  r.key = key;
  r.needsBuild = false;
}

void PhysicsWorld::Impl::reshape(ColliderRec& r, const ShapeKey& key) {
  setShape(*r.fixture, key);
  r.key = key;
  if (r.bodySlot != kNone) markMass(r.bodySlot);
}

// A static collider's shape where its object now stands. Its own body stays where it is while the
// shape, placed relative to the body, keeps within the fat box Box2D's broad-phase holds for it: a
// static body has no motion of its own, so moving its vertices is the same as moving the body, and
// the tree needs nothing. Once the shape leaves that box the body is set to the object's pose (the
// shape back at its origin), which gives the tree the new box.
void PhysicsWorld::Impl::placeStatic(ColliderRec& r, const ShapeKey& key, b2Vec2 p, float angle) {
  b2Body* body = r.ownBody;
  const b2Transform& anchor = body->GetTransform();
  const float anchorAngle = body->GetAngle();
  ShapeKey placed = key;
  // The shape's frame (the object's, rotated by `angle` at `p`) seen from the body's.
  if (angle != anchorAngle) {
    placed.center = fromB2(b2MulT(anchor.q, p - anchor.p + b2Mul(b2Rot(angle), toB2(key.center))));
    placed.angle = key.angle + (angle - anchorAngle);
  } else if (!(p == anchor.p)) {
    placed.center = fromB2(b2MulT(anchor.q, p - anchor.p)) + key.center;
  }
  if (placed.near(r.placed)) return;
  setShape(*r.fixture, placed);
  const b2AABB box = placedBox(*r.fixture, placed), last = r.box;
  r.box = box;
  if (keepsFatBox(r.fatBox, box)) {
    r.placed = placed;
    return;
  }
  // The tree takes a box that reaches ahead as far as the shape's last change would carry it over a
  // few steps, as Box2D's own moving bodies do (b2_aabbMultiplier times their displacement): a
  // growing plate then leaves its fat box a few times less often. For a box, that box is given as a
  // box square to the world, set for the body's new pose and replaced by the real shape at once.
  if (key.circle) {
    setShape(*r.fixture, key);
  } else {
    const b2AABB ahead = reachingAhead(box, last);
    ShapeKey square;
    square.circle = false;
    square.half = fromB2(ahead.GetExtents());
    square.angle = -angle;
    square.center = fromB2(b2MulT(b2Rot(angle), ahead.GetCenter() - p));
    setShape(*r.fixture, square);
  }
  body->SetTransform(p, angle);
  const b2AABB given = shapeBox(*r.fixture);
  if (!keepsFatBox(r.fatBox, given)) r.fatBox = fattened(given);
  setShape(*r.fixture, key);
  r.placed = key;
}

// Records what a collider carried by its body's moves was placed for (ColliderRec::chain).
void PhysicsWorld::Impl::noteChain(ColliderRec& r) const {
  r.chainLength = 0;
  if (!r.fixture || !r.bodyObject || r.bodyObject == r.object) return;
  int n = 0;
  for (const Object* o = r.object; o != r.bodyObject; o = o->parent(), ++n) {
    if (!o || n == static_cast<int>(r.chain.size())) return;
    r.chain[n] = o;
    r.chainRevisions[n] = o->localTransformRevision();
  }
  r.chainLength = n;
  r.scaleRevision = r.object->scaleRevision();
}

// Whether only the body's object (or its ancestors) moved since the collider was placed on it, so
// that the fixture, fixed to the body, is where it should be. Under a parent whose scale is not the
// same along both axes a turning body also shears its children: those are looked at again.
bool PhysicsWorld::Impl::carriedAsItIs(const ColliderRec& r) {
  if (r.chainLength == 0 || r.needsBuild || r.recheckBody || r.fieldsChanged) return false;
  if (r.object->scaleRevision() != r.scaleRevision) return false;
  const Object* o = r.object;
  for (int i = 0; i < r.chainLength; ++i, o = o->parent())
    if (o != r.chain[i] || o->localTransformRevision() != r.chainRevisions[i]) return false;
  if (o != r.bodyObject) return false;
  const Object* above = o->parent();
  if (!above) return true;
  const Vec3 s = above->lossyScale();
  return std::fabs(s.x) == std::fabs(s.y);
}

void PhysicsWorld::Impl::syncCollider(std::uint32_t self) {
  ColliderRec& r = colliders[self];
  const Collider& c = *r.owner;
  const Object& o = *r.object;
  const std::uint64_t revision = o.transformRevision();
  const bool moved = revision != r.revision;
  const bool fieldsChanged = r.fieldsChanged;
  if (!r.needsBuild && !r.recheckBody && !moved && !fieldsChanged) return;
  r.revision = revision;
  if (fieldsChanged) {
    // These live in the fixture's definition: a new fixture takes them.
    if (r.fieldsRead && (c.isTrigger() != r.trigger || !same(c.friction(), r.friction) ||
                         !same(c.bounciness(), r.bounciness)))
      r.needsBuild = true;
    r.shape = c.localShape();
    r.offset = c.offset();
    r.trigger = c.isTrigger();
    r.friction = c.friction();
    r.bounciness = c.bounciness();
    r.fieldsRead = true;
    r.fieldsChanged = false;
  }
  std::uint32_t slot = r.bodySlot;
  const bool onBodyObject = slot != kNone && r.bodyObject == &o;
  // On its body's own object, only the scale can change the shape.
  if (onBodyObject && !fieldsChanged && !r.needsBuild && !r.recheckBody && same(scaleOf(o), r.scale)) return;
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
    // What is not on its body's own object follows its object's moves by itself.
    setWatched(self, r.fixture && (slot == kNone || bodies[slot].object != &o));
    noteChain(r);
    return;
  }
  if (!r.fixture) return;
  noteChain(r);
  if (r.ownBody) {
    if (!keyStands) r.key = key;
    const b2Vec2 p = toB2(o.position().xy());
    const float angle = o.rotation() * kDegToRad;
    if (finite(fromB2(p)) && finite(angle)) placeStatic(r, r.key, p, angle);
    return;
  }
  if (keyStands || key.near(r.key)) return;
  reshape(r, key);
  // Refreshes the broad-phase so that new overlaps of the changed shape are found this step.
  b2Body* body = r.fixture->GetBody();
  body->SetTransform(body->GetPosition(), body->GetAngle());
}

void PhysicsWorld::Impl::syncColliders() {
  // The records and their objects lie wherever they were allocated: ask for the record some entries
  // ahead, and for the object of one whose record came in meanwhile, so that a crowded scene does
  // not wait on each in turn.
  const auto look = [this](std::uint32_t slot) {
    ColliderRec& r = colliders[slot];
    if (r.queued || r.object->transformRevision() == r.revision) return;
    if (carriedAsItIs(r))
      r.revision = r.object->transformRevision();
    else
      queueCollider(slot);
  };
  heardColliders.drain([&](std::uint32_t slot) {
    // A collider no longer heard (it left, or stopped listening) is not looked at; one whose slot
    // was taken again is looked at once more, which finds it queued already or unmoved.
    const ColliderRec& r = colliders[slot];
    if (r.owner && r.listening) look(slot);
  });
  constexpr std::size_t kRecordAhead = 16, kObjectAhead = 8;
  const std::size_t count = watched.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kRecordAhead < count) __builtin_prefetch(&colliders[watched[i + kRecordAhead]]);
    if (i + kObjectAhead < count) __builtin_prefetch(colliders[watched[i + kObjectAhead]].object);
    look(watched[i]);
  }
  // In slot order, as the fixtures were always built: the same scene gives the same world.
  changedColliders.drain([&](std::uint32_t slot) {
    ColliderRec& r = colliders[slot];
    r.queued = false;
    if (r.owner) syncCollider(slot);
  });
}

}  // namespace eng
