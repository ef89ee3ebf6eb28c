#pragma once
// TextTut: the hint over the lanes. It fades out while a lane is pressed and comes back a second after the
// last lane is released.

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Text;
}

class TextTut : public engine::Component {
 public:
  engine::Handle<engine::Text> txt;

  // false: fades to clear over 0.2 s. true: clear at once, then after 1 s fades to opaque over 0.5 s.
  // Either way a fade still running is dropped first.
  void SetActive(bool active);

  static constexpr float kFadeOutSeconds = 0.2f;
  static constexpr float kFadeInDelaySeconds = 1.0f;
  static constexpr float kFadeInSeconds = 0.5f;
};
