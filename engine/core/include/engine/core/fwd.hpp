#pragma once
// Forward declarations of the core types.

namespace eng {
class Object;
class Component;
class Behaviour;
class World;
class Registry;
struct TypeInfo;
class ObjectRef;
struct Template;
class Routine;
class Collider;
class ContractReport;
template <class T>
class TypeBuilder;
}  // namespace eng
