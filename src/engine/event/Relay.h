#pragma once
// Relay<Args...>: an ordered listener list. Adding a listener already present does nothing; dispatch calls
// listeners in the order they were added. A listener may add or remove listeners while a dispatch runs:
// one removed is not called again, one added is called from the next dispatch on.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Relay {
 public:
  template <class T>
  void AddListener(T* owner, void (T::*method)(Args...)) {
    Key key = MakeKey(owner, method);
    if (Find(key) >= 0) return;
    listeners_.push_back(std::make_unique<Listener>(
        Listener{key, [owner, method](Args... args) { (owner->*method)(args...); }, true}));
  }

  template <class T>
  void RemoveListener(T* owner, void (T::*method)(Args...)) {
    Remove(MakeKey(owner, method));
  }

  // A plain function listener identified by `owner` (one per owner).
  void AddListener(const void* owner, std::function<void(Args...)> fn) {
    Key key{owner, {}};
    if (Find(key) >= 0) return;
    listeners_.push_back(std::make_unique<Listener>(Listener{key, std::move(fn), true}));
  }
  void RemoveListener(const void* owner) { Remove(Key{owner, {}}); }

  // Every listener that belongs to `owner`, whatever its method.
  void RemoveAllListenersOf(const void* owner) {
    for (auto& l : listeners_) {
      if (l->key.owner == owner) l->live = false;
    }
    Compact();
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l->live = false;
    Compact();
  }

  void Dispatch(Args... args) {
    ++depth_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      // Listeners live behind pointers, so one added meanwhile never moves the one being called.
      Listener& l = *listeners_[i];
      if (l.live) l.fn(args...);
    }
    --depth_;
    Compact();
  }

  [[nodiscard]] size_t listenerCount() const {
    size_t n = 0;
    for (const auto& l : listeners_) n += l->live;
    return n;
  }

 private:
  struct Key {
    const void* owner = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool operator==(const Key& o) const { return owner == o.owner && method == o.method; }
  };
  struct Listener {
    Key key;
    std::function<void(Args...)> fn;
    bool live;
  };

  template <class T, class M>
  static Key MakeKey(T* owner, M method) {
    static_assert(sizeof(M) <= 2 * sizeof(void*), "member pointer too large for a relay key");
    Key key{owner, {}};
    std::memcpy(key.method.data(), &method, sizeof(M));
    return key;
  }
  int Find(const Key& key) const {
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i]->live && listeners_[i]->key == key) return int(i);
    }
    return -1;
  }
  void Remove(const Key& key) {
    int i = Find(key);
    if (i < 0) return;
    listeners_[size_t(i)]->live = false;
    Compact();
  }
  void Compact() {
    if (depth_ > 0) return;
    size_t out = 0;
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i]->live) {
        if (out != i) listeners_[out] = std::move(listeners_[i]);
        ++out;
      }
    }
    listeners_.resize(out);
  }

  std::vector<std::unique_ptr<Listener>> listeners_;
  int depth_ = 0;
};

}  // namespace engine
