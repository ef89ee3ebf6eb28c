#pragma once
// RectMask: children draw and take the pointer only inside this element's rectangle (its axis-aligned box
// on the screen when the element is rotated).

#include "engine/object/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
