#pragma once
// LoadingManager: loads a scene behind the loading overlay and runs the action registered for that scene once
// the load is done.

#include <functional>
#include <map>
#include <string>

#include "core/GameConst.h"
#include "core/Singleton.h"
#include "engine/object/Handle.h"
#include "engine/routine/Routine.h"

// What start-up needs from the panel manager and the main screen, which install themselves in the run's
// hooks. While one is unset its request is dropped and logged as an error, once per request and run.
struct StartupPanels {
  std::function<void()> guiInit;                   // GUIManager.Init()
  std::function<engine::Object*()> loadingUI;      // GUIManager.LoadingUI
  std::function<void()> showMainScreen;            // MainScreen.Show()

  // The current run's hooks, none set until their owners install them.
  [[nodiscard]] static StartupPanels& Current();

  // Runs `hook` if set, else logs that `request` found no panel manager. Returns whether it ran.
  static bool Call(const std::function<void()>& hook, const std::string& request);
  static engine::Object* LoadingUI();

 private:
  static void ReportMissing(const std::string& request);
};

class LoadingManager : public Singleton<LoadingManager> {
 public:
  using Action = std::function<void()>;

  // The overlay hidden when a load has finished; taken from GUIManager.LoadingUI when unset.
  engine::Handle<engine::Object> loading;
  std::map<SCENE_INDEX, Action> SceneLoadedSpecialAction;
  // The collection step of a load: frees what nothing uses any more. Defaults to the scene manager's
  // UnloadUnusedAssets; replaceable.
  std::function<void()> collectUnused;

  // With `action`, or with `overrideNullAction` (which registers an empty action, clearing an earlier one),
  // the action becomes the one run after every load of `type`.
  void LoadScene(SCENE_INDEX type, Action action = {}, bool overrideNullAction = false, bool additive = false);
  void SetSceneAction(SCENE_INDEX scene, Action action);

 private:
  engine::Routine LoadRoutine(SCENE_INDEX type, bool additive);
};
