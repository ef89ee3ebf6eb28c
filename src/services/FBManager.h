#pragma once
// FBManager: the game's side of the social network SDK. Start-up uses only FirstInit.

#include <functional>
#include <memory>

class FBManager : public std::enable_shared_from_this<FBManager> {
 public:
  // Sends the app-activation event now if the SDK is up; otherwise initialises it and sends the event (then
  // calls OnInitSuccess) once initialisation completes. A completion after this manager is gone does nothing.
  // Make the manager with std::make_shared.
  void FirstInit();

  // Called after the activation that follows a completed initialisation.
  std::function<void()> OnInitSuccess;
};
