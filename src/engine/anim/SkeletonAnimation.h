#pragma once
// SkeletonAnimation: a component that shows a skeleton at its object's transform and plays its animations.
//
// Typical use: `ske->skeletonData = library.Skeleton("dottie"); ske->Initialize(true);
// ske->state()->SetAnimation(0, "idle", true);`. Time advances in Update by the game's frame time × timeScale;
// the pose is worked out when the figure is drawn (or by UpdatePose), so hidden figures cost nothing.

#include <memory>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/object/Component.h"
#include "engine/render/Renderer.h"

namespace engine::anim {

// Which space the object's transform is in when the component draws itself.
enum class DrawSpace { World, Canvas };

// Draws every slot of `skeleton` in its current matrices; `toScreen` maps skeleton space to screen pixels.
void DrawSkeleton(Renderer& renderer, const Skeleton& skeleton, const Affine2D& toScreen, Color tint);

class SkeletonAnimation : public Component, public Drawable {
 public:
  // The data shown after the next Initialize.
  std::shared_ptr<const SkeletonData> skeletonData;
  // Speed of every track (1 = as authored); the game's time scale applies on top.
  float timeScale = 1;
  Color color = Color::White();
  bool flipX = false;
  DrawSpace space = DrawSpace::World;
  // Set when a parent (a canvas) draws this figure itself through DrawAt; it then never registers alone.
  bool drawnByOwner = false;

  // Builds the skeleton and a fresh animation state from `skeletonData`. Without `overwrite`, does nothing
  // when that data is already shown. With no data, the component shows nothing.
  void Initialize(bool overwrite);
  // Stops every track and returns the figure to its rest pose.
  void ClearState();

  // nullptr until initialised with data.
  [[nodiscard]] AnimationState* state() const { return state_.get(); }
  [[nodiscard]] Skeleton* skeleton() const { return skeleton_.get(); }
  [[nodiscard]] bool valid() const { return skeleton_ != nullptr; }
  // Track 0's animation name; "" when nothing plays.
  [[nodiscard]] std::string_view CurrentName() const;

  // Shorthands for state(); they do nothing (and return nullptr) before initialisation.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);

  // Advances the tracks as Update would (tests and the gallery step figures without an engine frame).
  void Advance(float deltaSeconds);
  // Applies the tracks to the skeleton's pose now.
  void UpdatePose();

  // Skeleton space → screen for this object in its space, with flipX.
  [[nodiscard]] Affine2D ToScreen(Renderer& renderer) const;
  void Draw(Renderer& renderer) override;
  // Draws with an explicit skeleton-to-screen map, faded by `alpha` (a canvas passes its groups' alpha).
  void DrawAt(Renderer& renderer, const Affine2D& toScreen, float alpha = 1);
  [[nodiscard]] bool IsVisible() const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
};

}  // namespace engine::anim
