/*
 * Fills an item cell; a missing label or icon is skipped, while the code name is kept regardless.
 */
#include "ui/UIItem.h"

#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "util/Utils.h"

void UIItem::Init(std::string codeName, int64_t quantity) {
  CodeName = std::move(codeName);
  if (QuantityLb) QuantityLb->SetText(Utils::ToFormatString(quantity));
  if (ItemIcon) {
    ItemIcon->SetSprite(CodeName);
    if (PixelPerfect) ItemIcon->MakePixelPerfect();
  }
}
