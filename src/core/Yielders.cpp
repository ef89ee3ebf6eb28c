#include "core/Yielders.h"

#include <unordered_map>

namespace {

// Node-based, so a reference handed out is never moved by later insertions.
std::unordered_map<float, engine::WaitSeconds>& Cache() {
  static std::unordered_map<float, engine::WaitSeconds> cache;
  return cache;
}

}  // namespace

const engine::WaitSeconds& Yielders::Get(float seconds) {
  auto& cache = Cache();
  auto it = cache.find(seconds);
  if (it == cache.end()) it = cache.emplace(seconds, engine::WaitSeconds(seconds)).first;
  return it->second;
}
