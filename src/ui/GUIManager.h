#pragma once
// GUIManager: owns every screen and popup. Each panel is created once from its template, the first time it is
// asked for, and from then on only shown and hidden. Screens are kept as a stack (the top is the current one),
// popups as a list (the last is on top), and popup requests that must wait as a queue.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/GameConst.h"
#include "core/Singleton.h"
#include "engine/object/Handle.h"
#include "engine/routine/Routine.h"

namespace engine {
class Canvas;
class Image;
class Input;
class Object;
class Transform;
struct Camera;
struct Prefab;
}  // namespace engine

class EventGlobalManager;
class PanelInstance;
class UIPanel;
class UILabel;
class UILoading;

class GUIManager : public Singleton<GUIManager> {
 public:
  engine::Handle<engine::Canvas> Root;
  // The camera Root renders with; when unset it is taken from the current scene.
  engine::Camera* MainCamera = nullptr;
  engine::Handle<engine::Canvas> LayerScreen;
  engine::Handle<engine::Canvas> LayerPopup;
  engine::Handle<engine::Canvas> LayerNotify;
  engine::Handle<engine::Canvas> LayerLoading;
  // Not owned: a catalogue that lives as long as the game (scene content).
  const PanelInstance* PanelTemplates = nullptr;
  std::map<UI_PANEL, engine::Handle<UIPanel>> initiedPanels;
  std::vector<engine::Handle<UIPanel>> showingPopups;
  std::vector<engine::Handle<UIPanel>> showingNotifications;
  std::deque<std::function<void()>> QueuePopup;
  // back() is the top: the current screen.
  std::vector<engine::Handle<UIPanel>> ScreenStack;
  engine::Handle<UILoading> LoadingUI;

  // Called once at start-up: clears the layers, binds the camera and follows scene loads.
  void Init();

  // Creates the panel if needed, records it as shown, draws it above its layer and activates it. Does not run
  // its appear step: the caller does, right after. nullptr (logged, nothing recorded) for an id without a
  // template or without a layer.
  UIPanel* NewPanel(UI_PANEL id);
  template <class T>
  T* NewPanel(UI_PANEL id);
  [[nodiscard]] UIPanel* GetPanel(UI_PANEL type) const;
  [[nodiscard]] UIPanel* GetCurrentScreen() const;
  [[nodiscard]] UIPanel* GetTopPopup() const;
  // The popup `id` is shown and not on its way out (a closing popup may still be fading).
  [[nodiscard]] bool IsPopupShowing(UI_PANEL id) const;
  // The last template in the catalogue whose panel answers `id`, or nullptr.
  [[nodiscard]] const engine::Prefab* GetTemplate(UI_PANEL id) const;

  // Closes the current screen and shows the one before it: the main screen with its full set-up, any other
  // screen as it was left.
  void GoBackLastScreen();
  void Dismiss(UIPanel* panel);
  void DismissTopPopup();
  void DismissPanelByID(UI_PANEL id);
  // Runs the next queued popup request when no popup is showing; at most one per call.
  void CheckPopupQueue();
  // `action` must show a popup; an empty one is refused (it would block the queue for good).
  void AddPopupQueue(std::function<void()> action);
  // The Back key: the top popup's back step, else the current screen's; nothing while loading. False when
  // nothing took it.
  bool OnBackKey();
  // Any created panel but the main screen is active.
  [[nodiscard]] bool IsContainPopupInMainScreen() const;
  // Hides every created panel without its disappear step; the stack, lists and queue stay as they are.
  void ClearGUI();
  void ReloadScene();

  [[nodiscard]] engine::Canvas* GetRootByType(PANEL_TYPE type) const;
  void ShowGUI();
  void HideGUI();
  void StartLoading();
  void EndLoading();
  void ReloadCamera();
  static void DestroyChildren(engine::Transform* transform);
  [[nodiscard]] bool HasElementAtMousePos() const;

  // Moves `objectTop` to the top of `stack` (back()), keeping the order of the others.
  [[nodiscard]] static std::vector<engine::Handle<UIPanel>> MakeElementToTopStack(
      UIPanel* objectTop, const std::vector<engine::Handle<UIPanel>>& stack);

  // MainScreen.Show(), through the hook the main screen registers in StartupPanels::Current().showMainScreen; without
  // one the request is logged and dropped.
  static void ShowMainScreen();

  // Counts `label` from oldValue towards newValue over 0.3 s of fixed steps (about half the way, then the
  // end value). Start it on a component of the caller's.
  static engine::Routine TextAnim(engine::Handle<UILabel> label, int64_t oldValue, int64_t newValue);
  // Moves `bar`'s fill from oldValue to newValue over 1 s of fixed steps, landing exactly on newValue.
  static engine::Routine ProgressAnim(engine::Handle<engine::Image> bar, float oldValue, float newValue);

 protected:
  void Awake() override;
  // Follows the current input system for the Back key (one made after start-up, tests).
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Handle<EventGlobalManager> listenedTo_;
  // The input system whose Back key this manager answers.
  engine::Input* backKeyInput_ = nullptr;
  void OnBackKeyPressed() { (void)OnBackKey(); }
  void ListenToBackKey();
  void DestroyLayerChildren();
  void RestackLayer(engine::Canvas& layer);
};

template <class T>
T* GUIManager::NewPanel(UI_PANEL id) {
  return dynamic_cast<T*>(NewPanel(id));
}
