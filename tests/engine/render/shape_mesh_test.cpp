/*
 * Builds meshes from shape descriptions and samples them at chosen points, so the tests state what
 * a viewer would see instead of which vertices exist. alphaAt turns the vertex and index lists
 * back into an alpha at a pixel, or into nothing where no triangle lies. The tests use that to pin
 * full cover inside, half alpha on the outline, a fringe whose width does not grow with the shape,
 * and no geometry for shapes without area. The last test looks at the outline points directly.
 */
#include "engine/render/shape_mesh.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using eng::Affine2;
using eng::Color;
using eng::ShapeDesc;
using eng::ShapeKind;
using eng::ShapeMesh;
using eng::Vec2;

// The alpha the mesh gives a point (interpolated inside its triangle), or nothing when no triangle
// covers it.
std::optional<float> alphaAt(const ShapeMesh& mesh, Vec2 p) {
  std::optional<float> best;
  const auto& v = mesh.vertices();
  const auto& idx = mesh.indices();
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vec2 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
    // Twice the signed area. Its sign cancels in the divisions below, so triangles of either
    // winding count, and near-zero triangles are skipped before they can divide by zero.
    const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(det) < 1e-9f) continue;
    const float u = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / det;
    const float w = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / det;
    // The small tolerance keeps a point on an edge shared by two triangles from slipping between
    // them through rounding.
    if (u < -1e-4f || w < -1e-4f || u + w > 1 + 1e-4f) continue;
    const float alpha =
        v[idx[t]].color.a * (1 - u - w) + v[idx[t + 1]].color.a * u + v[idx[t + 2]].color.a * w;
    // Where triangles overlap or meet, the most opaque one wins, so the order of the indices does
    // not affect the answer.
    best = best ? std::max(*best, alpha) : alpha;
  }
  return best;
}

struct CoverageCase {
  const char* name;
  ShapeDesc shape;
  Affine2 toPixels;
  Vec2 inside;   // fully covered
  Vec2 outside;  // not covered at all (more than the fringe away from the edge)
  Vec2 onEdge;   // on the outline: half covered
};

// A shape 100 px across centred on (200, 300).
const Affine2 kPlace = Affine2::trs({200, 300}, 0, {100, 100});

TEST(ShapeMesh, CoversInsideLeavesOutsideAndFadesAcrossTheEdge) {
  // The points follow from scaling unit shapes by 100 about (200, 300). The wide box is 200 by 50
  // px, so its top edge is at y 325 and (200, 327) lies 2 px beyond it. The ring's hole has radius
  // 25, which puts its inner edge at x 225. The rotated box reaches 50 * sqrt(2), about 70.7 px,
  // above the centre.
  const CoverageCase cases[] = {
      {"circle", {.kind = ShapeKind::Circle}, kPlace, {200, 300}, {236, 336}, {250, 300}},
      {"box", {.kind = ShapeKind::Box}, kPlace, {248, 348}, {252, 300}, {250, 320}},
      {"wide box", {.kind = ShapeKind::Box, .size = {2, 0.5f}}, kPlace, {298, 320}, {200, 327}, {300, 300}},
      {"rounded corner cut",
       {.kind = ShapeKind::RoundedBox, .cornerRadius = 0.2f},
       kPlace,
       {240, 300},
       {249, 349},
       {250, 300}},
      {"star between tips",
       {.kind = ShapeKind::Star, .points = 5, .innerRatio = 0.4f},
       kPlace,
       {200, 310},
       {200, 260},
       {200, 350}},
      {"hexagon", {.kind = ShapeKind::Polygon, .points = 6}, kPlace, {200, 340}, {246, 300}, {200, 250}},
      {"ring hole",
       {.kind = ShapeKind::Ring, .innerRatio = 0.5f},
       kPlace,
       {237, 300},
       {200, 300},
       {225, 300}},
      {"mirrored box",
       {.kind = ShapeKind::Box},
       Affine2::trs({200, 300}, 0, {-100, 100}),
       {248, 300},
       {252, 300},
       {250, 300}},
      {"rotated box",
       {.kind = ShapeKind::Box},
       Affine2::trs({200, 300}, 45, {100, 100}),
       {200, 369},
       {250, 350},
       {200, 300 + 50 * std::sqrt(2.0f)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeMesh mesh;
    mesh.add(c.shape, c.toPixels, Color{1, 0, 0, 1});
    ASSERT_FALSE(mesh.indices().empty());
    const auto in = alphaAt(mesh, c.inside);
    ASSERT_TRUE(in.has_value());
    EXPECT_NEAR(*in, 1.0f, 1e-3f);
    // Outside means that no triangle reaches the point; a triangle with alpha 0 there would fail
    // too.
    EXPECT_FALSE(alphaAt(mesh, c.outside).has_value());
    const auto edge = alphaAt(mesh, c.onEdge);
    ASSERT_TRUE(edge.has_value());
    EXPECT_NEAR(*edge, 0.5f, 0.15f);
  }
}

TEST(ShapeMesh, FringeIsOnePixelWideAtAnyScale) {
  for (float pixels : {8.0f, 100.0f, 2000.0f}) {
    SCOPED_TRACE(pixels);
    ShapeMesh mesh;
    mesh.add({.kind = ShapeKind::Circle}, Affine2::trs({0, 0}, 0, {pixels, pixels}), Color{});
    const float r = pixels / 2;
    // With 100 px the radius is 50: x 49.5 must still be nearly opaque and x 50.6 must be bare, so
    // the fade has about half a pixel on either side of the outline.
    const auto justInside = alphaAt(mesh, {r - 0.5f, 0});
    ASSERT_TRUE(justInside.has_value());
    EXPECT_GT(*justInside, 0.9f);
    EXPECT_FALSE(alphaAt(mesh, {r + 0.6f, 0}).has_value());
  }
}

TEST(ShapeMesh, ShapesWithoutAreaAddNothing) {
  const ShapeDesc empty[] = {
      {.kind = ShapeKind::Box, .size = {0, 1}},
      {.kind = ShapeKind::Circle, .size = {-1, 1}},
      {.kind = ShapeKind::Ring, .innerRatio = 1},
  };
  for (const auto& s : empty) {
    ShapeMesh mesh;
    mesh.add(s, kPlace, Color{});
    EXPECT_TRUE(mesh.vertices().empty());
  }
  // Here the shape itself has area, and the zero y scale of the transform is what flattens it.
  ShapeMesh flat;
  flat.add({.kind = ShapeKind::Box}, Affine2::trs({0, 0}, 0, {100, 0}), Color{});
  EXPECT_TRUE(flat.indices().empty());
}

TEST(ShapeMesh, CurvesGetMoreSegmentsWhenDrawnLarger) {
  std::vector<Vec2> small, large;
  ShapeMesh::outline({.kind = ShapeKind::Circle}, 10, small);
  ShapeMesh::outline({.kind = ShapeKind::Circle}, 400, large);
  EXPECT_GT(large.size(), small.size());
  // The polygon never strays from the true circle by more than a quarter pixel.
  for (const auto* outline : {&small, &large}) {
    const float radiusPx = outline == &small ? 10 : 400;
    // A chord is farthest from its circle at its middle. For radius 400 the midpoint must lie more
    // than 0.5 * (1 - 0.25 / 400), about 0.49969, from the centre.
    const Vec2 mid = (outline->at(0) + outline->at(1)) * 0.5f;
    EXPECT_LT((0.5f - mid.length()) / 0.5f * radiusPx, 0.25f);
  }
}

}  // namespace
