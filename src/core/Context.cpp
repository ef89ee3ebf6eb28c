/*
 * Holds the run's shared play state inside the engine's own context store and offers timed
 * callbacks as routines.
 */
#include "core/Context.h"

#include "core/Yielders.h"
#include "engine/object/Engine.h"

engine::Routine Context::IECallback(float delay, std::function<void()> callback) {
  co_await Yielders::Get(delay);
  if (callback) callback();
}

engine::Routine Context::IECallbackLoop(float delay, float count, std::function<void()> callback,
                                        std::function<void()> callbackEnd) {
  // A count of 2.5 runs the callback three times, at 2.5, 1.5 and 0.5.
  while (count > 0) {
    count -= 1;
    if (callback) callback();
    co_await Yielders::Get(delay);
  }
  if (callbackEnd) callbackEnd();
}

void Context::ExitGame() {
  if (engine::Engine* e = engine::Engine::TryCurrent()) e->RequestQuit();
}

Context& Context::Current() { return engine::Engine::Current().ctx().ensure<Context>(); }

void Context::Reset() {
  if (engine::Engine* e = engine::Engine::TryCurrent()) {
    // Assigns in place, so references handed out by Current() still refer to the run's context.
    if (Context* context = e->ctx().find<Context>()) *context = Context{};
  }
}
