#pragma once
// UIItem: a cell showing an item's icon (by code name) and its quantity.

#include <string>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Button;
}

class UILabel;
class UISprite;

class UIItem : public engine::Component {
 public:
  engine::Handle<UISprite> ItemIcon;
  engine::Handle<UILabel> QuantityLb;
  engine::Handle<engine::Button> Interaction;
  std::string CodeName;
  int32_t ItemIndex = 0;
  bool PixelPerfect = false;

  // The quantity in grouped thousands; the icon is the atlas picture named `codeName`.
  void Init(std::string codeName, int64_t quantity);
};
