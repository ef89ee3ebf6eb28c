#pragma once
// Easing curves: map linear progress t in [0, 1] to eased progress.

namespace engine::tween {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic,
  InBounce, OutBounce,
  // Blinks between start and end `overshoot` times (whole number, at least 1), ending at the end value.
  Flash,
};

// `overshoot`: the back curves' overshoot, the elastic amplitude, the flash count. <0 takes the curve's own default.
[[nodiscard]] float Evaluate(Ease ease, float t, float overshoot = -1);

}  // namespace engine::tween
