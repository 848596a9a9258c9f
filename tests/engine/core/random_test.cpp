/*
 * Checks the engine's own random generator: the ranges its draws keep to, how evenly they fall,
 * and the fixed sequence a seed gives. The range tests draw many times from a fixed seed, so their
 * statistical limits give the same result on each run. The last test goes through a world, whose
 * generator starts afresh with each scene load.
 */
#include "engine/core/random.hpp"

#include "support/test_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

namespace {

struct WholeCase {
  int min, max;
  std::vector<int> expected;  // every value that may come out, each of them seen over many draws
};

TEST(Random, WholeNumbersExcludeTheMaximum) {
  // An empty range, where max equals or lies below min, gives min: {5, 2} yields 5.
  const WholeCase cases[] = {
      {2, 5, {2, 3, 4}}, {3, 3, {3}}, {5, 2, {5}}, {-2, 1, {-2, -1, 0}}, {0, 1, {0}},
  };
  for (const WholeCase& c : cases) {
    eng::Random r(7);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[r.wholeNumber(c.min, c.max)];
    std::vector<int> values;
    for (const auto& [v, n] : seen) values.push_back(v);
    EXPECT_EQ(values, c.expected) << "min " << c.min << " max " << c.max;
    // Three values have an even share of 1000 draws each and must exceed 3000 / 3 * 8 / 10 = 800.
    for (const auto& [v, n] : seen)  // roughly even: 3000 draws over at most 3 values
      EXPECT_GT(n, 3000 / static_cast<int>(c.expected.size()) * 8 / 10) << "value " << v;
  }
}

TEST(Random, WholeNumbersOverTheWholeIntRange) {
  eng::Random r(1);
  for (int i = 0; i < 1000; ++i) {
    // The span, 2^32 - 1, does not fit in an int.
    const int v = r.wholeNumber(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
}

TEST(Random, RealNumbersIncludeBothEnds) {
  eng::Random r(3);
  float lo = 10, hi = -10;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.realNumber(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, -0.99f);
  EXPECT_GT(hi, 0.99f);
  EXPECT_EQ(r.realNumber(2.5f, 2.5f), 2.5f);
}

TEST(Random, SameSeedSameNumbersWhateverTheLibrary) {
  // Fixed values: the generator is the engine's own, so replays agree across compilers.
  eng::Random r(0);
  EXPECT_EQ(r.next(), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(r.next(), 0x6E789E6AA1B965F4ull);
}

TEST(Random, EachSceneLoadStartsTheSameDraws) {
  testsupport::TestWorld t;
  ASSERT_TRUE(t.world->loadSceneNow("PhysicsEmpty"));
  const int first = t.world->random().wholeNumber(0, 1 << 30);
  // Moves the generator on, so drawing the first number again below proves that the load reset it.
  t.world->random().wholeNumber(0, 10);
  ASSERT_TRUE(t.world->loadSceneNow("PhysicsEmpty"));
  EXPECT_EQ(t.world->random().wholeNumber(0, 1 << 30), first);
  ASSERT_TRUE(t.world->loadSceneNow("PhysicsPlate"));
  EXPECT_NE(t.world->random().wholeNumber(0, 1 << 30), first);
}

}  // namespace
