/*
 * Turns local bone values into skeleton-space matrices and blends two poses. The rest pose is
 * copied from the shared data once, and pose starts as a copy of it.
 */
#include "engine/anim/Skeleton.h"

namespace engine::anim {

// Sizes come from a, so b needs at least as many bones and slots. Rotations blend as plain numbers
// without wrapping: 350 and 10 meet at 180.
void BlendPose(const Pose& a, const Pose& b, float t, Pose& out) {
  out.bones.resize(a.bones.size());
  out.slots.resize(a.slots.size());
  for (size_t i = 0; i < a.bones.size(); ++i) {
    out.bones[i].position = Lerp(a.bones[i].position, b.bones[i].position, t);
    out.bones[i].rotation = Lerp(a.bones[i].rotation, b.bones[i].rotation, t);
    out.bones[i].scale = Lerp(a.bones[i].scale, b.bones[i].scale, t);
  }
  for (size_t i = 0; i < a.slots.size(); ++i) out.slots[i] = Lerp(a.slots[i], b.slots[i], t);
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  setup_.bones.reserve(data_->bones.size());
  for (const BoneData& b : data_->bones) setup_.bones.push_back({b.position, b.rotation, b.scale});
  setup_.slots.reserve(data_->slots.size());
  for (const SlotData& s : data_->slots) setup_.slots.push_back(s.color);
  pose = setup_;
  // UpdateWorldTransform writes by index and never resizes, so the matrices need their full size
  // first.
  worldMatrices.resize(data_->bones.size());
  UpdateWorldTransform();
}

void Skeleton::UpdateWorldTransform() {
  for (size_t i = 0; i < data_->bones.size(); ++i) {
    const BonePose& p = pose.bones[i];
    Affine2D local = Affine2D::TRS(p.position, p.rotation, p.scale);
    int parent = data_->bones[i].parent;
    // Parents come first in the list, so their matrices are already up to date.
    worldMatrices[i] = parent < 0 ? local : worldMatrices[parent] * local;
  }
}

}  // namespace engine::anim
