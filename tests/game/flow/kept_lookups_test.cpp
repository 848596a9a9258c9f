// The look-ups that scenery keeps between steps answer what the searches they stand for would:
// World::findByType for LiveLookup, Object::getBehaviour for KeptComponent, through destruction,
// deactivation and replacement.

#include "support/test_world.hpp"

#include "engine/core/object.hpp"
#include "engine/render/camera.hpp"
#include "game/flow/KeptComponent.hpp"
#include "game/flow/LiveLookup.hpp"

namespace {

using testsupport::TestWorld;

// One lookup object is used from start to end, so whatever it keeps from one step is put to the
// test by the next.
TEST(LiveLookup, AnswersAsTheSearchThroughDestructionAndDeactivation) {
  TestWorld w;
  eng::World& world = *w.world;
  eng::Object& first = world.createObject("Primera");
  first.addComponent<eng::Camera>();
  eng::Object& second = world.createObject("Segunda");
  second.addComponent<eng::Camera>();
  w.frame();
  LiveLookup<eng::Camera> lookup;
  // Compares with a new search each time; the checks on &first, &second and &third then pin down
  // which camera that is.
  auto same = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(lookup.get(world), world.findByType<eng::Camera>());
  };
  same("both there");
  EXPECT_EQ(&lookup.get(world)->object(), &first);
  world.destroy(first);  // marked now, gone at the end of the frame
  same("the first marked for destruction");
  EXPECT_EQ(&lookup.get(world)->object(), &second);
  w.frame();
  same("the first destroyed");
  second.setActive(false);
  same("the second inactive");
  // Nothing active is left to find, and this null must not stick: the camera has to be found again
  // once its object is active.
  EXPECT_EQ(lookup.get(world), nullptr);
  second.setActive(true);
  same("the second active again");
  eng::Object& third = world.createObject("Tercera");
  third.addComponent<eng::Camera>();
  // The replacement is already there when the second is marked, so the frame leaves the third as
  // the one camera.
  world.destroy(second);
  w.frame();
  same("the second replaced");
  EXPECT_EQ(&lookup.get(world)->object(), &third);
}

TEST(KeptComponent, AnswersAsTheSearchForEachObjectAskedAbout) {
  TestWorld w;
  eng::World& world = *w.world;
  eng::Object& a = world.createObject("A");
  eng::Camera& onA = a.addComponent<eng::Camera>();
  eng::Object& b = world.createObject("B");
  w.frame();
  KeptComponent<eng::Camera> kept;
  // Asking about no object is allowed and answers null.
  EXPECT_EQ(kept.on(nullptr), nullptr);
  EXPECT_EQ(kept.on(&a), &onA);
  EXPECT_EQ(kept.on(&b), nullptr) << "another object is searched";
  eng::Camera& onB = b.addComponent<eng::Camera>();
  // The null answer for B a moment ago must not be remembered as final.
  EXPECT_EQ(kept.on(&b), &onB) << "one added later is found";
  EXPECT_EQ(kept.on(&a), &onA);
  // Two cameras now sit on A, and the one kept so far is the one destroyed; the frame carries the
  // destruction out.
  eng::Camera& second = a.addComponent<eng::Camera>();
  world.destroy(onA);
  w.frame();
  EXPECT_EQ(kept.on(&a), a.getBehaviour<eng::Camera>());
  EXPECT_EQ(kept.on(&a), &second) << "the destroyed one gives way to the next";
}

}  // namespace
