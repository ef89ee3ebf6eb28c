/*
 * Keeps a text and a colour in the label itself and copies them to whichever outputs are attached;
 * showing and hiding toggle those outputs, not the label's object.
 */
#include "ui/UILabel.h"

#include "engine/canvas/Text.h"

void UILabel::SetText(std::string value) {
  myValue = std::move(value);
  if (plainText) plainText->text = myValue;
  if (richText) richText->text = myValue;
}

void UILabel::SetColor(engine::Color value) {
  myColor = value;
  if (plainText) plainText->color = value;
  if (richText) richText->color = value;
}

void UILabel::Show() {
  if (plainText) plainText->SetEnabled(true);
  if (richText) richText->SetEnabled(true);
}

void UILabel::Hide() {
  if (plainText) plainText->SetEnabled(false);
  if (richText) richText->SetEnabled(false);
}

// With no output attached, the colour set earlier stays.
void UILabel::Start() {
  if (plainText) myColor = plainText->color;
  if (richText) myColor = richText->color;
}
