#pragma once
// ObjectPerfect: the hit-rating picture shown over the lanes for each judgement: it pops in, stays a moment,
// fades out and goes back to its pool.

#include <array>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class SpriteRenderer;
}

class ObjectPerfect : public engine::Component {
 public:
  static constexpr float kPopSeconds = 0.2f;
  static constexpr float kStartScale = 0.75f;
  static constexpr float kHoldSeconds = 0.7f;
  static constexpr float kFadeOutSeconds = 0.7f;

  engine::Handle<engine::SpriteRenderer> image;
  // 0 miss, 1 good, 2 perfect.
  std::array<std::string, 3> lsSprite{"rating_miss", "rating_good", "rating_perfect"};

  // Shows the picture for `state` (0-2), cancelling what the previous judgement left running.
  void Setup(int state);
  // Takes the picture away at once, with whatever pop or fade it was in.
  void Hide();
};
