// The field list's typed references: every registered field hands out a reference of the type its
// kind names, and a write in another type is refused without touching the value.

#include "engine/core/registry.hpp"

#include "engine/core/behaviour.hpp"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

enum class ProbeKind { Round, Square, Star };
struct ProbeShape {
  float size = 1;
  ProbeKind kind = ProbeKind::Round;
};

// Has a plain field, two reached through a member struct and a vector, so that the tests below
// cover each way of declaring a field used here.
class FieldProbe : public eng::Behaviour {
 public:
  int count = 0;
  ProbeShape shape;
  std::vector<std::string> names;
  static void describe(eng::TypeBuilder<FieldProbe>& t) {
    // Fields inside the struct take two member pointers, first to the struct and then to its
    // member. The choice names follow the order of the enumerators, so index 2 is Star.
    t.field("count", &FieldProbe::count)
        .field("size", &FieldProbe::shape, &ProbeShape::size)
        .choice("kind", &FieldProbe::shape, &ProbeShape::kind, {"Round", "Square", "Star"})
        .field("names", &FieldProbe::names);
  }
};
ENGINE_REGISTER_TYPE(FieldProbe);

TEST(FieldRegistry, EveryRegisteredFieldIsReachedInTheTypeOfItsKind) {
  int fields = 0;
  for (const eng::TypeInfo* type : eng::Registry::instance().all()) {
    const std::shared_ptr<eng::Component> c = type->create();
    for (const eng::FieldInfo& f : type->fields) {
      // visit hands the lambda a typed reference; stripping the reference gives the plain type,
      // which is mapped back to a kind and compared with the one the field declares.
      const eng::FieldKind reached =
          f.visit(*c, [](auto& field) { return eng::fieldKindOf<std::remove_cvref_t<decltype(field)>>(); });
      EXPECT_EQ(reached, f.kind) << type->name << "." << f.name;
      ++fields;
    }
  }
  // With an empty registry the loops would check nothing and still pass.
  EXPECT_GT(fields, 100) << "the game's and the engine's classes are registered";
}

TEST(FieldRegistry, AWriteLandsOnlyInTheFieldsOwnType) {
  FieldProbe probe;
  const eng::TypeInfo& type = *eng::Registry::instance().find("FieldProbe");
  auto field = [&](const char* name) { return type.field(name); };

  EXPECT_TRUE(field("count")->write(probe, 7));
  // Types must match exactly, with no conversion: 8.5f does not become 8, nor "9" the number 9, so
  // count still holds 7 afterwards.
  EXPECT_FALSE(field("count")->write(probe, 8.5f)) << "a float is not written into an int";
  EXPECT_FALSE(field("count")->write(probe, std::string("9")));
  EXPECT_EQ(probe.count, 7);

  EXPECT_TRUE(field("size")->write(probe, 2.5f)) << "a field inside a member struct";
  EXPECT_EQ(probe.shape.size, 2.5f);

  EXPECT_TRUE(field("kind")->write(probe, 2)) << "an enum choice is written as its int";
  EXPECT_EQ(probe.shape.kind, ProbeKind::Star);
  EXPECT_EQ(probe.shape.size, 2.5f) << "its neighbour in the struct is untouched";

  EXPECT_TRUE(field("names")->write(probe, std::vector<std::string>{"a", "b"}));
  // The element type counts too: a vector of floats is refused by a vector of strings.
  EXPECT_FALSE(field("names")->write(probe, std::vector<float>{1}));
  EXPECT_EQ(probe.names, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
