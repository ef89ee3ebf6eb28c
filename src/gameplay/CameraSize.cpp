/*
 * Fits the orthographic camera to the screen's aspect on enable and again whenever the screen size
 * differs from the one last fitted.
 */
#include "gameplay/CameraSize.h"

#include "engine/object/Object.h"
#include "engine/render/Renderer.h"

CameraSize::Fit CameraSize::FitFor(float aspect, float orthographicSize) {
  Fit fit;
  fit.orthographicSize = orthographicSize;
  // An aspect of 0.5 gives 2.8125 / 0.5 = 5.625, and the next line then raises the camera by 0.625
  // * 0.9 = 0.5625.
  if (aspect > 0 && aspect < kReferenceAspect) fit.orthographicSize = kHalfWidth / aspect;
  if (fit.orthographicSize > 5) fit.position = {0, (fit.orthographicSize - 5) * 0.9f, kCameraZ};
  return fit;
}

void CameraSize::OnEnable() { FitCamera(); }

void CameraSize::Update() {
  const engine::Renderer* renderer = engine::Renderer::Current();
  if (renderer && !(renderer->screenSize() == fittedFor_)) FitCamera();
}

void CameraSize::FitCamera() {
  engine::Renderer* renderer = engine::Renderer::Current();
  if (!renderer) return;
  const engine::Vec2 screen = renderer->screenSize();
  if (screen.y <= 0) return;
  engine::Camera& camera = renderer->camera();
  // Kept once, so refits do not build on an already enlarged size.
  if (sceneSize_ < 0) sceneSize_ = camera.orthographicSize;
  fittedFor_ = screen;
  const Fit fit = FitFor(screen.x / screen.y, sceneSize_);
  camera.orthographicSize = fit.orthographicSize;
  camera.position = fit.position.xy();
  transform().localPosition = fit.position;
}
