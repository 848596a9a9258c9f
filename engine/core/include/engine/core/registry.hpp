#pragma once
// The one list of each component class: its type name, its public fields and the methods that
// content can call by name (animation events, UI bindings, repeating calls). The scene loader, the
// object copier and the scene checker all read it.
//
// A class declares itself in its .cpp:
//   void PlayerController::describe(eng::TypeBuilder<PlayerController>& t) {
//     t.field("velocidad", &PlayerController::velocidad).method("AsignaMuerto",
//     &PlayerController::AsignaMuerto);
//   }
//   ENGINE_REGISTER_TYPE(PlayerController);

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/tag_mask.hpp"
#include "engine/math/math.hpp"

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace eng {

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Color,
  ObjectRef,
  Template,
  RefList,
  FloatList,
  StringList
};

const char* fieldKindName(FieldKind kind);

template <class F>
constexpr FieldKind fieldKindOf() {
  if constexpr (std::is_same_v<F, bool>)
    return FieldKind::Bool;
  else if constexpr (std::is_same_v<F, int>)
    return FieldKind::Int;
  else if constexpr (std::is_same_v<F, float>)
    return FieldKind::Float;
  else if constexpr (std::is_same_v<F, std::string>)
    return FieldKind::String;
  else if constexpr (std::is_same_v<F, Vec2>)
    return FieldKind::Vec2;
  else if constexpr (std::is_same_v<F, Vec3>)
    return FieldKind::Vec3;
  else if constexpr (std::is_same_v<F, Color>)
    return FieldKind::Color;
  else if constexpr (std::is_same_v<F, ObjectRef>)
    return FieldKind::ObjectRef;
  else if constexpr (std::is_same_v<F, Template>)
    return FieldKind::Template;
  else if constexpr (std::is_same_v<F, std::vector<ObjectRef>>)
    return FieldKind::RefList;
  else if constexpr (std::is_same_v<F, std::vector<float>>)
    return FieldKind::FloatList;
  else if constexpr (std::is_same_v<F, std::vector<std::string>>)
    return FieldKind::StringList;
  else
    static_assert(sizeof(F) == 0, "unsupported field type");
}

// A reference to a field in its own type; the alternatives are in the order of FieldKind.
using FieldRef = std::variant<bool*, int*, float*, std::string*, Vec2*, Vec3*, Color*, ObjectRef*, Template*,
                              std::vector<ObjectRef>*, std::vector<float>*, std::vector<std::string>*>;

// A field: reads and writes go through visit() (made from the member pointer, so each writer gets
// the field in its own type), and then `changed`, if the class asked to hear about changes (engine
// components that must rebuild something). The scene loader, the animator and the object copier
// all write this way.
struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::function<FieldRef(Component&)> ref;
  std::function<void(Component&)> changed;
  // For Int fields that stand for a choice: the accepted names (content may give the name).
  std::vector<std::string> choices;
  // Checks a value read from content; returns what is wrong with it, empty when it is fine. The
  // loader stops with that message.
  std::function<std::string(Component&)> check;

  // Calls fn(F& field) with the field of `c` in its own type F, and returns what fn returns. fn is
  // called for the field's one type only: give it an overload per type it handles, and a generic
  // one for the rest.
  template <class Fn>
  decltype(auto) visit(Component& c, Fn&& fn) const {
    return std::visit([&fn](auto* field) -> decltype(auto) { return fn(*field); }, ref(c));
  }
  // Writes `value` when the field is of type V; false, and nothing written, when it is of another
  // type. The change hook is the caller's to call.
  template <class V>
  bool write(Component& c, V value) const;
};

// Overloaded lambdas for FieldInfo::visit.
template <class... Fn>
struct FieldVisitor : Fn... {
  using Fn::operator()...;
};
template <class... Fn>
FieldVisitor(Fn...) -> FieldVisitor<Fn...>;

template <class V>
bool FieldInfo::write(Component& c, V value) const {
  return visit(c, FieldVisitor{[&value](V& field) {
                                 field = std::move(value);
                                 return true;
                               },
                               [](auto&) { return false; }});
}

using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

struct MethodInfo {
  std::string name;
  // Index into MethodArg of the parameter's type; 0 = no parameter.
  std::size_t argIndex = 0;
  std::function<void(Component&, const MethodArg&)> call;
};

// Reports broken object-layout contracts (a missing child, a required name) to the scene checker.
// Over a scene file it also holds the file's top-level objects, for rules that look at the whole
// scene; over a prefab file on its own it holds none.
class ContractReport {
 public:
  ContractReport() = default;
  explicit ContractReport(std::vector<const Object*> sceneRoots) : sceneRoots_(std::move(sceneRoots)) {}

  void fail(const Object& object, std::string message);
  // A layout that runs but is most likely a mistake: shown by the checker without failing it.
  void warn(const Object& object, std::string message);
  // Runs the layout contract of every component of root and of all its descendants.
  void checkTree(const Object& root);
  const std::vector<std::string>& problems() const { return problems_; }
  const std::vector<std::string>& warnings() const { return warnings_; }
  bool checkingScene() const { return !sceneRoots_.empty(); }
  const std::vector<const Object*>& sceneRoots() const { return sceneRoots_; }

 private:
  std::vector<std::string> problems_;
  std::vector<std::string> warnings_;
  std::vector<const Object*> sceneRoots_;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<std::type_index> bases;  // registered base classes, for find-by-type
  std::function<std::shared_ptr<Component>()> create;
  std::function<std::shared_ptr<Component>(const Component&)> clone;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::function<void(const Component&, ContractReport&)> contract;
  std::uint8_t eventHooks = 0;    // EventHooks bits
  std::uint8_t frameHooks = 0;    // FrameHooks bits
  TagMask heardTags = kEveryTag;  // the tags its trigger handler reacts to

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F, class C>
  TypeBuilder& field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    static_assert(std::is_same_v<std::variant_alternative_t<std::size_t(fieldKindOf<F>()), FieldRef>, F*>,
                  "FieldRef lists the field types in the order of FieldKind");
    info_.fields.push_back({std::move(name),
                            fieldKindOf<F>(),
                            [member](Component& c) -> FieldRef { return &(static_cast<T&>(c).*member); },
                            {},
                            {},
                            {}});
    return *this;
  }
  // A field whose writes from content or animation are followed by a call of `onChange`.
  template <class F, class C>
  TypeBuilder& field(std::string name, F C::*member, void (T::*onChange)()) {
    field(std::move(name), member);
    info_.fields.back().changed = [onChange](Component& c) { (static_cast<T&>(c).*onChange)(); };
    return *this;
  }
  // An int field that content may also give by one of these names (index = value).
  template <class C>
  TypeBuilder& choice(std::string name, int C::*member, std::vector<std::string> names) {
    field(std::move(name), member);
    info_.fields.back().choices = std::move(names);
    return *this;
  }
  // A field inside a member struct: field("size", &Sprite::shape, &ShapeDesc::size) is the field
  // "size" of the component, stored in its `shape`.
  template <class F, class S, class C>
  TypeBuilder& field(std::string name, S C::*outer, F S::*inner) {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back(
        {std::move(name),
         fieldKindOf<F>(),
         [outer, inner](Component& c) -> FieldRef { return &((static_cast<T&>(c).*outer).*inner); },
         {},
         {},
         {}});
    return *this;
  }
  // An enum inside a member struct that content gives by one of these names (index = value). It is
  // read and written as its underlying int.
  template <class E, class S, class C>
  requires std::is_enum_v<E> TypeBuilder& choice(std::string name, S C::*outer, E S::*inner,
                                                 std::vector<std::string> names) {
    static_assert(std::is_same_v<std::underlying_type_t<E>, int>, "a choice enum must be stored as an int");
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back({std::move(name),
                            FieldKind::Int,
                            [outer, inner](Component& c) -> FieldRef {
                              return reinterpret_cast<int*>(&((static_cast<T&>(c).*outer).*inner));
                            },
                            {},
                            std::move(names),
                            {}});
    return *this;
  }
  // Writes of the last field from content or animation are followed by a call of `onChange`.
  TypeBuilder& onChange(void (T::*onChange)()) {
    info_.fields.back().changed = [onChange](Component& c) { (static_cast<T&>(c).*onChange)(); };
    return *this;
  }
  // A check of the last field's value as content gives it (a name that must be known, a range).
  TypeBuilder& check(std::function<std::string(const T&)> fn) {
    info_.fields.back().check = [fn = std::move(fn)](Component& c) { return fn(static_cast<const T&>(c)); };
    return *this;
  }
  template <class C>
  TypeBuilder& method(std::string name, void (C::*fn)()) {
    add(std::move(name), 0, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); });
    return *this;
  }
  template <class C, class A>
  TypeBuilder& method(std::string name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    constexpr std::size_t index = std::is_same_v<Arg, bool>    ? 1
                                  : std::is_same_v<Arg, int>   ? 2
                                  : std::is_same_v<Arg, float> ? 3
                                                               : 4;
    static_assert(index != 4 || std::is_same_v<Arg, std::string>, "unsupported method parameter");
    add(std::move(name), index, [fn](Component& c, const MethodArg& a) {
      if (const Arg* v = std::get_if<Arg>(&a))
        (static_cast<T&>(c).*fn)(*v);
      else
        (static_cast<T&>(c).*fn)(Arg{});
    });
    return *this;
  }
  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.bases.emplace_back(typeid(B));
    return *this;
  }
  TypeBuilder& contract(std::function<void(const T&, ContractReport&)> check) {
    info_.contract = [check = std::move(check)](const Component& c, ContractReport& r) {
      check(static_cast<const T&>(c), r);
    };
    return *this;
  }

 private:
  void add(std::string name, std::size_t arg, std::function<void(Component&, const MethodArg&)> fn) {
    info_.methods.push_back({std::move(name), arg, std::move(fn)});
  }
  TypeInfo& info_;
};

class Registry {
 public:
  static Registry& instance();

  template <class T>
  bool define(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->create = [] { return std::make_shared<T>(); };
    info->clone = [](const Component& c) { return std::make_shared<T>(static_cast<const T&>(c)); };
    if constexpr (requires { T::template eventHooksOf<T>(); })
      info->eventHooks = T::template eventHooksOf<T>();
    if constexpr (requires { T::template frameHooksOf<T>(); })
      info->frameHooks = T::template frameHooksOf<T>();
    // A behaviour whose trigger handler reacts only to some tags names them in kHeardTags; the
    // physics then makes no trigger pairs that nobody would react to.
    if constexpr (requires { std::size(T::kHeardTags); }) {
      info->heardTags = kSharedTagBit;
      for (std::string_view tag : T::kHeardTags) info->heardTags |= tagBit(tag);
    }
    TypeBuilder<T> builder(*info);
    T::describe(builder);
    return add(std::move(info));
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  // A registered class, or a base that a registered class names (what find-by-type can find).
  bool knows(std::type_index type) const;
  std::vector<const TypeInfo*> all() const;

  // Calls a registered method by name on a component; false (and nothing called) when unknown.
  static bool call(Component& c, std::string_view method, const MethodArg& arg = {});

 private:
  bool add(std::unique_ptr<TypeInfo> info);
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
  std::unordered_set<std::type_index> bases_;
};

}  // namespace eng

#define ENGINE_REGISTER_TYPE(T) \
  [[maybe_unused]] static const bool engine_registered_##T = ::eng::Registry::instance().define<T>(#T)
