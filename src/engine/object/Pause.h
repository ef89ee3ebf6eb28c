#pragma once
// Pausing the game's time as requests from their owners, not as a shared number several of them write.
//
//   pause_ = engine::PauseRequest("pause menu");   // game time stands still from here ...
//   pause_.Release();                               // ... until every holder has let go of its own
//
// Each owner keeps its own request, so one letting go (the app coming back from the background) cannot start
// the time another still stops (the pause menu left open). A request releases itself when it is destroyed,
// releasing twice does nothing, and no one can release a request it does not hold.
// Time::Current().timeScale follows: 0 while any request is held, 1 when none is.

#include <string>
#include <vector>

namespace engine {

struct Time;
class PauseRequest;

// The requests held in one run; the engine owns it.
class PauseRequests {
 public:
  explicit PauseRequests(Time& time) : time_(time) {}
  ~PauseRequests();
  PauseRequests(const PauseRequests&) = delete;
  PauseRequests& operator=(const PauseRequests&) = delete;

  [[nodiscard]] bool paused() const { return !held_.empty(); }
  [[nodiscard]] std::size_t count() const { return held_.size(); }
  // Who holds one, oldest first (for a scene dump or a log line).
  [[nodiscard]] std::vector<std::string> owners() const;

 private:
  friend class PauseRequest;
  void Hold(PauseRequest* request);
  void Drop(PauseRequest* request);
  void Moved(PauseRequest* from, PauseRequest* to);
  void Apply();

  Time& time_;
  std::vector<PauseRequest*> held_;
};

// One owner's pause. A default one holds nothing.
class PauseRequest {
 public:
  PauseRequest() = default;
  // Holds a pause in the current run (there must be an engine) in the name of `owner`.
  explicit PauseRequest(std::string owner);
  ~PauseRequest() { Release(); }
  PauseRequest(PauseRequest&& other) noexcept;
  PauseRequest& operator=(PauseRequest&& other) noexcept;
  PauseRequest(const PauseRequest&) = delete;
  PauseRequest& operator=(const PauseRequest&) = delete;

  // Lets go of this request; the run's time goes on once no one else holds one.
  void Release();
  [[nodiscard]] bool held() const { return set_ != nullptr; }
  [[nodiscard]] const std::string& owner() const { return owner_; }

 private:
  friend class PauseRequests;
  PauseRequests* set_ = nullptr;
  std::string owner_;
};

}  // namespace engine
