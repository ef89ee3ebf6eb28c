/*
 * Fetches the settings object from the current engine's context through its ensure call.
 */
#include "engine/platform/Application.h"

#include "engine/object/Engine.h"

namespace engine {

Application& Application::Current() { return Engine::Current().ctx().ensure<Application>(); }

}  // namespace engine
