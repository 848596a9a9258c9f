#pragma once
// Forward declarations of the physics types.

namespace eng {
class Body;
class Collider;
class CircleCollider;
class BoxCollider;
class AreaEffector;
class PhysicsWorld;
}  // namespace eng
