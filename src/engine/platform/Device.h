#pragma once
// The device's haptics and reachability: the desktop's, or the browser's in the browser build.

#include "engine/platform/Haptics.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/WebSupport.h"

namespace engine {

#ifdef __EMSCRIPTEN__
using DeviceHaptics = platform::WebHaptics;
using DeviceReachability = platform::WebReachability;
#else
using DeviceHaptics = SdlHaptics;
using DeviceReachability = DesktopReachability;
#endif

}  // namespace engine
