#pragma once
// GameServices: brings up the outside services beside the game's own start-up — the analytics with its
// messaging companion, the social network SDK and the attribution service — and holds the analytics gate
// (firebaseInited) that every AnalyticManager call tests. Also stops the game clock while the app is in the
// background.
//
// Gate: not ready → dependencies ready (the check's worker thread sets firebaseReady) → set up (the main thread
// sees it at the next frame and runs SetupFirebase). It never goes back; after a failed check it stays shut.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/object/Pause.h"
#include "engine/platform/Analytics.h"
#include "engine/routine/Routine.h"

class FBManager;

class GameServices : public Singleton<GameServices> {
 public:
  static constexpr std::chrono::minutes kSessionTimeout{30};
  static constexpr int kTargetFrameRate = 60;
  static constexpr const char* kDependencyError = "Could not resolve all Firebase dependencies: {0}";

  // What the dependency check's continuation writes on the worker thread. Shared with that continuation, so a
  // check that ends after this object is gone still writes into live memory.
  struct DependencyCheck {
    engine::AnalyticsApp* FirebaseApp = nullptr;  // written before firebaseReady, read after it
    std::atomic<bool> firebaseReady{false};
  };

  // The analytics service is set up; analytics calls are sent only while true.
  bool firebaseInited = false;
  // The latest messaging registration token.
  std::string FirebaseMesssageToken;
  std::shared_ptr<FBManager> fbManager;

  [[nodiscard]] bool FirebaseInited() const { return firebaseInited; }
  // The check's state; one per InitFirebase.
  [[nodiscard]] const DependencyCheck& dependencyCheck() const { return *check_; }

  // firebaseReady = false, starts the dependency check, then waits for it once a frame (WaitForCheckDependencies).
  void InitFirebase();
  // Opens the gate and sets what the analytics service needs once: the two user properties, the session
  // timeout, the messaging subscriptions. Main thread.
  void SetupFirebase();
  void OnTokenReceived(const void* sender, const engine::MessagingToken& e);
  // Incoming messages are ignored by the game.
  void OnMessageReceived(const void* sender, const engine::MessagingMessage& e);

  // Background → holds a pause of game time; return → lets go of it. Only this one: a song paused on the way
  // out stays paused under its pause menu, which holds its own, until the player resumes it.
  // The engine sends this to every component (Engine::SendApplicationPause).
  void OnApplicationPause(bool paused) override;
  void OnWentToBackground();
  void OnCameBack();

 protected:
  // The start-up sequence, all in this frame.
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitForCheckDependencies(std::shared_ptr<DependencyCheck> check);

  std::shared_ptr<DependencyCheck> check_ = std::make_shared<DependencyCheck>();
  engine::AnalyticsPlatform* subscribedTo_ = nullptr;
  engine::PauseRequest background_;
};
