#pragma once
// SplashManager: the splash flow. Initialises the panel manager on its first frame and, when the game manager
// asks, moves the game to the gameplay scene.

#include "engine/object/Component.h"

class SplashManager : public engine::Component {
 public:
  // The splash flow object of the loaded splash scene.
  [[nodiscard]] static SplashManager* Instance();

  // GUIManager.Init(); once, on the first frame.
  void Init();
  // Hides the cursor and loads the gameplay scene; the main screen is shown when it is in.
  void Load();

 protected:
  void Awake() override;
  void Start() override { Init(); }
  void OnDestroy() override;
};
