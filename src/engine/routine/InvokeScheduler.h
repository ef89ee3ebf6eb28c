#pragma once
// Delayed named calls: Invoke("Close", 2, fn) runs fn 2 s of game time later unless cancelled first.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Handle.h"

namespace engine {

class Component;

class InvokeScheduler {
 public:
  InvokeScheduler() {
    calls_.reserve(64);
    spare_.reserve(64);
  }
  // rateSeconds < 0: once.
  void Add(Component* owner, std::string name, float delaySeconds, float rateSeconds, std::function<void()> fn);
  void Cancel(const Component* owner, std::string_view name);
  void CancelAll(const Component* owner);
  [[nodiscard]] bool IsInvoking(const Component* owner, std::string_view name) const;
  void Step();
  void Clear() {
    calls_.clear();
    spare_.clear();
  }

 private:
  struct Call {
    Component* owner;
    std::weak_ptr<LifeToken> ownerLife;
    std::string name;
    double dueAt;
    float rate;
    int64_t createdFrame;
    std::function<void()> fn;
    bool cancelled = false;
  };
  std::vector<std::unique_ptr<Call>> calls_;
  // Finished calls kept for the next Add, so steady play (a call per note hit) allocates nothing.
  std::vector<std::unique_ptr<Call>> spare_;
  int depth_ = 0;
};

}  // namespace engine
