#pragma once
// The browser build's platform services. The pieces that are plain logic (the page's query as program options,
// haptic patterns as vibration patterns) build everywhere and are tested natively; the calls into the page
// (navigator.onLine, navigator.vibrate, location.search) exist only in the browser build.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Reachability.h"

namespace engine::platform {

// Where the page keeps the data folder: a folder of the page's file system stored in IndexedDB (the page
// mounts it before the program starts and writes it back after every file written there).
inline constexpr const char* kWebDataDir = "/data";

// The page's query string ("?autoplay=1&mode=free&song=5&diff=hard") as program options, in the order given:
// `autoplay` and `offline` are switches (1, true, yes or an empty value turn them on; 0, false, no leave them
// off); `mode`, `song`, `week` and `diff` take their value. Anything else is ignored and named in `ignored`.
// The values are only decoded (%XX, +); the program's own option parser judges them.
struct QueryOptions {
  std::vector<std::string> args;
  std::vector<std::string> ignored;
};
[[nodiscard]] QueryOptions OptionsFromQuery(std::string_view query);

// The program's arguments. On the desktop `given` as it is; in the browser (which passes none) the data folder
// and the options of the page's query.
[[nodiscard]] std::vector<std::string> ProgramArguments(std::vector<std::string> given);

// navigator.vibrate's pattern for a haptic pattern: alternating on and off durations in ms, starting with on.
// The Vibration API has no strength, so every pulse buzzes fully; pulses that overlap merge into one.
[[nodiscard]] std::vector<uint32_t> VibrationPattern(std::span<const HapticPulse> pulses);

// Haptics through the Vibration API where the browser has one (phones' Chrome and Firefox); elsewhere it does
// nothing and says so once in the log.
class WebHaptics : public Haptics, public EngineSystem {
 public:
  WebHaptics();
  void Play(HapticType type) override;
  [[nodiscard]] bool hasDevice() const { return vibrate_; }

 private:
  bool vibrate_ = false;
};

// navigator.onLine: false when the browser knows it has no network; `forcedOffline` (the page's ?offline=1)
// makes it unreachable whatever the browser says.
class WebReachability : public Reachability {
 public:
  explicit WebReachability(bool forcedOffline = false) : forcedOffline_(forcedOffline) {}
  [[nodiscard]] bool IsReachable() const override;

 private:
  bool forcedOffline_;
};

// One log line for each service the browser build serves differently from a phone (notifications, analytics,
// store page), said once when the frame loop starts.
void DescribeBrowserServices();

}  // namespace engine::platform
