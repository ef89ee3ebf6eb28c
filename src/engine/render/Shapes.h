#pragma once
// Shapes, built into a Mesh in screen pixels.
//
// Every shape is defined in a local space (y up for world and canvas space) and mapped to the screen by
// `toScreen` (Camera::WorldToScreen, Renderer::CanvasToScreen, or a product with an object's matrix).
// Edges are smoothed by a `feather`-pixel band that fades to transparent (0 turns it off), so shapes drawn
// at run time look as clean as the pictures in the atlas.
//
// Outline* functions append a closed outline (counter-clockwise in a y-up space) to `out`; Fill/Stroke turn
// any outline into triangles. The shape functions below are outline + fill.

#include <vector>

#include "engine/object/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// Colour over a shape: solid, linear between two local points, or radial from a local centre.
struct Paint {
  enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
  Color a = Color::White();  // solid colour; gradient start (p0 / the centre)
  Color b = Color::White();  // gradient end (p1 / at `radius`)
  Vec2 p0{}, p1{};
  float radius = 1;

  Paint() = default;
  Paint(Color c) : a(c), b(c) {}  // NOLINT: a colour is a solid paint
  static Paint Linear(Vec2 from, Color fromColor, Vec2 to, Color toColor) {
    Paint p;
    p.kind = Kind::Linear;
    p.p0 = from, p.p1 = to, p.a = fromColor, p.b = toColor;
    return p;
  }
  static Paint Radial(Vec2 center, float r, Color inner, Color outer) {
    Paint p;
    p.kind = Kind::Radial;
    p.p0 = center, p.radius = r, p.a = inner, p.b = outer;
    return p;
  }
  [[nodiscard]] Color At(Vec2 local) const;
};

namespace shapes {

inline constexpr float kDefaultFeather = 1.0f;

// Segments for a curve of `radiusPixels` on screen: smooth without waste.
[[nodiscard]] int SegmentsFor(float radiusPixels, float sweepDegrees = 360.0f);

// ---- outlines (local space, appended to `out`) ----
void OutlineCircle(std::vector<Vec2>& out, Vec2 center, float radius, int segments = 48);
void OutlineEllipse(std::vector<Vec2>& out, Vec2 center, Vec2 radii, int segments = 48);
void OutlineRoundedRect(std::vector<Vec2>& out, Rect rect, float radius, int cornerSegments = 8);
// A star of `points` tips; the first tip points along `rotationDegrees` (90 = up).
void OutlineStar(std::vector<Vec2>& out, Vec2 center, float outerRadius, float innerRadius, int points = 5,
                 float rotationDegrees = 90.0f);
// A heart filling a box of `size` centred on `center`, point down.
void OutlineHeart(std::vector<Vec2>& out, Vec2 center, float size, int segments = 48);
// A block arrow of `length` along `directionDegrees` (0 = right, 90 = up), centred on `center`:
// head `headWidth` wide and `headLength` long, shaft `shaftWidth` wide. Rounded corners by `cornerRadius`.
void OutlineArrow(std::vector<Vec2>& out, Vec2 center, float directionDegrees, float length, float headWidth,
                  float headLength, float shaftWidth, float cornerRadius = 0);
// A pie slice (sector) between two angles (degrees, counter-clockwise from +x).
void OutlineSector(std::vector<Vec2>& out, Vec2 center, float radius, float startDegrees, float sweepDegrees,
                   int segments = 32);

// ---- turning outlines into triangles ----
// Any simple polygon (convex, concave; either winding). Convex outlines take a fast fan.
void FillPolygon(Mesh& mesh, const Affine2D& toScreen, const std::vector<Vec2>& outline, const Paint& paint,
                 float feather = kDefaultFeather);
// A line of `width` (local units) along the outline, centred on it.
void StrokePolygon(Mesh& mesh, const Affine2D& toScreen, const std::vector<Vec2>& outline, bool closed,
                   float width, const Paint& paint, float feather = kDefaultFeather);

// ---- outlines tessellated once ----
// An outline cut into triangles once, in its own space: the points without repeats and the fill's triangles
// over them (a convex outline fans from its centre, index points.size()). Any later affine map keeps the
// triangles valid, so drawing it is only transforming the points and laying the edge bands in screen pixels.
struct PolygonMesh {
  std::vector<Vec2> points;
  std::vector<int> triangles;
  bool convex = false;
  Vec2 center{};  // centroid of the points (the fan's centre when convex)
  [[nodiscard]] bool empty() const { return triangles.empty(); }
};
[[nodiscard]] PolygonMesh Tessellate(const std::vector<Vec2>& outline);
// The same pixels as FillPolygon / StrokePolygon (closed) of the outline the mesh was made from.
void FillPolygon(Mesh& mesh, const Affine2D& toScreen, const PolygonMesh& polygon, const Paint& paint,
                 float feather = kDefaultFeather);
void StrokePolygon(Mesh& mesh, const Affine2D& toScreen, const PolygonMesh& polygon, float width, const Paint& paint,
                   float feather = kDefaultFeather);

// ---- ready shapes ----
void FillRect(Mesh& mesh, const Affine2D& toScreen, Rect rect, const Paint& paint);
void RoundedRect(Mesh& mesh, const Affine2D& toScreen, Rect rect, float radius, const Paint& paint,
                 float feather = kDefaultFeather);
void RoundedRectOutline(Mesh& mesh, const Affine2D& toScreen, Rect rect, float radius, float width,
                        const Paint& paint, float feather = kDefaultFeather);
void Circle(Mesh& mesh, const Affine2D& toScreen, Vec2 center, float radius, const Paint& paint,
            float feather = kDefaultFeather);
// An annulus, or an arc of one (startDegrees counter-clockwise from +x, sweepDegrees > 0 turns
// counter-clockwise). The wheel's segments are arcs of a ring.
void Ring(Mesh& mesh, const Affine2D& toScreen, Vec2 center, float outerRadius, float innerRadius,
          const Paint& paint, float startDegrees = 0, float sweepDegrees = 360, float feather = kDefaultFeather);
void Star(Mesh& mesh, const Affine2D& toScreen, Vec2 center, float outerRadius, float innerRadius,
          const Paint& paint, int points = 5, float rotationDegrees = 90, float feather = kDefaultFeather);
void Heart(Mesh& mesh, const Affine2D& toScreen, Vec2 center, float size, const Paint& paint,
           float feather = kDefaultFeather);
void Arrow(Mesh& mesh, const Affine2D& toScreen, Vec2 center, float directionDegrees, float length,
           const Paint& paint, float feather = kDefaultFeather);
// A soft glow: a disc that fades from `inner` at the centre to transparent at `radius`.
void Glow(Mesh& mesh, const Affine2D& toScreen, Vec2 center, float radius, Color inner);

}  // namespace shapes
}  // namespace engine
