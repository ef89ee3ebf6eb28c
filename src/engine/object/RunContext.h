#pragma once
// What one run of the game keeps: a value of each type that asked for one, owned by the engine and gone with it.
//
//   auto& stats = engine::Engine::Current().ctx().emplace<PlayStats>();   // made (or remade) for this run
//   auto& same  = engine::Engine::Current().ctx().get<PlayStats>();       // the run's one; it must exist
//   auto* maybe = engine::Engine::Current().ctx().find<PlayStats>();      // nullptr until someone made it
//   auto& lazy  = engine::Engine::Current().ctx().ensure<PlayStats>();    // made on first use
//
// A new engine starts with none of them, so nothing a run wrote reaches the next one and nothing needs to tell
// runs apart. Values are destroyed newest first, after every object of the run has been destroyed, so an
// OnDestroy can still read them.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/TypeName.h"

namespace engine {

class RunContext {
 public:
  RunContext() = default;
  ~RunContext() { Clear(); }
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  // Makes the run's T from `args`, replacing one already there.
  template <class T, class... Args>
  T& emplace(Args&&... args) {
    Slot& slot = SlotFor(SlotIndex<T>());
    if (slot.value) Erase(SlotIndex<T>());
    auto holder = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
    T& value = holder->value;
    SlotFor(SlotIndex<T>()) = Slot{std::move(holder), ++made_};
    return value;
  }

  // The run's T, made from no arguments the first time it is asked for.
  template <class T>
  T& ensure() {
    if (T* value = find<T>()) return *value;
    return emplace<T>();
  }

  template <class T>
  [[nodiscard]] T* find() {
    const std::size_t index = SlotIndex<T>();
    if (index >= slots_.size() || !slots_[index].value) return nullptr;
    return &static_cast<Holder<T>*>(slots_[index].value.get())->value;
  }
  template <class T>
  [[nodiscard]] const T* find() const {
    return const_cast<RunContext*>(this)->find<T>();
  }
  template <class T>
  [[nodiscard]] bool contains() const {
    return find<T>() != nullptr;
  }

  // The run's T, which someone must have made: asking for a missing one is a wiring fault and stops here.
  template <class T>
  [[nodiscard]] T& get() {
    if (T* value = find<T>()) return *value;
    MissingValue(TypeName<T>());
  }

  template <class T>
  void erase() {
    Erase(SlotIndex<T>());
  }

  // Destroys every value, newest first.
  void Clear();

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder final : HolderBase {
    template <class... Args>
    explicit Holder(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
  };
  struct Slot {
    std::unique_ptr<HolderBase> value;
    std::size_t order = 0;  // when it was made, for newest-first destruction
  };

  // Each type gets a small index the first time any run asks for it; the index only names the type, so it holds
  // nothing of a run.
  static std::size_t NextSlotIndex();
  template <class T>
  static std::size_t SlotIndex() {
    static const std::size_t index = NextSlotIndex();
    return index;
  }

  Slot& SlotFor(std::size_t index) {
    if (index >= slots_.size()) slots_.resize(index + 1);
    return slots_[index];
  }
  void Erase(std::size_t index);
  [[noreturn]] static void MissingValue(const std::string& typeName);

  std::vector<Slot> slots_;
  std::size_t made_ = 0;
};

}  // namespace engine
