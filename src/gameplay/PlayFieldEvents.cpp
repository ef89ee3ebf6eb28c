/*
 * Keeps the current play field and the gameplay hooks in the running engine's context, so each run
 * has its own. Instance hands out the field only while its owner's life token is alive.
 */
#include "gameplay/PlayFieldEvents.h"

#include "engine/object/Check.h"
#include "engine/object/Engine.h"

namespace {

// The run's field; a new run has none.
struct Recorded {
  IPlayField* field = nullptr;
  std::weak_ptr<engine::LifeToken> life;
};

// Null when no engine is running; the callers then do nothing or report no field.
Recorded* recorded() {
  engine::Engine* e = engine::Engine::TryCurrent();
  return e ? &e->ctx().ensure<Recorded>() : nullptr;
}

}  // namespace

GameplayHooks& GameplayHooks::Current() { return engine::Engine::Current().ctx().ensure<GameplayHooks>(); }

void GameplayHooks::ShowCountdown(int type, float duration) {
  if (const auto& show = Current().showCountdown) {
    show(type, duration);
    return;
  }
  engine::ErrorOncePerRun("GameplayHooks.showCountdown",
                          "gameplay: the countdown asked for its pictures, but nothing installed "
                          "GameplayHooks.showCountdown (the play screen installs PopupStart's when it is shown); the "
                          "countdown runs without them");
}

IPlayField* IPlayField::Instance() {
  Recorded* r = recorded();
  if (!r || !r->field || r->life.expired()) return nullptr;
  return r->field;
}

void IPlayField::SetInstance(IPlayField* field, const std::shared_ptr<engine::LifeToken>& life) {
  Recorded* r = recorded();
  if (!r) return;
  r->field = field;
  // Held weakly, so the record does not keep the owner's token alive.
  r->life = life;
}

void IPlayField::ClearInstance(const IPlayField* field) {
  Recorded* r = recorded();
  // Clears only its own record, so a field closing late cannot remove the one that replaced it.
  if (r && r->field == field) *r = Recorded{};
}
