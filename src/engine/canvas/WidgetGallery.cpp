// The canvas widgets' page of `lanebeat gallery`: buttons in each state, a slider, filled images of every
// fill method, a faded group, styled texts, and a scroll list mid-scroll, drawn through the canvas itself.

#include <filesystem>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollList.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/canvas/WidgetGallery.h"
#include "engine/render/Gallery.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The base of Picture and Label. It gives a new child its own rect, with the size in sizeDelta and
// the centre in localPosition. The pages use coordinates from 820 at the title down to negative
// values at the bottom.
Object* Element(Object* parent, const char* name, Vec2 centre, Vec2 size) {
  Object* o = parent->AddChild(name);
  o->AddComponent<RectTransform>()->sizeDelta = size;
  o->transform.localPosition = {centre.x, centre.y, 0};
  return o;
}

// Returns the component, not its object, so a caller can go on setting fill or colour; child
// elements are hung on img->object().
Image* Picture(Object* parent, const char* name, Vec2 centre, Vec2 size, const char* sprite,
               Image::Type type = Image::Type::Simple) {
  auto* img = Element(parent, name, centre, size)->AddComponent<Image>();
  img->SetSprite(sprite);
  img->type = type;
  return img;
}

// The colour goes to the graphic, not to style.color, which Text::DrawGraphic overwrites with the
// graphic's.
Text* Label(Object* parent, const char* name, Vec2 centre, Vec2 size, const std::string& text, float points,
            Color colour = Color::Hex(0xfff4e0)) {
  auto* t = Element(parent, name, centre, size)->AddComponent<Text>();
  t->text = text;
  t->style.size = points;
  t->color = colour;
  return t;
}

// Image and Button share one object and the caption is its child. The Button is returned so that
// the caller can put it in the state to be shown.
Button* ButtonWithLabel(Object* parent, const char* name, Vec2 centre, const char* sprite, const char* caption) {
  Image* img = Picture(parent, name, centre, {300, 120}, sprite, Image::Type::Sliced);
  auto* b = img->object().AddComponent<Button>();
  Text* t = Label(&img->object(), "txt", {0, 0}, {300, 120}, caption, 44);
  t->style.bold = true;
  t->object().GetComponent<RectTransform>()->Stretch();
  return b;
}

// Rows of made-up songs for the list page.
struct DemoSongs : ScrollListDataSource {
  // The lambda builds one row on the root it is given. The child's name "txtName" must match the
  // one GetRowView looks up, whose result is used without a null check.
  Prefab row{"Row", [](Object& root) {
               root.AddComponent<RectTransform>();
               auto* bg = root.AddComponent<Image>();
               bg->SetSprite("panel_dark");
               bg->type = Image::Type::Sliced;
               Object* name = root.AddChild("txtName");
               auto* rt = name->AddComponent<RectTransform>();
               rt->Stretch();
               // Set after Stretch, as an amount taken off the stretched rectangle: in a row 220
               // high the name gets 220 - 40 = 180.
               rt->sizeDelta = {-80, -40};
               auto* t = name->AddComponent<Text>();
               t->style.size = 52;
               t->style.alignH = TextAlignH::Left;
             }};
  const char* names[12] = {"Neon Alley",  "Moonlit Tram", "Paper Comets", "Velvet Static", "Rooftop Rain",
                           "Glow Circuit", "Copper Tide",  "Lantern Run",  "Midnight Fizz", "Brass Orbit",
                           "Soft Voltage", "Last Arcade"};
  // Must not exceed the size of names, because GetRowView indexes the array with no bounds check.
  int GetNumberOfRows(ScrollList&) override { return 12; }
  float GetRowSize(ScrollList&, int) override { return 220; }
  // The text is written on every call, so a row view handed out again shows the right song. Index
  // 0 gives "1.  Neon Alley".
  Object* GetRowView(ScrollList& list, int index) override {
    Object* v = list.DequeueRow(row);
    v->Find("txtName")->GetComponent<Text>()->text = std::to_string(index + 1) + ".  " + names[index];
    return v;
  }
};

// Darkens the busy backdrop so labels read.
void Shade(Object* page) {
  // Added before the labels and widgets, as the page's first child, so that it darkens the
  // backdrop and not them.
  Object* o = page->AddChild("shade");
  o->AddComponent<RectTransform>()->Stretch();
  auto* img = o->AddComponent<Image>();
  img->color = Color::Hex(0x14102a, 0.6f);
  // It spans the whole page, so as a raycast target it could take pointer hits meant for the page.
  img->raycastTarget = false;
}

bool Shoot(Renderer& renderer, const fs::path& file) {
  if (renderer.SaveScreenshot(file.string())) return true;
  log::Error("[gallery] widgets: could not write " + file.string());
  return false;
}

// Builds, shoots and unloads two scenes in turn, then makes the earlier scene active again. It
// returns true only if both pictures were written; a failed first one does not stop the second.
bool RenderWidgets(Renderer& renderer, const fs::path& dir) {
  Engine* engine = Engine::TryCurrent();
  if (!engine) {
    log::Error("[gallery] widgets: no engine is running");
    return false;
  }
  // Read before the first SetActiveScene, which would otherwise lose the scene to return to.
  Scene* previous = engine->activeScene();
  Scene& scene = engine->CreateScene("WidgetGallery", 90);
  // Object::Create below is given no scene, so the new one has to be active before anything is
  // built.
  engine->SetActiveScene(&scene);
  bool ok = true;
  {
    // Lives until the closing brace, so construction has ended by the time Shoot runs.
    Engine::ConstructScope build;
    Object* layer = Object::Create("LayerScreen");
    layer->AddComponent<Canvas>();
    Object* page = layer->AddChild("WidgetPage");
    page->AddComponent<RectTransform>()->Stretch();
    page->AddComponent<Image>()->SetSprite("bg_menu");
    Shade(page);

    Label(page, "txtTitle", {0, 820}, {1000, 120}, "Canvas widgets", 72)->style.bold = true;
    Label(page, "txtButtons", {0, 680}, {1000, 60}, "Buttons: normal, pressed, disabled", 36);
    ButtonWithLabel(page, "btnNormal", {-340, 560}, "button_green", "PLAY");
    // No release follows, so the picture catches the button held down.
    ButtonWithLabel(page, "btnPressed", {0, 560}, "button_blue", "STORY")->Press(1);
    ButtonWithLabel(page, "btnDisabled", {340, 560}, "button_red", "BUY")->interactable = false;

    Label(page, "txtSlider", {0, 400}, {1000, 60}, "Slider at 0.3", 36);
    Image* track = Picture(page, "sliderMusic", {0, 320}, {800, 40}, "progress_back", Image::Type::Sliced);
    // Fill and handle are children of the track, and the Slider sits on the track itself, driving
    // both through their RectTransforms.
    Image* fill = Picture(&track->object(), "Fill", {0, 0}, {0, 0}, "progress_fill", Image::Type::Sliced);
    Image* handle = Picture(&track->object(), "Handle", {0, 0}, {80, 80}, "circle_soft");
    auto* slider = track->object().AddComponent<Slider>();
    slider->fillRect = fill->object().GetComponent<RectTransform>();
    slider->handleRect = handle->object().GetComponent<RectTransform>();
    // Comes after both rects are assigned, so that the value has something to move.
    slider->SetValueWithoutNotify(0.3f);

    Label(page, "txtFills", {0, 180}, {1000, 60}, "Fill 0.65: horizontal, vertical, radial", 36);
    // Fill method and origin stay at their defaults here, unlike the next two. At 0.65 a straight
    // fill covers 143 of the 220 units, and the radial one 234 of 360 degrees.
    Image* h = Picture(page, "imgHorizontal", {-340, 40}, {220, 220}, "star_on", Image::Type::Filled);
    h->fillAmount = 0.65f;
    Image* v = Picture(page, "imgVertical", {0, 40}, {220, 220}, "icon_life", Image::Type::Filled);
    v->fillMethod = FillMethod::Vertical;
    v->fillOrigin = FillOrigin::Bottom;
    v->fillAmount = 0.65f;
    Image* r = Picture(page, "imgRadial", {340, 40}, {220, 220}, "icon_gold", Image::Type::Filled);
    r->fillMethod = FillMethod::Radial360;
    r->fillOrigin = FillOrigin::Top;
    r->fillAmount = 0.65f;

    Label(page, "txtGroup", {0, -140}, {1000, 60}, "Canvas group alpha 1 and 0.4", 36);
    Object* solid = &Picture(page, "groupSolid", {-250, -260}, {400, 150}, "panel", Image::Type::Sliced)->object();
    Label(solid, "txtInside", {0, 0}, {400, 150}, "solid", 44);
    Object* faded = &Picture(page, "groupFaded", {250, -260}, {400, 150}, "panel", Image::Type::Sliced)->object();
    // Only this panel gets a group; the other is the same size and sprite, for comparison. The
    // label is a child of the panel, so the group's alpha is meant to fade both.
    faded->AddComponent<CanvasGroup>()->alpha = 0.4f;
    Label(faded, "txtInside", {0, 0}, {400, 150}, "faded", 44);

    Label(page, "txtStyles", {0, -420}, {1000, 60}, "Text: outline, shadow, wrapped", 36);
    Text* outlined = Label(page, "txtOutline", {-300, -520}, {460, 100}, "Score 12,450", 52, Color::Hex(0xffc93c));
    outlined->style.bold = true;
    outlined->style.outlineWidth = 4;
    outlined->style.outlineColor = Color::Hex(0x1a1433);
    Text* shadowed = Label(page, "txtShadow", {250, -520}, {460, 100}, "PERFECT!", 56, Color::Hex(0x33d6ff));
    shadowed->style.bold = true;
    shadowed->style.shadowOffset = {4, -4};
    Text* wrapped = Label(page, "txtWrapped", {0, -700}, {860, 200},
                          "A long line of text breaks at the box width into whole words, centred.", 40);
    wrapped->style.wrap = true;
  }
  ok = Shoot(renderer, dir / "widgets.png") && ok;
  // Unloaded before the list page is built, so that the widgets stay out of the second picture.
  engine->UnloadScene(&scene);

  Scene& listScene = engine->CreateScene("WidgetGalleryList", 91);
  engine->SetActiveScene(&listScene);
  // Declared outside the block below because the list keeps a pointer to it: it has to live until
  // listScene is unloaded.
  DemoSongs songs;
  {
    Object* layer = Object::Create("LayerScreen");
    layer->AddComponent<Canvas>();
    Object* page = layer->AddChild("ListPage");
    page->AddComponent<RectTransform>()->Stretch();
    page->AddComponent<Image>()->SetSprite("bg_menu");
    Shade(page);
    Label(page, "txtTitle", {0, 820}, {1000, 120}, "Scroll list, 1.5 rows down", 64)->style.bold = true;
    Image* frame = Picture(page, "frame", {0, -40}, {960, 1400}, "panel", Image::Type::Sliced);
    Object* list = Element(&frame->object(), "itemScrollView", {0, 0}, {900, 1340});
    auto* scroll = list->AddComponent<ScrollList>();
    scroll->dataSource = &songs;
    // Needs dataSource set first, and comes before scrolling so that there are rows to scroll
    // through.
    scroll->ReloadData();
    // 330 / 220 = 1.5 rows, which cuts a row at the top edge.
    scroll->SetScrollPosition(330);
    // Built after the scroll, so the count is for that position. With rows packed edge to edge,
    // the 1340 high view spans 330 to 1670 and touches indices 1 to 7, seven rows.
    Label(page, "txtRows", {0, -820}, {1000, 60},
          std::to_string(scroll->VisibleRows().size()) + " of 12 rows exist", 36);
  }
  // Shoot stands left of && so that it runs even when the first picture failed.
  ok = Shoot(renderer, dir / "scroll_list.png") && ok;
  engine->UnloadScene(&listScene);
  engine->SetActiveScene(previous);
  return ok;
}

}  // namespace

// RenderWidgets has internal linkage, so other code reaches it through the pointer returned here.
GallerySection WidgetGallerySection() { return {"widgets", RenderWidgets}; }

}  // namespace engine
