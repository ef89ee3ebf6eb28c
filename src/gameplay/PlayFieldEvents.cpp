#include "gameplay/PlayFieldEvents.h"

#include "engine/object/Engine.h"

namespace {

struct Recorded {
  IPlayField* field = nullptr;
  std::weak_ptr<engine::LifeToken> life;
  int64_t run = -1;  // a field recorded in an earlier engine run is gone
};

Recorded& recorded() {
  static Recorded r;
  return r;
}

}  // namespace

IPlayField* IPlayField::Instance() {
  Recorded& r = recorded();
  if (!r.field || r.life.expired() || r.run != engine::Engine::runId()) return nullptr;
  return r.field;
}

void IPlayField::SetInstance(IPlayField* field, const std::shared_ptr<engine::LifeToken>& life) {
  Recorded& r = recorded();
  r.field = field;
  r.life = life;
  r.run = engine::Engine::runId();
}

void IPlayField::ClearInstance(const IPlayField* field) {
  Recorded& r = recorded();
  if (r.field == field) r = Recorded{};
}
