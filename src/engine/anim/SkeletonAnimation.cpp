/*
 * Plays animations on a skeleton and draws the posed figure slot by slot. Update only moves the
 * tracks forward; the pose is applied in DrawAt, just before DrawSkeleton reads it. Initialize
 * creates the skeleton and the animation state together and drops them together, so the other
 * methods test one pointer and may then use both.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <cmath>

#include "engine/anim/SkeletonPictures.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"

namespace engine::anim {

// Slots are drawn in list order, each with its own draw call, so later slots cover earlier ones. A
// shape uses its prepared picture when there is a valid one and is otherwise drawn from its
// geometry.
void DrawSkeleton(Renderer& renderer, const Skeleton& skeleton, const Affine2D& toScreen, Color tint) {
  const SkeletonData& data = skeleton.data();
  // The root of the determinant is the map's overall scale: 100 pixels per unit both ways gives
  // 10000, hence 100. A mirrored map has a negative determinant, so the absolute value is needed.
  const SkeletonPictures* pictures =
      SkeletonPictures::For(renderer, skeleton.dataPtr(), std::sqrt(std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c)));
  for (size_t i = 0; i < data.slots.size(); ++i) {
    const SlotData& slot = data.slots[i];
    const AttachmentData& att = slot.attachment;
    Color slotTint = skeleton.pose.slots[i] * tint;
    if (att.kind == AttachmentData::Kind::None || slotTint.a <= 0.002f) continue;
    // Attachment geometry is in bone space, so the bone's matrix applies first and the screen map
    // second.
    Affine2D m = toScreen * skeleton.worldMatrices[slot.bone];
    if (att.kind == AttachmentData::Kind::Shape) {
      if (pictures && pictures->slots[i].valid) {
        const SlotPicture& p = pictures->slots[i];
        Mesh& mesh = renderer.Scratch();
        const Rect& r = p.local;
        // The page holds colour multiplied by coverage, so the tint's colour is multiplied by its alpha too.
        const Color k{slotTint.r * slotTint.a, slotTint.g * slotTint.a, slotTint.b * slotTint.a, slotTint.a};
        int a = mesh.AddVertex(m.Apply({r.x, r.y}), k, p.uvLowerLeft);
        int b = mesh.AddVertex(m.Apply({r.x + r.width, r.y}), k, {p.uvUpperRight.x, p.uvLowerLeft.y});
        int c = mesh.AddVertex(m.Apply({r.x + r.width, r.y + r.height}), k, p.uvUpperRight);
        int d = mesh.AddVertex(m.Apply({r.x, r.y + r.height}), k, {p.uvLowerLeft.x, p.uvUpperRight.y});
        // The two triangles share the diagonal from lower left to upper right.
        mesh.AddTriangle(a, b, c);
        mesh.AddTriangle(a, c, d);
        renderer.DrawMesh(mesh, pictures->texture);
        continue;
      }
      Paint paint = att.gradient ? Paint::Linear({0, att.gradientTop}, att.fill * slotTint, {0, att.gradientBottom},
                                                 att.fillBottom * slotTint)
                                 : Paint(att.fill * slotTint);
      Mesh& mesh = renderer.Scratch();
      if (att.polygon.points.empty()) {
        // Data built in code rather than read carries only its outline.
        if (att.lineWidth > 0) shapes::StrokePolygon(mesh, m, att.outline, true, att.lineWidth, Paint(att.line * slotTint));
        shapes::FillPolygon(mesh, m, att.outline, paint);
      } else {
        // The line goes first so the fill covers its inner half: each part gets a clean outer edge.
        if (att.lineWidth > 0) shapes::StrokePolygon(mesh, m, att.polygon, att.lineWidth, Paint(att.line * slotTint));
        shapes::FillPolygon(mesh, m, att.polygon, paint);
      }
      renderer.DrawMesh(mesh);
    } else {
      const Sprite* sprite = renderer.atlas().Find(att.picture);
      if (!sprite) continue;
      Rect rect{att.center.x - att.size.x / 2, att.center.y - att.size.y / 2, att.size.x, att.size.y};
      renderer.DrawSprite(*sprite, m, rect, att.fill * slotTint);
    }
  }
}

// Rebuilding discards the old skeleton and state, so pointers obtained earlier from skeleton(),
// state() or a track entry must not be kept across it.
void SkeletonAnimation::Initialize(bool overwrite) {
  if (!skeletonData) {
    skeleton_.reset();
    state_.reset();
    return;
  }
  if (!overwrite && skeleton_ && skeleton_->dataPtr() == skeletonData) return;
  // The caller's mix time outlives the state it was set on.
  float mix = state_ ? state_->defaultMix : kDefaultMixSeconds;
  skeleton_ = std::make_unique<Skeleton>(skeletonData);
  state_ = std::make_unique<AnimationState>(skeletonData);
  state_->defaultMix = mix;
}

void SkeletonAnimation::ClearState() {
  if (!state_) return;
  state_->ClearTracks();
  // The matrices are derived from the pose, so they are refreshed right after the reset.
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
  // The mirror is the rightmost factor, so it acts in skeleton space before the object's
  // transform: a point at x = 2 goes to -2 and the object's position is unaffected.
  if (flipX) m = m * Affine2D{-1, 0, 0, 1, 0, 0};
  return m;
}

void SkeletonAnimation::Draw(Renderer& renderer) { DrawAt(renderer, ToScreen(renderer)); }

void SkeletonAnimation::DrawAt(Renderer& renderer, const Affine2D& toScreen, float alpha) {
  // A fully faded figure also skips the pose work; its tracks still advance through Update.
  if (!skeleton_ || color.a * alpha <= 0) return;
  UpdatePose();
  DrawSkeleton(renderer, *skeleton_, toScreen, color.WithAlpha(color.a * alpha));
}

bool SkeletonAnimation::IsVisible() const { return skeleton_ && object().activeInHierarchy() && color.a > 0; }

void SkeletonAnimation::Awake() {
  // Keeps a skeleton that was already built by an earlier Initialize call.
  if (skeletonData && !skeleton_) Initialize(false);
}

void SkeletonAnimation::OnEnable() {
  if (!drawnByOwner) Register();
}

void SkeletonAnimation::OnDisable() { Unregister(); }

void SkeletonAnimation::Update() { Advance(Time::Current().deltaTime); }

}  // namespace engine::anim
