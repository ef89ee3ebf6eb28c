#include "engine/input/InputTime.h"

#include "engine/object/Engine.h"
#include "engine/object/Time.h"

namespace engine {

InputTime::State* InputTime::RunState() {
  Engine* engine = Engine::TryCurrent();
  return engine ? &engine->ctx().ensure<State>() : nullptr;
}

double InputTime::Current() {
  const State* state = RunState();
  if (!state) return 0;
  return state->depth > 0 ? state->current : Time::Current().unscaledTime;
}

bool InputTime::delivering() {
  const State* state = RunState();
  return state && state->depth > 0;
}

InputTime::Scope::Scope(double realTime) {
  if (State* state = RunState()) {
    previous_ = state->current;
    state->current = realTime;
    ++state->depth;
  }
}

InputTime::Scope::~Scope() {
  if (State* state = RunState()) {
    state->current = previous_;
    --state->depth;
  }
}

}  // namespace engine
