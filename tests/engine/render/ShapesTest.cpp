/*
 * Checks shape meshes in two ways. The first tests do plain arithmetic: they build a mesh or paint
 * with no drawing and compare triangle areas or colours with values worked out separately. The
 * last two go through the renderer of the fixture: clear, fill the scratch mesh, draw it, then
 * probe single pixels on both sides of an expected edge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderTestFixture.h"

using namespace engine;

namespace {

// Adds the absolute area of each triangle, so winding does not matter and overlapping triangles
// add up instead of cancelling. An overlap therefore makes the sum too large and a gap makes it
// too small.
float TriangleArea(const Mesh& m) {
  float sum = 0;
  // Written as i + 2 < size, because size() - 2 would wrap round on an empty mesh.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const auto& a = m.vertices[size_t(m.indices[i])].position;
    const auto& b = m.vertices[size_t(m.indices[i + 1])].position;
    const auto& c = m.vertices[size_t(m.indices[i + 2])].position;
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return sum;
}

// Shoelace formula: the cross products of neighbouring points sum to twice the signed area. The
// modulo closes the outline from the last point to the first, and fabs makes the result the same
// for either direction.
float OutlineArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return std::fabs(a) / 2;
}

// Concave outlines are where triangulation goes wrong: overlapping or missing triangles change the area.
TEST(Shapes, FilledOutlinesCoverExactlyTheirArea) {
  struct Case {
    const char* name;
    std::function<void(std::vector<Vec2>&)> outline;
  } cases[] = {
      {"rounded rect", [](auto& o) { shapes::OutlineRoundedRect(o, {10, 10, 200, 120}, 30, 8); }},
      {"circle", [](auto& o) { shapes::OutlineCircle(o, {100, 100}, 80, 64); }},
      {"star", [](auto& o) { shapes::OutlineStar(o, {100, 100}, 90, 35, 5, 90); }},
      {"six-point star", [](auto& o) { shapes::OutlineStar(o, {100, 100}, 90, 60, 6, 10); }},
      {"heart", [](auto& o) { shapes::OutlineHeart(o, {100, 100}, 150, 64); }},
      {"arrow", [](auto& o) { shapes::OutlineArrow(o, {100, 100}, 90, 160, 140, 80, 60, 0); }},
      {"rounded arrow", [](auto& o) { shapes::OutlineArrow(o, {100, 100}, 200, 160, 140, 80, 60, 12); }},
      {"sector", [](auto& o) { shapes::OutlineSector(o, {100, 100}, 90, 30, 240, 40); }},
  };
  for (const Case& c : cases) {
    std::vector<Vec2> outline;
    c.outline(outline);
    // The second pass reverses the outline in place, so the fill must cope with both windings.
    for (bool reversed : {false, true}) {
      if (reversed) std::reverse(outline.begin(), outline.end());
      Mesh mesh;
      shapes::FillPolygon(mesh, Affine2D{}, outline, Color::White(), 0);
      float expected = OutlineArea(outline);
      EXPECT_NEAR(TriangleArea(mesh), expected, expected * 1e-3f) << c.name << (reversed ? " reversed" : "");
    }
  }
}

// A quarter of the annulus is 1600 * pi, about 5027, so the 90 is the length of the arc and not
// its end angle: 30 to 90 would be a sixth, about 3351. The 1% leaves room for straight segments
// standing in for the curve.
TEST(Shapes, RingArcCoversTheAnnulusSlice) {
  Mesh mesh;
  shapes::Ring(mesh, Affine2D{}, {0, 0}, 100, 60, Color::White(), 30, 90, 0);
  float expected = kPi * (100 * 100 - 60 * 60) / 4;
  EXPECT_NEAR(TriangleArea(mesh), expected, expected * 0.01f);
}

TEST(Shapes, PaintsInterpolateInLocalSpace) {
  Paint linear = Paint::Linear({0, 0}, Color(1, 0, 0, 1), {0, 10}, Color(0, 0, 1, 1));
  EXPECT_EQ(linear.At({3, 0}), Color(1, 0, 0, 1));
  EXPECT_EQ(linear.At({3, 20}), Color(0, 0, 1, 1));  // clamped past the end
  // Only the distance along the gradient axis counts: y = 5 of 10 gives one half, whatever x is.
  Color mid = linear.At({-7, 5});
  EXPECT_NEAR(mid.r, 0.5f, 1e-5);
  EXPECT_NEAR(mid.b, 0.5f, 1e-5);
  Paint radial = Paint::Radial({1, 1}, 4, Color::White(), Color::Black());
  // The point lies 2 from the centre (1,1) and the radius is 4, so it is halfway from white to
  // black.
  EXPECT_NEAR(radial.At({1, 3}).r, 0.5f, 1e-5);
}

TEST_F(RenderTest, ShapesLandWhereTheTransformPutsThemWithSoftEdges) {
  renderer.Clear(Color::Black());
  Mesh& m = renderer.Scratch();
  // World circle of radius 2 at the origin: 32 pixels on this 16 px-per-unit screen.
  shapes::Circle(m, renderer.WorldToScreen(), {0, 0}, 2, Color(0, 1, 0, 1));
  renderer.DrawMesh(m);
  // The centre falls on pixel (45,80) and the edge 32 pixels away, so 30 is inside, 34 outside and
  // 32 on the rim.
  EXPECT_TRUE(Near(Pixel(45, 80), Color(0, 1, 0, 1)));
  EXPECT_TRUE(Near(Pixel(45 + 30, 80), Color(0, 1, 0, 1)));
  EXPECT_TRUE(Near(Pixel(45 + 34, 80), Color::Black()));
  // The rim pixel is a blend, not a hard step.
  Color rim = Pixel(45 + 32, 80);
  EXPECT_GT(rim.g, 0.05f);
  EXPECT_LT(rim.g, 0.95f);
}

TEST_F(RenderTest, StrokesHaveTheirWidth) {
  renderer.Clear(Color::Black());
  Mesh& m = renderer.Scratch();
  std::vector<Vec2> line{{10, 80}, {80, 80}};
  // Width 8 is centred on the line, so y = 80 covers rows 76 to 84: 77 and 82 are lit, 73 and 86
  // are not.
  shapes::StrokePolygon(m, Affine2D{}, line, false, 8, Color::White(), 0);
  renderer.DrawMesh(m);
  EXPECT_TRUE(Near(Pixel(40, 77), Color::White()));
  EXPECT_TRUE(Near(Pixel(40, 82), Color::White()));
  EXPECT_TRUE(Near(Pixel(40, 86), Color::Black()));
  EXPECT_TRUE(Near(Pixel(40, 73), Color::Black()));
}

}  // namespace
