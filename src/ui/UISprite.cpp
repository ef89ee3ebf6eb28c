/*
 * Passes picture, tint and visibility changes on to one engine image; calls made before an image
 * is bound are dropped, not remembered.
 */
#include "ui/UISprite.h"

#include "engine/canvas/Image.h"
#include "engine/object/Object.h"

void UISprite::SetSprite(std::string_view spriteName) {
  if (!Atlas || !image) return;
  image->sprite = Atlas->Find(spriteName);
}

void UISprite::SetAlpha(float alpha) {
  if (image) image->color.a = alpha;
}

void UISprite::SetColor(engine::Color c) {
  if (image) image->color = c;
}

void UISprite::MakePixelPerfect() {
  if (image) image->SetNativeSize();
}

// Only the image is disabled; the object's own active state is not touched.
void UISprite::Hide() {
  if (image) image->SetEnabled(false);
}

void UISprite::Show() {
  if (image) image->SetEnabled(true);
}

void UISprite::Start() {
  if (!image) image = engine::Handle<engine::Image>(GetComponent<engine::Image>());
}
