/*
 * Plays a fixed script of menu panels in a scene of its own and saves a screenshot at set moments.
 * Small helpers build objects, pictures and labels, the content functions combine them into four
 * panels, and PanelPrefab wraps each one for the catalogue that the panel manager draws from.
 * RenderUiDemo then counts time in fixed frames: in each it first runs the steps that are due,
 * then takes the shots that are due, then advances the engine. For the length of the run it
 * replaces the shared showMainScreen hook and the active scene, and it puts both back before
 * returning.
 */
#include "scenes/ui_demo/UiDemo.h"

#include <functional>

#include "core/LoadingManager.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/render/Renderer.h"
#include "scenes/PanelLayers.h"
#include "scenes/art/GameArt.h"
#include "ui/GUIManager.h"
#include "ui/PanelInstance.h"
#include "ui/UIPanel.h"

namespace scenes::ui_demo {

namespace {

using engine::Object;
using engine::Vec2;
namespace pal = art::palette;

// Used both for the script's clock and for RunFrame, so the animations and the shot times advance
// together, however long a frame really takes.
constexpr float kDt = 1.0f / 60.0f;

// A panel of the demo: its id comes from the template, as every screen's does from its class.
class DemoPanel : public UIPanel {
 public:
  // Stays NONE until the prefab's builder sets it, which has to happen before the panel is asked
  // for its id.
  UI_PANEL id = UI_PANEL::NONE;
  UI_PANEL GetID() const override { return id; }
};

// Adds a child of a fixed size at a position relative to its parent. Positive y is up: on the main
// screen the title at 640 stands above the buttons at 160, -20 and -200.
Object* Element(Object& parent, const std::string& name, Vec2 centre, Vec2 size) {
  Object* o = parent.AddChild(name);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->sizeDelta = size;
  o->transform.localPosition = {centre.x, centre.y, 0};
  return o;
}

// Adds a child that takes its size from the parent, for backgrounds and panel roots.
Object* Stretched(Object& parent, const std::string& name) {
  Object* o = parent.AddChild(name);
  o->AddComponent<engine::RectTransform>()->Stretch();
  return o;
}

// Sliced drawing keeps the corners of a sprite in shape when it is stretched, so one panel or
// button sprite serves boxes of many sizes.
engine::Image* Picture(Object& o, const char* sprite, engine::Color color = engine::Color::White(), bool sliced = false) {
  auto* img = o.AddComponent<engine::Image>();
  img->sprite = engine::SpriteAtlas::Get(sprite);
  img->color = color;
  if (sliced) img->type = engine::Image::Type::Sliced;
  return img;
}

// The colour is set on the component and the rest on its style. The shadow 4 units below is given
// to each label of the demo.
engine::Text* Label(Object& o, const std::string& text, float size, engine::Color color = pal::kCream, bool bold = true) {
  auto* t = o.AddComponent<engine::Text>();
  t->text = text;
  t->style.size = size;
  t->style.bold = bold;
  t->color = color;
  t->style.shadowOffset = {0, -4};
  return t;
}

// Draws the look of a button only: no button component is added, as the script opens and closes
// panels by calling them directly. The caption box is slightly smaller than the 640 by 150 button
// and raised by 4 units.
void Button(Object& root, const std::string& name, const std::string& caption, Vec2 centre, const char* sprite) {
  Object* b = Element(root, name, centre, {640, 150});
  Picture(*b, sprite, engine::Color::White(), true);
  Label(*Element(*b, "txt", {0, 4}, {620, 140}), caption, 56);
}

// Builds the panel object and its Root canvas with a fade group; `content` fills Root.
engine::Prefab PanelPrefab(UI_PANEL id, UIPanel::ANIM_IN in, UIPanel::ANIM_OUT out, float inTime, float outTime,
                           std::function<void(Object& root)> content) {
  // Captures by value, because the manager runs this builder after PanelPrefab has returned, and
  // may run it again for another instance.
  return engine::Prefab{std::string(ToString(id)), [=](Object& panelObject) {
                          panelObject.AddComponent<engine::RectTransform>()->Stretch();
                          auto* panel = panelObject.AddComponent<DemoPanel>();
                          // The id and the animation settings are filled in while the object is
                          // being built, so the manager receives a panel that is ready to show.
                          panel->id = id;
                          panel->animIn = in;
                          panel->animOut = out;
                          panel->animInTime = inTime;
                          panel->animOutTime = outTime;
                          // The content goes into a child and not into the panel object itself.
                          // That child carries the canvas and the fade group, so a fade acts on
                          // all of the content at once.
                          Object* root = Stretched(panelObject, "Root");
                          panel->Root = root->AddComponent<engine::Canvas>();
                          panel->RootGraphic = root->AddComponent<engine::CanvasGroup>();
                          content(*root);
                        }};
}

void MainScreenContent(Object& root) {
  Picture(*Stretched(root, "imgBackground"), "bg_menu");
  Label(*Element(root, "txtTitle", {0, 640}, {1000, 200}), "LANEBEAT", 150, pal::kGold);
  Label(*Element(root, "txtSubtitle", {0, 500}, {1000, 80}), "tap the beat, win the night", 48, pal::kCyan, false);
  Button(root, "btnStory", "Story Mode", {0, 160}, "button_green");
  Button(root, "btnFree", "Free Play", {0, -20}, "button_blue");
  Button(root, "btnEndless", "Endless", {0, -200}, "button_red");
  Object* gold = Element(root, "groupGold", {-300, 860}, {360, 110});
  Picture(*gold, "panel_dark", engine::Color::White(), true);
  Picture(*Element(*gold, "imgGold", {-120, 0}, {80, 80}), "icon_gold");
  Label(*Element(*gold, "txtGold", {40, 0}, {220, 100}), "12,450", 48, pal::kGold);
}

void FreePlayContent(Object& root) {
  Picture(*Stretched(root, "imgBackground"), "bg_stage_2");
  Label(*Element(root, "txtTitle", {0, 780}, {1000, 160}), "Free Play", 110, pal::kCream);
  const char* songs[] = {"Neon Alley", "Paper Comets", "Midnight Ferris", "Static Bloom", "Velvet Circuit"};
  for (int i = 0; i < 5; ++i) {
    // Rows are 230 apart and 200 high, which leaves gaps of 30: their centres are at 520, 290, 60,
    // -170 and -400.
    Object* row = Element(root, "Row" + std::to_string(i), {0, 520 - i * 230.0f}, {940, 200});
    Picture(*row, "panel_light", engine::Color::White(), true);
    Label(*Element(*row, "txtName", {-120, 0}, {600, 120}), songs[i], 60, pal::kInk);
    Object* play = Element(*row, "btnPlay", {320, 0}, {220, 130});
    Picture(*play, "button_green", engine::Color::White(), true);
    Label(*Element(*play, "txt", {0, 2}, {200, 120}), "Play", 48);
  }
}

void SettingsContent(Object& root) {
  // Black at 55 percent over the full panel, added before the box, so the screen underneath stays
  // visible but darker.
  Picture(*Stretched(root, "imgDim"), "white", engine::Color(0, 0, 0, 0.55f));
  Object* box = Element(root, "groupBox", {0, 0}, {860, 900});
  Picture(*box, "panel_light", engine::Color::White(), true);  // cream: the ink text reads on it
  Label(*Element(*box, "txtTitle", {0, 340}, {800, 140}), "Settings", 90, pal::kInk);
  const char* rows[] = {"Music", "Sound", "Haptics"};
  for (int i = 0; i < 3; ++i) {
    // Label and toggle use the same formula for y, which keeps them on one line: 150, -30 and
    // -210.
    Label(*Element(*box, "txt" + std::string(rows[i]), {-180, 150 - i * 180.0f}, {360, 120}), rows[i], 64, pal::kInk);
    Picture(*Element(*box, "imgToggle" + std::to_string(i), {220, 150 - i * 180.0f}, {200, 100}),
            i == 2 ? "toggle_off" : "toggle_on");
  }
  Object* close = Element(*box, "btnClose", {360, 380}, {110, 110});
  Picture(*close, "icon_close");
}

// Has no dimming layer, so the screen below stays in full view while the notice is up.
void WarningContent(Object& root) {
  Object* box = Element(root, "groupMessage", {0, 640}, {860, 220});
  Picture(*box, "panel_dark", engine::Color::White(), true);
  Label(*Element(*box, "txtMessage", {0, 0}, {820, 200}), "Not enough Gold!", 72, pal::kGold);
}

// Logs a failed write and reports it, leaving it to the caller to go on with the remaining shots.
bool Capture(engine::Renderer& renderer, const std::filesystem::path& file) {
  if (renderer.SaveScreenshot(file.string())) return true;
  engine::log::Error("ui demo: could not write " + file.string());
  return false;
}

}  // namespace

const std::vector<Shot>& Shots() {
  // Built on the first call and kept, so the returned reference stays valid. The times must
  // ascend: the render loop takes the shots from front to back and derives its length from the
  // last one.
  static const std::vector<Shot> shots = {
      {0.10, "01_main_fading_in.png"},      {0.60, "02_main_shown.png"},
      {0.80, "03_free_play_sliding_in.png"}, {0.95, "04_free_play_sliding_in.png"},
      {1.40, "05_free_play_shown.png"},      {1.55, "06_settings_scaling_in.png"},
      {1.90, "07_settings_shown.png"},       {2.05, "08_settings_out_notice_in.png"},
      {2.25, "09_notice_dropping.png"},      {3.00, "10_notice_shown.png"},
      {3.65, "11_notice_closing.png"},       {4.70, "12_back_main_sliding.png"},
      {4.90, "13_back_main_sliding.png"},    {5.40, "14_back_on_main.png"},
  };
  return shots;
}

bool RenderUiDemo(engine::Renderer& renderer, const std::filesystem::path& outDir) {
  engine::Engine& engine = engine::Engine::Current();
  engine::Scene* previousScene = engine.activeScene();
  engine::Scene& scene = engine.CreateScene("UiDemo", 90);
  // The demo scene is made active before the manager is built, and the previous one is remembered
  // for the end.
  engine.SetActiveScene(&scene);

  using In = UIPanel::ANIM_IN;
  using Out = UIPanel::ANIM_OUT;
  // The manager gets the address of this local object, so the manager has to be destroyed before
  // the function returns.
  PanelInstance catalogue({
      PanelPrefab(UI_PANEL::MainScreen, In::FADE_ALPHA, Out::TO_LEFT, 0.45f, 0.4f, MainScreenContent),
      PanelPrefab(UI_PANEL::FreePlayScreen, In::FROM_RIGHT, Out::TO_RIGHT, 0.45f, 0.4f, FreePlayContent),
      PanelPrefab(UI_PANEL::PopupSetting, In::FROM_SCALE, Out::TO_SCALE, 0.3f, 0.3f, SettingsContent),
      PanelPrefab(UI_PANEL::PopupWarning, In::FROM_TOP, Out::TO_TOP, 0.5f, 0.4f, WarningContent),
  });
  GUIManager* gui = BuildPanelManager(&catalogue, false);
  // A handle, so the clean-up can tell whether the manager's object still exists.
  engine::Handle<Object> guiObject(&gui->object());
  gui->Init();

  auto previousShow = StartupPanels::Current().showMainScreen;
  int mainSetups = 0;
  // The hook captures a local counter by reference and the demo's manager by pointer. It must not
  // stay installed after this function, which is why the previous one is saved first.
  StartupPanels::Current().showMainScreen = [gui, &mainSetups] {
    if (UIPanel* p = gui->NewPanel(UI_PANEL::MainScreen)) {
      p->OnAppear(0);
      ++mainSetups;
    }
  };
  // Opens a panel, or does nothing if the manager gives none. The dismiss time is passed on to
  // OnAppear; only the notice uses one, 1.5 seconds.
  auto show = [gui](UI_PANEL id, float dismiss = 0) {
    if (UIPanel* p = gui->NewPanel(id)) p->OnAppear(dismiss);
  };

  // The script: what a player would do, at these times.
  struct Step {
    double at;
    std::function<void()> run;
  };
  // Must be in order of time, as only the next step is ever checked. The notice is queued at 1.8
  // while the settings popup is still open, so it has to wait until that popup is dismissed at
  // 2.0.
  std::vector<Step> steps = {
      {0.0, [] { GUIManager::ShowMainScreen(); }},
      {0.7, [&] { show(UI_PANEL::FreePlayScreen); }},
      {1.45, [&] { show(UI_PANEL::PopupSetting); }},
      {1.8, [&] { gui->AddPopupQueue([&] { show(UI_PANEL::PopupWarning, 1.5f); }); }},
      {2.0, [gui] { gui->DismissTopPopup(); }},
      {4.5, [gui] { gui->GetCurrentScreen()->GoBack(); }},
  };

  bool ok = true;
  size_t nextStep = 0, nextShot = 0;
  const auto& shots = Shots();
  // Rounded to the nearest frame, with one to spare: 5.40 s at 60 frames a second is frame 324, so
  // frames is 325. Rounding matters because the float step can make the division come out just
  // below 324.
  const int frames = int(shots.back().atSeconds / kDt + 0.5) + 1;
  for (int frame = 0; frame <= frames && nextShot < shots.size(); ++frame) {
    // Computed from the frame number and not summed up, so rounding errors do not build up over
    // the run.
    const double now = frame * double(kDt);
    while (nextStep < steps.size() && steps[nextStep].at <= now + 1e-6) steps[nextStep++].run();
    // Shots come after the steps but before RunFrame, so a picture shows the state left by the
    // previous frame. The step at 0.7 runs in frame 42 and the shot at 0.80 is taken in frame 48,
    // six frames into the slide. The small tolerance stops rounding from delaying a moment by a
    // frame.
    while (nextShot < shots.size() && shots[nextShot].atSeconds <= now + 1e-6) {
      // Capture stands first so that it still runs after an earlier failure, while ok stays false
      // once it has become false.
      ok = Capture(renderer, outDir / shots[nextShot].file) && ok;
      ++nextShot;
    }
    engine.RunFrame(kDt);
  }
  // One set-up belongs to the step at 0.0, the other to the return to the main screen after GoBack
  // at 4.5. Another count means that going back did not work as scripted, even if all the pictures
  // were written.
  if (mainSetups != 2) {
    engine::log::Error("ui demo: the main screen was set up " + std::to_string(mainSetups) + " times, expected 2");
    ok = false;
  }

  // The hook goes first because it points at the manager destroyed next. One more frame is run
  // after the destroy and before the scene is unloaded.
  StartupPanels::Current().showMainScreen = previousShow;
  if (guiObject) engine::Destroy(guiObject.get());
  engine.RunFrame(kDt);
  engine.UnloadScene(&scene);
  engine.SetActiveScene(previousScene);
  return ok;
}

engine::GallerySection UiDemoGallerySection() {
  // Adapts RenderUiDemo to the gallery, which passes in the renderer and the output folder and
  // gets back whether the run succeeded.
  return {"ui_panels", [](engine::Renderer& renderer, const std::filesystem::path& dir) {
            return RenderUiDemo(renderer, dir);
          }};
}

}  // namespace scenes::ui_demo
