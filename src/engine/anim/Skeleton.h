#pragma once
// Skeleton: one figure's current pose over a shared SkeletonData — each bone's local values, each slot's tint,
// and the bones' matrices into skeleton space.

#include <memory>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace engine::anim {

struct BonePose {
  Vec2 position{};
  float rotation = 0;
  Vec2 scale{1, 1};
};

// Local bone values and slot tints; the thing animations write and mixes blend.
struct Pose {
  std::vector<BonePose> bones;
  std::vector<Color> slots;
};

// a + (b − a) × t, channel by channel.
void BlendPose(const Pose& a, const Pose& b, float t, Pose& out);

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  [[nodiscard]] const SkeletonData& data() const { return *data_; }
  [[nodiscard]] const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

  // The rest pose of the data.
  [[nodiscard]] const Pose& setupPose() const { return setup_; }
  void SetToSetupPose() { pose = setup_; }
  // Recomputes worldMatrices from `pose`; call after changing it.
  void UpdateWorldTransform();

  Pose pose;
  // Bone space → skeleton space, by bone index.
  std::vector<Affine2D> worldMatrices;

 private:
  std::shared_ptr<const SkeletonData> data_;
  Pose setup_;
};

}  // namespace engine::anim
