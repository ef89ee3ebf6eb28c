/*
 * Keeps a time-stamped list of where the object has been and turns it into a two-sided triangle
 * strip. LateUpdate feeds the game time to Step, which drops old points and records the current
 * position, and Draw later reads the same list, oldest first.
 */
#include "engine/anim/Trail.h"

#include <cmath>

#include "engine/object/Object.h"
#include "engine/object/Time.h"

namespace engine::anim {

void Trail::Step(double now) {
  now_ = now;
  size_t expired = 0;
  while (expired < points_.size() && now - points_[expired].born > time) ++expired;
  // Expiry comes before the emitting check, so a trail that has stopped emitting still shrinks
  // away.
  if (expired) points_.erase(points_.begin(), points_.begin() + static_cast<long>(expired));
  if (!emitting) return;
  Vec2 here = object().transform.position().xy();
  if (!points_.empty() && (here - points_.back().position).Length() < minVertexDistance) {
    // The head follows the object exactly even between recorded points.
    if (points_.size() >= 2) points_.back() = {here, now};
    return;
  }
  if (points_.size() >= static_cast<size_t>(maxPoints)) points_.erase(points_.begin());
  points_.push_back({here, now});
}

void Trail::Draw(Renderer& renderer) {
  if (points_.size() < 2) return;
  Affine2D toScreen = canvasSpace ? renderer.CanvasToScreen() : renderer.WorldToScreen();
  Mesh& mesh = renderer.Scratch();
  size_t n = points_.size();
  for (size_t i = 0; i < n; ++i) {
    // 0 at the tail (oldest), 1 at the head.
    float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 1;
    Vec2 p = points_[i].position;
    // The newest point has no successor and borrows the direction of the segment before it; the
    // size check above guarantees one exists.
    Vec2 dir = i + 1 < n ? points_[i + 1].position - p : p - points_[i - 1].position;
    float len = dir.Length();
    Vec2 normal = len > 1e-6f ? Vec2{-dir.y / len, dir.x / len} : Vec2{1, 0};
    float half = Lerp(endWidth, startWidth, t) / 2;
    Color c = Lerp(endColor, startColor, t);
    mesh.AddVertex(toScreen.Apply(p + normal * half), c);
    mesh.AddVertex(toScreen.Apply(p - normal * half), c);
    if (i > 0) {
      // Vertices come in pairs, so at i = 1 b is 2 and the triangles are 0,1,2 and 1,3,2. The
      // numbering starts at zero and so relies on an empty scratch mesh.
      int b = static_cast<int>(2 * i);
      mesh.AddTriangle(b - 2, b - 1, b);
      mesh.AddTriangle(b - 1, b + 1, b);
    }
  }
  renderer.DrawMesh(mesh);
}

bool Trail::IsVisible() const { return points_.size() >= 2 && object().activeInHierarchy(); }

void Trail::OnEnable() { Register(); }

// Points are kept while hidden, as with any trail: a pooled object's owner clears them (FixTrailEffect).
void Trail::OnDisable() { Unregister(); }

void Trail::LateUpdate() { Step(Time::Current().time); }

}  // namespace engine::anim
