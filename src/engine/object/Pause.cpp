#include "engine/object/Pause.h"

#include <algorithm>
#include <utility>

#include "engine/object/Engine.h"
#include "engine/object/Time.h"

namespace engine {

PauseRequests::~PauseRequests() {
  // A request that outlives its run (held by something the run did not own) must not reach back into it.
  for (PauseRequest* request : held_) request->set_ = nullptr;
  held_.clear();
}

std::vector<std::string> PauseRequests::owners() const {
  std::vector<std::string> out;
  out.reserve(held_.size());
  for (const PauseRequest* request : held_) out.push_back(request->owner_);
  return out;
}

void PauseRequests::Hold(PauseRequest* request) {
  held_.push_back(request);
  request->set_ = this;
  Apply();
}

void PauseRequests::Drop(PauseRequest* request) {
  held_.erase(std::remove(held_.begin(), held_.end(), request), held_.end());
  request->set_ = nullptr;
  Apply();
}

void PauseRequests::Moved(PauseRequest* from, PauseRequest* to) {
  std::replace(held_.begin(), held_.end(), from, to);
}

void PauseRequests::Apply() { time_.timeScale = held_.empty() ? 1.f : 0.f; }

PauseRequest::PauseRequest(std::string owner) : owner_(std::move(owner)) {
  Engine::Current().pauses().Hold(this);
}

PauseRequest::PauseRequest(PauseRequest&& other) noexcept : set_(other.set_), owner_(std::move(other.owner_)) {
  if (set_) set_->Moved(&other, this);
  other.set_ = nullptr;
}

PauseRequest& PauseRequest::operator=(PauseRequest&& other) noexcept {
  if (this == &other) return *this;
  // Taking the other's place first keeps a run that stays paused from starting its time for an instant.
  PauseRequests* old = set_;
  PauseRequest released;
  if (old) {
    old->Moved(this, &released);
    released.set_ = old;
  }
  set_ = other.set_;
  owner_ = std::move(other.owner_);
  if (set_) set_->Moved(&other, this);
  other.set_ = nullptr;
  return *this;  // `released` lets go of the old request here
}

void PauseRequest::Release() {
  if (set_) set_->Drop(this);
}

}  // namespace engine
