/*
 * Maps points between screen pixels and canvas units through a single matrix and its inverse, so
 * the two directions agree.
 */
#include "engine/canvas/CanvasSpace.h"

#include "engine/render/Renderer.h"

namespace engine::canvas_space {

Affine2D CanvasToScreen() {
  if (Renderer* r = Renderer::Current()) return r->CanvasToScreen();
  // Flips y: canvas y 0 becomes pixel row 1920, and 1920 becomes row 0.
  return {1, 0, 0, -1, 0, kReference.y};
}

Vec2 CanvasSize() {
  if (Renderer* r = Renderer::Current()) return r->canvasSize();
  return kReference;
}

Vec2 ScreenToCanvas(Vec2 screenPixels) { return CanvasToScreen().Inverse().Apply(screenPixels); }

Vec2 CanvasToScreenPoint(Vec2 canvasPoint) { return CanvasToScreen().Apply(canvasPoint); }

}  // namespace engine::canvas_space
