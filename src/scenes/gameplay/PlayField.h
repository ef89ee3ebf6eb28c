#pragma once
// The play field of the gameplay scene: the gameplay controller, the four lanes (buttons with their skeletons
// at the bottom, incoming-note indicators, a hold effect each), the hint text, the note and hit-effect
// templates, beat reactions on a few decorations and the camera fit.
//
// Object names, for scripts and dumps: GameplayController, groupTap, lsButton0..3 (the button skeletons),
// OnTouchDown0..3 (the pressable lane areas), lsEffectObjectMoveDown0..3, objEffectScore0..3, objTut/txt,
// CameraSize; notes are noteTemplate (img, transTrail), hit effects effectArrow0..3.

#include <array>

#include "core/Lanes.h"
#include "engine/object/Prefab.h"

namespace engine {
class Scene;
}

namespace scenes {

// World x of each lane (from the lane table), and the target line's y.
inline constexpr std::array<float, lanes::kCount> kLaneX = lanes::Xs();
inline constexpr float kTargetLineY = -3.5f;

// Builds the play field into the scene being loaded (the gameplay scene's "PlayField" content).
void BuildPlayField(engine::Scene& scene);

// The templates, alive for the whole run.
[[nodiscard]] const engine::Prefab& NotePrefab();
[[nodiscard]] const engine::Prefab& HitEffectPrefab(int lane);
// The hit-rating picture (an ObjectPerfect on a world sprite) for the play screen's objStateTemplate.
[[nodiscard]] const engine::Prefab& RatingPrefab();

}  // namespace scenes
