#pragma once
// Handle<T>: a non-owning reference to an object or component that reports it gone once it is destroyed.

#include <memory>

namespace engine {

// Every Object and Component owns one; handles watch it.
struct LifeToken {};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) : ptr_(target) {  // NOLINT: implicit from a live pointer reads naturally
    if (target) life_ = target->lifeToken();
  }
  template <class U>
  Handle(const Handle<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  // The target, or nullptr once it has been destroyed.
  [[nodiscard]] T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  void Reset() { ptr_ = nullptr; life_.reset(); }

 private:
  template <class U>
  friend class Handle;
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

}  // namespace engine
