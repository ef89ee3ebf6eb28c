/*
 * Caches the component's own transform on enabling and the current renderer's camera on request.
 */
#include "ui/UIFollowWorld.h"

#include "engine/object/Object.h"
#include "engine/render/Renderer.h"

void UIFollowWorld::OnEnable() { myTrans = &transform(); }

void UIFollowWorld::RegisterTarget() {
  engine::Renderer* renderer = engine::Renderer::Current();
  cam = renderer ? &renderer->camera() : nullptr;
}
