#include "engine/anim/SkeletonAnimation.h"

#include "engine/object/Object.h"
#include "engine/object/Time.h"

namespace engine::anim {

void DrawSkeleton(Renderer& renderer, const Skeleton& skeleton, const Affine2D& toScreen, Color tint) {
  const SkeletonData& data = skeleton.data();
  for (size_t i = 0; i < data.slots.size(); ++i) {
    const SlotData& slot = data.slots[i];
    const AttachmentData& att = slot.attachment;
    Color slotTint = skeleton.pose.slots[i] * tint;
    if (att.kind == AttachmentData::Kind::None || slotTint.a <= 0.002f) continue;
    Affine2D m = toScreen * skeleton.worldMatrices[slot.bone];
    if (att.kind == AttachmentData::Kind::Shape) {
      if (att.lineWidth > 0) {
        // The line goes first so the fill covers its inner half: each part gets a clean outer edge.
        Mesh& mesh = renderer.Scratch();
        shapes::StrokePolygon(mesh, m, att.outline, true, att.lineWidth, Paint(att.line * slotTint));
        renderer.DrawMesh(mesh);
      }
      Paint paint = att.gradient ? Paint::Linear({0, att.gradientTop}, att.fill * slotTint, {0, att.gradientBottom},
                                                 att.fillBottom * slotTint)
                                 : Paint(att.fill * slotTint);
      renderer.FillShape(att.outline, m, paint);
    } else {
      const Sprite* sprite = renderer.atlas().Find(att.picture);
      if (!sprite) continue;
      Rect rect{att.center.x - att.size.x / 2, att.center.y - att.size.y / 2, att.size.x, att.size.y};
      renderer.DrawSprite(*sprite, m, rect, att.fill * slotTint);
    }
  }
}

void SkeletonAnimation::Initialize(bool overwrite) {
  if (!skeletonData) {
    skeleton_.reset();
    state_.reset();
    return;
  }
  if (!overwrite && skeleton_ && skeleton_->dataPtr() == skeletonData) return;
  float mix = state_ ? state_->defaultMix : kDefaultMixSeconds;
  skeleton_ = std::make_unique<Skeleton>(skeletonData);
  state_ = std::make_unique<AnimationState>(skeletonData);
  state_->defaultMix = mix;
}

void SkeletonAnimation::ClearState() {
  if (!state_) return;
  state_->ClearTracks();
  skeleton_->SetToSetupPose();
  skeleton_->UpdateWorldTransform();
}

std::string_view SkeletonAnimation::CurrentName() const { return state_ ? state_->CurrentName(0) : std::string_view(); }

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
  return state_ ? state_->SetAnimation(track, name, loop) : nullptr;
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  return state_ ? state_->AddAnimation(track, name, loop, delay) : nullptr;
}

void SkeletonAnimation::Advance(float deltaSeconds) {
  if (state_) state_->Update(deltaSeconds * timeScale);
}

void SkeletonAnimation::UpdatePose() {
  if (state_) state_->Apply(*skeleton_);
}

Affine2D SkeletonAnimation::ToScreen(Renderer& renderer) const {
  Affine2D base = space == DrawSpace::Canvas ? renderer.CanvasToScreen() : renderer.WorldToScreen();
  Affine2D m = base * object().transform.WorldMatrix();
  if (flipX) m = m * Affine2D{-1, 0, 0, 1, 0, 0};
  return m;
}

void SkeletonAnimation::Draw(Renderer& renderer) { DrawAt(renderer, ToScreen(renderer)); }

void SkeletonAnimation::DrawAt(Renderer& renderer, const Affine2D& toScreen, float alpha) {
  if (!skeleton_ || color.a * alpha <= 0) return;
  UpdatePose();
  DrawSkeleton(renderer, *skeleton_, toScreen, color.WithAlpha(color.a * alpha));
}

bool SkeletonAnimation::IsVisible() const { return skeleton_ && object().activeInHierarchy() && color.a > 0; }

void SkeletonAnimation::Awake() {
  if (skeletonData && !skeleton_) Initialize(false);
}

void SkeletonAnimation::OnEnable() {
  if (!drawnByOwner) Register();
}

void SkeletonAnimation::OnDisable() { Unregister(); }

void SkeletonAnimation::Update() { Advance(Time::deltaTime); }

}  // namespace engine::anim
