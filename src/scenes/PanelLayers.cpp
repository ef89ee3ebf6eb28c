// The panel manager as the splash scene holds it: the root canvas with its four layers, the loading overlay
// and the catalogue of every panel template.

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/object/Object.h"
#include "engine/object/Engine.h"
#include "engine/render/Sprite.h"
#include "scenes/PanelLayers.h"
#include "scenes/art/GameArt.h"
#include "ui/GUIManager.h"
#include "ui/PanelInstance.h"
#include "ui/UILoading.h"
#include "ui/UISprite.h"

namespace scenes {
namespace {

using engine::Object;
namespace pal = art::palette;

// Makes one full-size child canvas on the given draw layer. BuildPanelManager calls it four times,
// and the canvas it returns is also the way back to the child object, as the loading overlay uses
// it.
engine::Canvas* Layer(Object& root, const char* name, engine::DrawLayer drawLayer) {
  Object* o = root.AddChild(name);
  o->AddComponent<engine::RectTransform>()->Stretch();
  auto* canvas = o->AddComponent<engine::Canvas>();
  canvas->SetLayer(drawLayer);
  return canvas;
}

// Builds the overlay tree under the loading layer's object and fills in what UILoading points at:
// its canvas, background, bar fill and label. A new part that UILoading drives has to be wired
// here too.
UILoading* LoadingOverlay(Object& layer) {
  Object* o = layer.AddChild("LoadingUI");
  o->AddComponent<engine::RectTransform>()->Stretch();
  auto* loading = o->AddComponent<UILoading>();
  loading->Root = o->AddComponent<engine::Canvas>();
  loading->Root->SetLayer(engine::DrawLayer::Loading);

  Object* bg = o->AddChild("LoadingBG");
  bg->AddComponent<engine::RectTransform>()->Stretch();
  auto* bgImage = bg->AddComponent<engine::Image>();
  bgImage->sprite = engine::SpriteAtlas::Get("bg_menu");
  // LoadingBG takes the UISprite wrapper rather than the Image, so the wrapper needs its image set
  // here.
  auto* bgSprite = bg->AddComponent<UISprite>();
  bgSprite->image = bgImage;
  loading->LoadingBG = bgSprite;

  Object* bar = o->AddChild("imgBack");
  auto* barRect = bar->AddComponent<engine::RectTransform>();
  barRect->sizeDelta = {700, 44};
  bar->transform.localPosition = {0, -420, 0};
  auto* back = bar->AddComponent<engine::Image>();
  back->sprite = engine::SpriteAtlas::Get("progress_back");
  back->type = engine::Image::Type::Sliced;

  Object* fill = bar->AddChild("img");
  // The fill stretches over its parent bar, so resizing the bar's 700 by 44 rectangle resizes the
  // fill with it.
  fill->AddComponent<engine::RectTransform>()->Stretch();
  auto* fillImage = fill->AddComponent<engine::Image>();
  fillImage->sprite = engine::SpriteAtlas::Get("progress_fill");
  // Filled horizontally, the picture is revealed along its width, so progress can show without
  // changing the rectangle.
  fillImage->type = engine::Image::Type::Filled;
  fillImage->fillMethod = engine::FillMethod::Horizontal;
  loading->img = fillImage;

  Object* text = o->AddChild("txt");
  auto* textRect = text->AddComponent<engine::RectTransform>();
  textRect->sizeDelta = {800, 260};
  text->transform.localPosition = {0, -220, 0};
  auto* label = text->AddComponent<engine::Text>();
  label->text = "Loading\n.";
  label->style.size = 72;
  label->style.bold = true;
  label->style.wrap = true;  // the dots stand on a line of their own
  label->color = pal::kCream;
  label->style.shadowOffset = {0, -4};
  loading->txt = label;
  // Switched off last, with every reference in place: nothing of the overlay shows until its
  // object is activated.
  o->SetActive(false);
  return loading;
}

}  // namespace

// The construct scope is opened before the first object and closes on return, so GUIManager wakes
// with its layers, overlay and catalogue already assigned. Anything Awake relies on must be set
// inside this function.
GUIManager* BuildPanelManager(const PanelInstance* catalogue, bool withLoadingOverlay) {
  engine::Engine::ConstructScope scope;
  Object* root = Object::Create("GUIManager");
  root->AddComponent<engine::RectTransform>()->Stretch();
  auto* gui = root->AddComponent<GUIManager>();
  gui->Root = root->AddComponent<engine::Canvas>();
  gui->LayerScreen = Layer(*root, "LayerScreen", engine::DrawLayer::Screen);
  gui->LayerPopup = Layer(*root, "LayerPopup", engine::DrawLayer::Popup);
  gui->LayerNotify = Layer(*root, "LayerNotify", engine::DrawLayer::Notification);
  gui->LayerLoading = Layer(*root, "LayerLoading", engine::DrawLayer::Loading);
  // Without the overlay the loading layer still exists, but LoadingUI keeps its initial value.
  if (withLoadingOverlay) gui->LoadingUI = LoadingOverlay(gui->LayerLoading->object());
  gui->PanelTemplates = catalogue;
  return gui;
}

}  // namespace scenes
