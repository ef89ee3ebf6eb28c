#pragma once
// Mesh: triangles in screen pixels (x right, y down), ready for SDL_RenderGeometry. Reuse one Mesh across
// frames (Clear keeps capacity) so steady drawing allocates nothing.

#include <SDL.h>

#include <vector>

#include "engine/object/Math.h"

namespace engine {

inline SDL_Color ToSDLColor(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

struct Mesh {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  void Reserve(size_t vertexCount, size_t indexCount) {
    vertices.reserve(vertexCount);
    indices.reserve(indexCount);
  }
  [[nodiscard]] bool empty() const { return indices.empty(); }
  // Index of the added vertex. `uv` is only read when the mesh is drawn with a texture.
  int AddVertex(Vec2 screen, Color color, Vec2 uv = {}) {
    vertices.push_back({{screen.x, screen.y}, ToSDLColor(color), {uv.x, uv.y}});
    return static_cast<int>(vertices.size()) - 1;
  }
  void AddTriangle(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
};

}  // namespace engine
