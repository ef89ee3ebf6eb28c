#pragma once
// Building blocks of the panel templates: elements placed by centre and size on the 1080 × 1920 canvas
// (origin at the parent's centre, y up), pictures, labels, buttons with captions, and the panel shell (the
// panel object with its Root canvas and fade group) that every template starts from.

#include <functional>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/object/Object.h"
#include "engine/object/Prefab.h"
#include "engine/render/Sprite.h"
#include "scenes/art/GameArt.h"
#include "ui/UIPanel.h"

namespace scenes::panels {

namespace pal = art::palette;

inline engine::Object* Element(engine::Object& parent, const std::string& name, engine::Vec2 centre,
                               engine::Vec2 size) {
  engine::Object* o = parent.AddChild(name);
  o->AddComponent<engine::RectTransform>()->sizeDelta = size;
  o->transform.localPosition = {centre.x, centre.y, 0};
  return o;
}

inline engine::Object* Stretched(engine::Object& parent, const std::string& name) {
  engine::Object* o = parent.AddChild(name);
  o->AddComponent<engine::RectTransform>()->Stretch();
  return o;
}

inline engine::Image* Picture(engine::Object& o, const char* sprite, engine::Color color = engine::Color::White(),
                              engine::Image::Type type = engine::Image::Type::Simple) {
  auto* img = o.AddComponent<engine::Image>();
  img->sprite = engine::SpriteAtlas::Get(sprite);
  img->color = color;
  img->type = type;
  return img;
}

inline engine::Image* Sliced(engine::Object& o, const char* sprite) {
  return Picture(o, sprite, engine::Color::White(), engine::Image::Type::Sliced);
}

// A dimmed full-screen backdrop that also catches every touch meant for what lies below.
inline engine::Image* Dim(engine::Object& root, float alpha = 0.62f) {
  return Picture(*Stretched(root, "imgDim"), "white", engine::Color(0.03f, 0.02f, 0.08f, alpha));
}

inline engine::Text* Label(engine::Object& o, const std::string& text, float size, engine::Color color = pal::kCream,
                           bool bold = true) {
  auto* t = o.AddComponent<engine::Text>();
  t->text = text;
  t->style.size = size;
  t->style.bold = bold;
  t->color = color;
  t->style.shadowOffset = {0, -4};
  return t;
}

// A number (gold, lives, a score, a price): a label that shrinks to keep any number up to the largest inside
// its box.
inline engine::Text* NumberLabel(engine::Object& o, const std::string& text, float size,
                                 engine::Color color = pal::kCream) {
  engine::Text* t = Label(o, text, size, color);
  t->style.shrinkToFit = true;
  return t;
}

// A sliced button with a centred caption; `onClick` runs on a click.
inline engine::Button* CaptionButton(engine::Object& parent, const std::string& name, const std::string& caption,
                                     engine::Vec2 centre, engine::Vec2 size, const char* sprite,
                                     std::function<void()> onClick, float captionSize = 60) {
  engine::Object* b = Element(parent, name, centre, size);
  Sliced(*b, sprite);
  auto* button = b->AddComponent<engine::Button>();
  Label(*Stretched(*b, "txt"), caption, captionSize);
  button->onClick.AddListener(button, std::move(onClick));
  return button;
}

// A button drawn by one picture (an icon).
inline engine::Button* IconButton(engine::Object& parent, const std::string& name, const char* sprite,
                                  engine::Vec2 centre, engine::Vec2 size, std::function<void()> onClick) {
  engine::Object* b = Element(parent, name, centre, size);
  Picture(*b, sprite);
  auto* button = b->AddComponent<engine::Button>();
  button->onClick.AddListener(button, std::move(onClick));
  return button;
}

// The panel object named after its id, a stretched Root canvas with a fade group, and `content` inside Root.
template <class PanelT>
engine::Prefab PanelShell(UI_PANEL id, UIPanel::ANIM_IN in, UIPanel::ANIM_OUT out, float inTime, float outTime,
                          std::function<void(PanelT& panel, engine::Object& root)> content) {
  return engine::Prefab{std::string(ToString(id)), [=](engine::Object& panelObject) {
                          panelObject.AddComponent<engine::RectTransform>()->Stretch();
                          auto* panel = panelObject.AddComponent<PanelT>();
                          panel->animIn = in;
                          panel->animOut = out;
                          panel->animInTime = inTime;
                          panel->animOutTime = outTime;
                          engine::Object* root = Stretched(panelObject, "Root");
                          panel->Root = root->AddComponent<engine::Canvas>();
                          panel->RootGraphic = root->AddComponent<engine::CanvasGroup>();
                          content(*panel, *root);
                        }};
}

}  // namespace scenes::panels
