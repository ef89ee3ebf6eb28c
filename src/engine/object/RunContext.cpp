#include "engine/object/RunContext.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/object/Log.h"

namespace engine {

std::size_t RunContext::NextSlotIndex() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void RunContext::Erase(std::size_t index) {
  if (index >= slots_.size() || !slots_[index].value) return;
  // Moved out first: a destructor that looks itself up finds nothing rather than a half-destroyed value.
  std::unique_ptr<HolderBase> value = std::move(slots_[index].value);
  slots_[index] = Slot{};
  value.reset();
}

void RunContext::Clear() {
  // Newest first, so a value made from another one goes before it. A destructor may make or drop values; each
  // pass takes the newest still there.
  for (;;) {
    auto newest = std::max_element(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) {
      return (a.value ? a.order : 0) < (b.value ? b.order : 0);
    });
    if (newest == slots_.end() || !newest->value) break;
    Erase(static_cast<std::size_t>(newest - slots_.begin()));
  }
  slots_.clear();
}

void RunContext::MissingValue(const std::string& typeName) {
  log::Error("[RunContext] no " + typeName + " in this run: it is made with ctx().emplace<" + typeName +
             ">() before it is asked for");
  std::abort();
}

}  // namespace engine
