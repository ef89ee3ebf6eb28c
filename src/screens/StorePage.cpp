/*
 * Opens the store address through a replaceable opener. Open works out the address on each call,
 * takes the run's opener or the SDL fallback from Opener(), and logs a failure.
 */
#include "screens/StorePage.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/object/Engine.h"
#include "engine/object/Log.h"

namespace {

// The run's opener; none: the system's.
struct InstalledOpener {
  UrlOpener* opener = nullptr;
};

// Looks without creating anything, so it also works with no engine running; nullptr means the
// fallback.
UrlOpener* installed() {
  engine::Engine* e = engine::Engine::TryCurrent();
  const InstalledOpener* installed = e ? e->ctx().find<InstalledOpener>() : nullptr;
  return installed ? installed->opener : nullptr;
}

}  // namespace

bool SdlUrlOpener::Open(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

bool LoggingUrlOpener::Open(const std::string& url) {
  engine::log::Info("store page (headless run, not opened): " + url);
  return true;
}

std::string StorePage::Url() {
  // A variable that is set but empty counts as unset.
  if (const char* url = std::getenv(kUrlVariable); url && *url) return url;
  return kDefaultUrl;
}

UrlOpener& StorePage::Opener() {
  // Static, so that the returned reference stays valid after the call.
  static SdlUrlOpener sdl;
  UrlOpener* opener = installed();
  return opener ? *opener : sdl;
}

void StorePage::SetOpener(UrlOpener* opener) {
  engine::Engine::Current().ctx().ensure<InstalledOpener>().opener = opener;
}

bool StorePage::Open() {
  const std::string url = Url();
  if (Opener().Open(url)) return true;
  engine::log::Error("store page: could not open " + url + " (" + SDL_GetError() +
                     "); set " + kUrlVariable + " to an address this device can open");
  return false;
}
