/*
 * Turns outlines and paints into coloured triangles in screen pixels, appended to a Mesh that may
 * already hold other shapes. The outline builders append local-space points to a list; filling or
 * stroking then maps those points through `toScreen`, colours them in local space and connects
 * them. Soft edges come from extra vertices of alpha 0, whose width is given in pixels. Outlines
 * drawn repeatedly can be cut once by Tessellate and filled from the stored triangles. Working
 * memory is shared per thread, so one shape must be finished before the next one starts on that
 * thread.
 */
#include "engine/render/Shapes.h"

#include <cmath>

namespace engine {

// Sampled at vertices only; the triangles blend between them. Linear projects the point onto
// p0→p1: with p0 (0,0) and p1 (10,0), the point (2.5, 7) gives t = 25 / 100 = 0.25. Coinciding
// ends, or a radius of 0 or less, give t = 0 and so colour `a` instead of a division by zero.
Color Paint::At(Vec2 local) const {
  switch (kind) {
    case Kind::Solid:
      return a;
    case Kind::Linear: {
      Vec2 d = p1 - p0;
      float len2 = d.x * d.x + d.y * d.y;
      float t = len2 > 0 ? ((local.x - p0.x) * d.x + (local.y - p0.y) * d.y) / len2 : 0;
      return Lerp(a, b, Clamp01(t));
    }
    case Kind::Radial: {
      float t = radius > 0 ? (local - p0).Length() / radius : 0;
      return Lerp(a, b, Clamp01(t));
    }
  }
  return a;
}

namespace shapes {
namespace {

// Working buffers for one shape at a time; they keep their capacity so steady drawing allocates nothing.
struct Scratch {
  // `local` and `screen` run parallel to `colors`, index for index, after Prepare. The PolygonMesh
  // overloads fill only `screen` and `colors`, so `local` is stale there.
  std::vector<Vec2> local, screen, offsets;
  std::vector<Color> colors;
  // EarClip's vertices not yet cut off, as indices into its outline.
  std::vector<int> remaining;
  // Separate from `local` and `screen` because Prepare clears those while it is still reading the
  // outline passed in.
  std::vector<Vec2> outline;
};
// One set per thread, so threads do not disturb each other. The reference stays valid, but the
// next shape on the same thread overwrites the contents.
Scratch& Buffers() {
  thread_local Scratch scratch;
  return scratch;
}

// Positive when `b` is turned from `a` in the direction from +x towards +y. That is
// counter-clockwise with y up, and looks clockwise on a screen with y down.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// Gives a zero vector for a length near zero, so coinciding points yield no direction rather than
// infinities.
Vec2 Normalized(Vec2 v) {
  float l = v.Length();
  return l > 1e-9f ? v / l : Vec2{0, 0};
}
// Geometric mean of the map's two scales: 2 × 8 gives √16 = 4. The absolute value matters because
// a map that flips y has a negative determinant.
float ScaleOf(const Affine2D& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

// Shoelace sum; the sign tells the winding. The square (0,0), (1,0), (1,1), (0,1) sums to 2 and
// gives +1, and in reverse order −1.
float SignedArea(const std::vector<Vec2>& p) {
  float area = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) area += Cross(p[i], p[(i + 1) % n]);
  return area / 2;
}

// Compares the direction of successive turns. Nearly straight corners are skipped, so extra points
// along an edge do not make a shape count as concave.
bool IsConvex(const std::vector<Vec2>& p) {
  size_t n = p.size();
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    float c = Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
    if (std::fabs(c) < 1e-6f) continue;
    int s = c > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

// Works for either winding. A point on an edge counts as inside, which keeps EarClip from cutting
// an ear whose edge touches another vertex.
bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Loads outline → local/screen points (consecutive duplicates dropped) and their colours.
void Prepare(const Affine2D& toScreen, const std::vector<Vec2>& outline, const Paint& paint, bool closed) {
  Scratch& s = Buffers();
  s.local.clear();
  s.screen.clear();
  s.colors.clear();
  for (Vec2 p : outline) {
    Vec2 q = toScreen.Apply(p);
    // Measured in screen pixels, so points distinct in local space still merge when drawn tiny. A
    // zero-length edge would have no normal to offset along.
    if (!s.screen.empty() && (q - s.screen.back()).Length() < 1e-3f) continue;
    s.local.push_back(p);
    s.screen.push_back(q);
    // The paint's geometry is in local space, hence `p` and not `q`.
    s.colors.push_back(paint.At(p));
  }
  // The closing edge is implied by wrapping the index, so a repeated first point at the end would
  // add an edge of no length.
  if (closed && s.screen.size() > 2 && (s.screen.front() - s.screen.back()).Length() < 1e-3f) {
    s.local.pop_back();
    s.screen.pop_back();
    s.colors.pop_back();
  }
}

// Miter offsets of a closed loop, length 1 along the outward normal of each edge (clamped at sharp tips).
void OutwardOffsets(const std::vector<Vec2>& p, bool positiveArea, std::vector<Vec2>& out) {
  size_t n = p.size();
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 e0 = Normalized(p[i] - p[(i + n - 1) % n]);
    Vec2 e1 = Normalized(p[(i + 1) % n] - p[i]);
    // The side that faces outward depends on the winding, which a y-flipping `toScreen` reverses.
    Vec2 n0 = positiveArea ? Vec2{e0.y, -e0.x} : Vec2{-e0.y, e0.x};
    Vec2 n1 = positiveArea ? Vec2{e1.y, -e1.x} : Vec2{-e1.y, e1.x};
    Vec2 m = Normalized(n0 + n1);
    float cosHalf = m.x * n0.x + m.y * n0.y;
    // Dividing by the cosine of half the turn keeps the offset at distance 1 from both edges: at a
    // square corner cosHalf is 0.707 and the offset 1.414 long. The floor of 0.5 limits spikes to
    // length 2.
    out[i] = m * (1.0f / std::max(cosHalf, 0.5f));
  }
}

// Expects the outline's vertices to sit in the mesh consecutively from `firstIndex`, in the order
// of `screen`. The outer ring repeats their colours with alpha 0, so only the opacity changes
// across the rim.
void AddFeather(Mesh& mesh, int firstIndex, const std::vector<Vec2>& screen, const std::vector<Color>& colors,
                const std::vector<Vec2>& offsets, float feather) {
  size_t n = screen.size();
  int outer0 = static_cast<int>(mesh.vertices.size());
  for (size_t i = 0; i < n; ++i) mesh.AddVertex(screen[i] + offsets[i] * feather, colors[i].WithAlpha(0));
  for (size_t i = 0; i < n; ++i) {
    int j = static_cast<int>((i + 1) % n);
    int a = firstIndex + static_cast<int>(i), b = firstIndex + j;
    int oa = outer0 + static_cast<int>(i), ob = outer0 + j;
    mesh.AddTriangle(a, b, ob);
    mesh.AddTriangle(a, ob, oa);
  }
}

// Ear clipping: repeatedly cuts off a convex corner whose triangle holds no other remaining
// vertex. Only indices are written, offset by `base`, so the caller supplies the vertices. Five
// points lose two ears and leave a last triangle, three in total.
void EarClip(Mesh& mesh, int base, const std::vector<Vec2>& p) {
  Scratch& s = Buffers();
  s.remaining.clear();
  for (int i = 0; i < static_cast<int>(p.size()); ++i) s.remaining.push_back(i);
  // The sign of a convex corner follows the winding, and screen outlines arrive in either one.
  bool ccw = SignedArea(p) > 0;
  int guard = 0;
  // A pass removes one vertex or ends the loop, so the cap matters only above 10003 points; what
  // remains is then fanned.
  while (s.remaining.size() > 3 && guard < 10000) {
    ++guard;
    bool clipped = false;
    size_t m = s.remaining.size();
    for (size_t k = 0; k < m; ++k) {
      int ia = s.remaining[(k + m - 1) % m], ib = s.remaining[k], ic = s.remaining[(k + 1) % m];
      float c = Cross(p[ib] - p[ia], p[ic] - p[ib]);
      if (ccw ? c <= 1e-7f : c >= -1e-7f) continue;  // reflex or flat
      bool empty = true;
      for (size_t q = 0; q < m && empty; ++q) {
        int iq = s.remaining[q];
        if (iq == ia || iq == ib || iq == ic) continue;
        if (PointInTriangle(p[iq], p[ia], p[ib], p[ic])) empty = false;
      }
      if (!empty) continue;
      mesh.AddTriangle(base + ia, base + ib, base + ic);
      s.remaining.erase(s.remaining.begin() + static_cast<long>(k));
      clipped = true;
      // The erase has made `m` and the positions outdated, so the search starts over.
      break;
    }
    if (!clipped) break;  // self-touching outline: fan the rest rather than lose it
  }
  // Normally three vertices are left and this adds the final triangle; more remain only after an
  // early exit.
  for (size_t k = 1; k + 1 < s.remaining.size(); ++k)
    mesh.AddTriangle(base + s.remaining[0], base + s.remaining[k], base + s.remaining[k + 1]);
}

// `segments` counts the pieces, so the end point makes one point more. Closed loops leave it out
// because it would repeat the start: four pieces of a full turn give 0°, 90°, 180° and 270°.
void Arc(std::vector<Vec2>& out, Vec2 c, Vec2 radii, float startRad, float sweepRad, int segments, bool includeEnd) {
  int n = std::max(segments, 1);
  int last = includeEnd ? n : n - 1;
  for (int i = 0; i <= last; ++i) {
    float t = startRad + sweepRad * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({c.x + std::cos(t) * radii.x, c.y + std::sin(t) * radii.y});
  }
}

// Uses the size on screen, so the same local radius gets more segments when drawn larger.
int SegmentsForLocal(const Affine2D& toScreen, float radius, float sweep = 360) {
  return SegmentsFor(radius * ScaleOf(toScreen), sweep);
}

}  // namespace

int SegmentsFor(float radiusPixels, float sweepDegrees) {
  float r = std::max(radiusPixels, 1.0f);
  // The angle at which a chord strays 0.2 pixels from its arc, from r(1 − cos(θ/2)) = 0.2. A
  // radius of 100 gives θ ≈ 0.1265 and 50 segments for the full circle; a sweep of 90° then takes
  // ceil(12.5) = 13.
  float theta = 2.0f * std::acos(std::max(1.0f - 0.2f / r, -1.0f));
  int full = static_cast<int>(std::ceil(2 * kPi / std::max(theta, 1e-3f)));
  full = std::clamp(full, 12, 256);
  return std::max(2, static_cast<int>(std::ceil(full * std::fabs(sweepDegrees) / 360.0f)));
}

// Appends without clearing `out`, as the other outline builders do, so callers reusing a buffer
// clear it first.
void OutlineCircle(std::vector<Vec2>& out, Vec2 center, float radius, int segments) {
  Arc(out, center, {radius, radius}, 0, 2 * kPi, segments, false);
}

void OutlineEllipse(std::vector<Vec2>& out, Vec2 center, Vec2 radii, int segments) {
  Arc(out, center, radii, 0, 2 * kPi, segments, false);
}

void OutlineRoundedRect(std::vector<Vec2>& out, Rect r, float radius, int cornerSegments) {
  // At most half the shorter side, or opposite corners would overlap: a 100 × 40 rectangle asked
  // for radius 30 gets 20. The rectangle's sides must not be negative, since std::clamp needs
  // ordered bounds.
  float rad = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
  if (rad <= 0) {
    out.push_back({r.x, r.y});
    out.push_back({r.x + r.width, r.y});
    out.push_back({r.x + r.width, r.y + r.height});
    out.push_back({r.x, r.y + r.height});
    return;
  }
  float x0 = r.x + rad, x1 = r.x + r.width - rad, y0 = r.y + rad, y1 = r.y + r.height - rad;
  // Four quarter turns in winding order; the straight sides are the gaps between one arc's end and
  // the next one's start. With no straight part left these two points coincide, and the fill drops
  // the repeat.
  Arc(out, {x1, y0}, {rad, rad}, -kPi / 2, kPi / 2, cornerSegments, true);
  Arc(out, {x1, y1}, {rad, rad}, 0, kPi / 2, cornerSegments, true);
  Arc(out, {x0, y1}, {rad, rad}, kPi / 2, kPi / 2, cornerSegments, true);
  Arc(out, {x0, y0}, {rad, rad}, kPi, kPi / 2, cornerSegments, true);
}

// Tips and notches alternate, so 5 points give 10 vertices 36° apart. Rotation 0 puts the first
// tip on +x.
void OutlineStar(std::vector<Vec2>& out, Vec2 c, float outerRadius, float innerRadius, int points,
                 float rotationDegrees) {
  int n = std::max(points, 2) * 2;
  for (int i = 0; i < n; ++i) {
    float t = rotationDegrees * kDeg2Rad + kPi * 2 * static_cast<float>(i) / static_cast<float>(n);
    float r = (i % 2 == 0) ? outerRadius : innerRadius;
    out.push_back({c.x + std::cos(t) * r, c.y + std::sin(t) * r});
  }
}

void OutlineHeart(std::vector<Vec2>& out, Vec2 c, float size, int segments) {
  // Classic heart curve: x = 16 sin³t, y = 13 cos t − 5 cos 2t − 2 cos 3t − cos 4t; spans 32 × ~29.
  float s = size / 33.0f;
  int n = std::max(segments, 12);
  // The curve runs clockwise (y up) as t grows, hence the countdown. Stopping before 0 avoids
  // repeating the point of t = 2π.
  for (int i = n; i > 0; --i) {  // counter-clockwise
    float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    float st = std::sin(t);
    float x = 16 * st * st * st;
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve's y runs from −17 to about 12, so adding 2.5 centres it on `c`.
    out.push_back({c.x + x * s, c.y + (y + 2.5f) * s});
  }
}

void OutlineArrow(std::vector<Vec2>& out, Vec2 c, float directionDegrees, float length, float headWidth,
                  float headLength, float shaftWidth, float cornerRadius) {
  float half = length / 2, xh = half - headLength;
  // Laid out pointing along +x around the origin, tip at (half, 0); the matrix below turns and
  // moves it.
  const Vec2 base[7] = {{-half, -shaftWidth / 2}, {xh, -shaftWidth / 2}, {xh, -headWidth / 2}, {half, 0},
                        {xh, headWidth / 2},      {xh, shaftWidth / 2},  {-half, shaftWidth / 2}};
  Affine2D m = Affine2D::TRS(c, directionDegrees, {1, 1});
  if (cornerRadius <= 0) {
    for (Vec2 p : base) out.push_back(m.Apply(p));
    return;
  }
  // Round each corner with a quadratic curve between points `cornerRadius` along its two edges.
  for (int i = 0; i < 7; ++i) {
    Vec2 prev = base[(i + 6) % 7], p = base[i], next = base[(i + 1) % 7];
    // At most half of either edge, so the curves at neighbouring corners cannot overlap.
    float d = std::min({cornerRadius, (p - prev).Length() / 2, (next - p).Length() / 2});
    Vec2 a = p + Normalized(prev - p) * d, b = p + Normalized(next - p) * d;
    const int steps = 6;
    for (int k = 0; k <= steps; ++k) {
      float t = static_cast<float>(k) / steps;
      // The corner is the control point: t = 0 gives `a`, t = 1 gives `b`, and the curve passes
      // inside the corner without reaching it.
      Vec2 q = a * ((1 - t) * (1 - t)) + p * (2 * (1 - t) * t) + b * (t * t);
      out.push_back(m.Apply(q));
    }
  }
}

// The centre comes first, and the loop closes from the arc's end back to it. The arc therefore
// needs its end point.
void OutlineSector(std::vector<Vec2>& out, Vec2 c, float radius, float startDegrees, float sweepDegrees,
                   int segments) {
  out.push_back(c);
  Arc(out, c, {radius, radius}, startDegrees * kDeg2Rad, sweepDegrees * kDeg2Rad, segments, true);
}

// Adds nothing for fewer than three distinct screen points or an almost zero area. The outline's
// vertices go in first and together, because the triangulation and the feather both index them
// from `base`.
void FillPolygon(Mesh& mesh, const Affine2D& toScreen, const std::vector<Vec2>& outline, const Paint& paint,
                 float feather) {
  Scratch& s = Buffers();
  Prepare(toScreen, outline, paint, true);
  size_t n = s.screen.size();
  if (n < 3) return;
  float area = SignedArea(s.screen);
  if (std::fabs(area) < 1e-4f) return;
  int base = static_cast<int>(mesh.vertices.size());
  for (size_t i = 0; i < n; ++i) mesh.AddVertex(s.screen[i], s.colors[i]);
  // A fan is cheaper than ear clipping but covers the shape correctly only when it is convex.
  if (IsConvex(s.screen)) {
    // Fan from the centroid so radial paints get a centre sample.
    Vec2 cl{}, cs{};
    for (size_t i = 0; i < n; ++i) cl += s.local[i], cs += s.screen[i];
    cl = cl / static_cast<float>(n);
    cs = cs / static_cast<float>(n);
    int center = mesh.AddVertex(cs, paint.At(cl));
    for (size_t i = 0; i < n; ++i)
      mesh.AddTriangle(center, base + static_cast<int>(i), base + static_cast<int>((i + 1) % n));
  } else {
    EarClip(mesh, base, s.screen);
  }
  // The feather lies wholly outside the outline, so a filled shape reaches `feather` pixels
  // further than its points.
  if (feather > 0) {
    OutwardOffsets(s.screen, area > 0, s.offsets);
    AddFeather(mesh, base, s.screen, s.colors, s.offsets, feather);
  }
}

namespace {

// The stroke of the prepared points (Buffers().screen and colors).
void StrokePrepared(Mesh& mesh, const Affine2D& toScreen, bool closed, float width, float feather) {
  Scratch& s = Buffers();
  size_t n = s.screen.size();
  if (n < 2) return;
  // `width` is in local units and `feather` in pixels, so only the width is scaled.
  float halfPx = width * ScaleOf(toScreen) / 2;
  // Thin lines keep their weight by fading instead of shrinking below a pixel.
  float alphaScale = 1;
  if (halfPx < 0.5f) {
    alphaScale = halfPx * 2;
    halfPx = 0.5f;
  }
  // Here the feather straddles the edge: halfPx 3 with feather 1 is solid to 2.5 and clear at 3.5.
  float inner = std::max(halfPx - feather * 0.5f, 0.0f), outer = halfPx + feather * 0.5f;
  s.offsets.resize(n);
  for (size_t i = 0; i < n; ++i) {
    bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    Vec2 e0 = hasPrev ? Normalized(s.screen[i] - s.screen[(i + n - 1) % n]) : Vec2{};
    Vec2 e1 = hasNext ? Normalized(s.screen[(i + 1) % n] - s.screen[i]) : Vec2{};
    // The ends of an open line have one edge only and borrow its direction, which makes them
    // square and cut off at the point.
    if (!hasPrev) e0 = e1;
    if (!hasNext) e1 = e0;
    // Either side may be the left one, since both are drawn; the winding plays no part here.
    Vec2 n0{-e0.y, e0.x}, n1{-e1.y, e1.x};
    Vec2 m = Normalized(n0 + n1);
    float cosHalf = m.x * n0.x + m.y * n0.y;
    s.offsets[i] = m * (1.0f / std::max(cosHalf, 0.5f));
  }
  // Four rails per point: outer-left (clear), left, right, outer-right (clear).
  int base = static_cast<int>(mesh.vertices.size());
  for (size_t i = 0; i < n; ++i) {
    Color c = s.colors[i];
    c.a *= alphaScale;
    mesh.AddVertex(s.screen[i] + s.offsets[i] * outer, c.WithAlpha(0));
    mesh.AddVertex(s.screen[i] + s.offsets[i] * inner, c);
    mesh.AddVertex(s.screen[i] - s.offsets[i] * inner, c);
    mesh.AddVertex(s.screen[i] - s.offsets[i] * outer, c.WithAlpha(0));
  }
  // A closed line has one more segment, from the last point back to the first.
  size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    int a = base + static_cast<int>(i) * 4, b = base + static_cast<int>((i + 1) % n) * 4;
    for (int rail = 0; rail < 3; ++rail) {
      // Without feather the inner and outer rails coincide, so the two side strips would have no
      // area.
      if (feather <= 0 && rail != 1) continue;
      mesh.AddTriangle(a + rail, b + rail, b + rail + 1);
      mesh.AddTriangle(a + rail, b + rail + 1, a + rail + 1);
    }
  }
}

}  // namespace

// The line is centred on the outline, half its width on either side.
void StrokePolygon(Mesh& mesh, const Affine2D& toScreen, const std::vector<Vec2>& outline, bool closed,
                   float width, const Paint& paint, float feather) {
  Prepare(toScreen, outline, paint, closed);
  StrokePrepared(mesh, toScreen, closed, width, feather);
}

// Does the costly cutting once, in local space. An affine map keeps convexity and containment, so
// the triangles stay usable under later `toScreen` maps as long as the map does not flatten the
// shape.
PolygonMesh Tessellate(const std::vector<Vec2>& outline) {
  PolygonMesh out;
  // Repeats are dropped as Prepare drops them on screen (a thousandth of a pixel there is far below this).
  constexpr float kSame = 1e-6f;
  for (Vec2 p : outline) {
    if (!out.points.empty() && (p - out.points.back()).Length() < kSame) continue;
    out.points.push_back(p);
  }
  if (out.points.size() > 2 && (out.points.front() - out.points.back()).Length() < kSame) out.points.pop_back();
  size_t n = out.points.size();
  // The points are kept even without triangles, so such an outline can still be stroked.
  if (n < 3 || std::fabs(SignedArea(out.points)) < 1e-12f) {
    out.triangles.clear();
    return out;
  }
  for (Vec2 p : out.points) out.center += p;
  out.center = out.center / static_cast<float>(n);
  out.convex = IsConvex(out.points);
  if (out.convex) {
    for (size_t i = 0; i < n; ++i) {
      // Index n is one past the points and stands for `center`; FillPolygon must add that vertex
      // right after them.
      out.triangles.push_back(static_cast<int>(n));
      out.triangles.push_back(static_cast<int>(i));
      out.triangles.push_back(static_cast<int>((i + 1) % n));
    }
  } else {
    Mesh cut;
    // Base 0 and an otherwise empty mesh: only the indices are wanted, and they refer to
    // `out.points`.
    EarClip(cut, 0, out.points);
    out.triangles = std::move(cut.indices);
  }
  return out;
}

// Unlike the outline version it drops no points that merge on screen, because the stored triangles
// refer to them by position.
void FillPolygon(Mesh& mesh, const Affine2D& toScreen, const PolygonMesh& polygon, const Paint& paint, float feather) {
  if (polygon.empty()) return;
  Scratch& s = Buffers();
  s.screen.clear();
  s.colors.clear();
  for (Vec2 p : polygon.points) {
    s.screen.push_back(toScreen.Apply(p));
    s.colors.push_back(paint.At(p));
  }
  size_t n = s.screen.size();
  float area = SignedArea(s.screen);
  if (std::fabs(area) < 1e-4f) return;
  int base = static_cast<int>(mesh.vertices.size());
  for (size_t i = 0; i < n; ++i) mesh.AddVertex(s.screen[i], s.colors[i]);
  // Has to follow the points directly, to land on the index n that Tessellate used.
  if (polygon.convex) mesh.AddVertex(toScreen.Apply(polygon.center), paint.At(polygon.center));
  for (size_t i = 0; i + 2 < polygon.triangles.size(); i += 3)
    mesh.AddTriangle(base + polygon.triangles[i], base + polygon.triangles[i + 1], base + polygon.triangles[i + 2]);
  if (feather > 0) {
    OutwardOffsets(s.screen, area > 0, s.offsets);
    AddFeather(mesh, base, s.screen, s.colors, s.offsets, feather);
  }
}

void StrokePolygon(Mesh& mesh, const Affine2D& toScreen, const PolygonMesh& polygon, float width, const Paint& paint,
                   float feather) {
  if (polygon.points.size() < 2) return;
  Scratch& s = Buffers();
  s.screen.clear();
  s.colors.clear();
  for (Vec2 p : polygon.points) {
    s.screen.push_back(toScreen.Apply(p));
    s.colors.push_back(paint.At(p));
  }
  StrokePrepared(mesh, toScreen, true, width, feather);
}

// Colour is sampled at the corners alone, so a radial paint centred inside does not show its
// centre. There is no feather, and the edges stay hard.
void FillRect(Mesh& mesh, const Affine2D& toScreen, Rect r, const Paint& paint) {
  Vec2 p[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  int base = static_cast<int>(mesh.vertices.size());
  for (Vec2 q : p) mesh.AddVertex(toScreen.Apply(q), paint.At(q));
  mesh.AddTriangle(base, base + 1, base + 2);
  mesh.AddTriangle(base, base + 2, base + 3);
}

void RoundedRect(Mesh& mesh, const Affine2D& toScreen, Rect rect, float radius, const Paint& paint, float feather) {
  auto& o = Buffers().outline;
  o.clear();
  OutlineRoundedRect(o, rect, radius, std::max(2, SegmentsForLocal(toScreen, radius, 90)));
  FillPolygon(mesh, toScreen, o, paint, feather);
}

void RoundedRectOutline(Mesh& mesh, const Affine2D& toScreen, Rect rect, float radius, float width,
                        const Paint& paint, float feather) {
  auto& o = Buffers().outline;
  o.clear();
  // Inset by half the width so the stroke's outer edge falls on `rect`: 100 × 60 with width 4
  // strokes a 96 × 56 path starting 2 further in, and a radius of 10 becomes 8.
  Rect mid{rect.x + width / 2, rect.y + width / 2, rect.width - width, rect.height - width};
  OutlineRoundedRect(o, mid, std::max(radius - width / 2, 0.0f), std::max(2, SegmentsForLocal(toScreen, radius, 90)));
  StrokePolygon(mesh, toScreen, o, true, width, paint, feather);
}

void Circle(Mesh& mesh, const Affine2D& toScreen, Vec2 center, float radius, const Paint& paint, float feather) {
  auto& o = Buffers().outline;
  o.clear();
  OutlineCircle(o, center, radius, SegmentsForLocal(toScreen, radius));
  FillPolygon(mesh, toScreen, o, paint, feather);
}

void Ring(Mesh& mesh, const Affine2D& toScreen, Vec2 center, float outerRadius, float innerRadius,
          const Paint& paint, float startDegrees, float sweepDegrees, float feather) {
  auto& o = Buffers().outline;
  o.clear();
  int segs = SegmentsForLocal(toScreen, outerRadius, sweepDegrees);
  // A full turn filled as one outline would touch itself along a seam, so it is stroked instead.
  if (std::fabs(sweepDegrees) >= 360.0f) {
    // A closed band: the stroke of the mid circle.
    OutlineCircle(o, center, (outerRadius + innerRadius) / 2, segs);
    StrokePolygon(mesh, toScreen, o, true, outerRadius - innerRadius, paint, feather);
    return;
  }
  float s = startDegrees * kDeg2Rad, w = sweepDegrees * kDeg2Rad;
  // Out along the outer arc, then back along the inner one with the sweep negated, which makes a
  // single loop. The shorter inner arc gets by with two thirds of the segments, 20 for 30.
  Arc(o, center, {outerRadius, outerRadius}, s, w, segs, true);
  Arc(o, center, {innerRadius, innerRadius}, s + w, -w, std::max(2, segs * 2 / 3), true);
  FillPolygon(mesh, toScreen, o, paint, feather);
}

void Star(Mesh& mesh, const Affine2D& toScreen, Vec2 center, float outerRadius, float innerRadius,
          const Paint& paint, int points, float rotationDegrees, float feather) {
  auto& o = Buffers().outline;
  o.clear();
  OutlineStar(o, center, outerRadius, innerRadius, points, rotationDegrees);
  FillPolygon(mesh, toScreen, o, paint, feather);
}

void Heart(Mesh& mesh, const Affine2D& toScreen, Vec2 center, float size, const Paint& paint, float feather) {
  auto& o = Buffers().outline;
  o.clear();
  // At least 32 segments, so the notch and the tip keep their form at small sizes.
  OutlineHeart(o, center, size, std::max(32, SegmentsForLocal(toScreen, size / 2)));
  FillPolygon(mesh, toScreen, o, paint, feather);
}

void Arrow(Mesh& mesh, const Affine2D& toScreen, Vec2 center, float directionDegrees, float length,
           const Paint& paint, float feather) {
  auto& o = Buffers().outline;
  o.clear();
  // For length 100: head 90 wide and 50 long, shaft 40 wide, corners rounded by 8.
  OutlineArrow(o, center, directionDegrees, length, length * 0.9f, length * 0.5f, length * 0.4f, length * 0.08f);
  FillPolygon(mesh, toScreen, o, paint, feather);
}

// Needs no feather because the outermost ring is already clear.
void Glow(Mesh& mesh, const Affine2D& toScreen, Vec2 center, float radius, Color inner) {
  int segs = SegmentsForLocal(toScreen, radius);
  int c = mesh.AddVertex(toScreen.Apply(center), inner);
  // Three rings fading roughly like a gaussian so the edge never shows.
  const float radii[3] = {0.35f, 0.7f, 1.0f};
  const float alphas[3] = {0.55f, 0.18f, 0.0f};
  int ringStart[3];
  for (int k = 0; k < 3; ++k) {
    ringStart[k] = static_cast<int>(mesh.vertices.size());
    for (int i = 0; i < segs; ++i) {
      float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segs);
      Vec2 p{center.x + std::cos(t) * radius * radii[k], center.y + std::sin(t) * radius * radii[k]};
      // The factors multiply the alpha of `inner`: 0.8 becomes 0.44 at 35% of the radius, 0.144 at
      // 70% and 0 at the rim.
      mesh.AddVertex(toScreen.Apply(p), inner.WithAlpha(inner.a * alphas[k]));
    }
  }
  for (int i = 0; i < segs; ++i) {
    int j = (i + 1) % segs;
    // A fan fills the innermost disc, and the loop below joins successive rings with two triangles
    // per segment.
    mesh.AddTriangle(c, ringStart[0] + i, ringStart[0] + j);
    for (int k = 0; k < 2; ++k) {
      mesh.AddTriangle(ringStart[k] + i, ringStart[k + 1] + i, ringStart[k + 1] + j);
      mesh.AddTriangle(ringStart[k] + i, ringStart[k + 1] + j, ringStart[k] + j);
    }
  }
}

}  // namespace shapes
}  // namespace engine
