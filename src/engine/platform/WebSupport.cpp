/*
 * Turns the page's query string into program arguments and haptic pulses into vibration patterns,
 * and asks the browser about vibration and network state. The parsing and pattern code is plain
 * C++ built on every platform; calls into JavaScript exist only under __EMSCRIPTEN__, with simple
 * replacements otherwise. ProgramArguments feeds the query through OptionsFromQuery, and
 * WebHaptics::Play feeds a haptic type through VibrationPattern.
 */
#include "engine/platform/WebSupport.h"

#include <algorithm>

#include "engine/object/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <cstdlib>
#endif

namespace engine::platform {
namespace {

// -1 marks a character that is not a hex digit, which Decode uses to leave a broken escape alone.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "a%20b" and "a+b" both give "a b"; "100%" and "%zz" stay as they are, because an escape needs
// two hex digits after the sign.
std::string Decode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += char(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Pairs are split before decoding, so an encoded & or = stays inside its value:
// "?offline&song=a%26b&x=1" gives --offline, --song and "a&b", with "x=1" ignored.
QueryOptions OptionsFromQuery(std::string_view query) {
  QueryOptions result;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    const std::string key = Decode(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
    if (key == "autoplay" || key == "offline") {
      // A bare name such as "offline" counts as on. A value meaning no is accepted and adds
      // nothing; any other value is reported as ignored.
      if (value.empty() || value == "1" || value == "true" || value == "yes") {
        result.args.push_back("--" + key);
      } else if (value != "0" && value != "false" && value != "no") {
        result.ignored.push_back(std::string(pair));
      }
    } else if (key == "mode" || key == "song" || key == "week" || key == "diff") {
      // Name and value go in as two arguments, and the value is passed even when empty.
      result.args.push_back("--" + key);
      result.args.push_back(value);
    } else {
      result.ignored.push_back(std::string(pair));
    }
  }
  return result;
}

// The result alternates vibration and pause lengths, starting with a vibration; pulses must come
// in start order. Pulses of 20 ms at 50, 30 ms at 60 and 10 ms at 100 give 0, 50, 40, 10, 10: the
// first two overlap and merge into 50 to 90.
std::vector<uint32_t> VibrationPattern(std::span<const HapticPulse> pulses) {
  std::vector<uint32_t> pattern;
  uint32_t end = 0;  // where the last pulse put in the pattern stops
  for (const HapticPulse& p : pulses) {
    if (p.lengthMs == 0) continue;
    const uint32_t stop = p.startMs + p.lengthMs;
    // A pulse that starts just where the last one stops is merged too, which avoids a pause of
    // zero.
    if (!pattern.empty() && p.startMs <= end) {
      if (stop > end) {
        pattern.back() += stop - end;
        end = stop;
      }
      continue;
    }
    if (pattern.empty()) {
      if (p.startMs > 0) {
        // The first number is a vibration, so a late start needs one of zero length before its
        // pause.
        pattern.push_back(0);
        pattern.push_back(p.startMs);
      }
    } else {
      pattern.push_back(p.startMs - end);
    }
    pattern.push_back(p.lengthMs);
    end = stop;
  }
  return pattern;
}

#ifdef __EMSCRIPTEN__

// The string is allocated on the program's heap, and the caller must free it.
EM_JS(char*, lanebeat_page_query, (), {
  return stringToNewUTF8(typeof location === "undefined" ? "" : location.search);
});
EM_JS(int, lanebeat_has_vibrate, (), {
  return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});
// `pattern` is a byte address; shifting it by 2 gives the index into the 32-bit view, so address
// 4096 is element 1024.
EM_JS(void, lanebeat_vibrate, (const uint32_t* pattern, int count), {
  const ms = [];
  for (let i = 0; i < count; i++) ms.push(HEAPU32[(pattern >> 2) + i]);
  try { navigator.vibrate(ms); } catch (e) { }
});
// Only an explicit false counts as offline; a missing navigator or property counts as online.
EM_JS(int, lanebeat_online, (), {
  return typeof navigator === "undefined" || navigator.onLine !== false ? 1 : 0;
});

// The data folder goes before the given arguments and the page's options after them. The options
// own their text, so the query can be freed before they are used.
std::vector<std::string> ProgramArguments(std::vector<std::string> given) {
  char* query = lanebeat_page_query();
  const QueryOptions options = OptionsFromQuery(query ? query : "");
  std::free(query);
  for (const std::string& pair : options.ignored) log::Warning("lanebeat: the page's option '" + pair + "' is not one the game knows");
  given.insert(given.begin(), {"--data-dir", kWebDataDir});
  given.insert(given.end(), options.args.begin(), options.args.end());
  return given;
}

WebHaptics::WebHaptics() : vibrate_(lanebeat_has_vibrate() != 0) {
  log::Info(vibrate_ ? "haptics: through the browser's Vibration API"
                     : "haptics: this browser has no Vibration API; haptic feedback is off");
}

// Support is checked once in the constructor, so without it this returns before building a
// pattern.
void WebHaptics::Play(HapticType type) {
  if (!vibrate_) return;
  const std::vector<uint32_t> pattern = VibrationPattern(HapticPattern(type));
  if (!pattern.empty()) lanebeat_vibrate(pattern.data(), int(pattern.size()));
}

bool WebReachability::IsReachable() const {
  if (forcedOffline_) return false;
  const bool online = lanebeat_online() != 0;
  // Shared by all objects of the class, so only the first answer is logged, and later changes are
  // returned silently.
  static bool said = false;
  if (!said) {
    said = true;
    log::Info(std::string("reachability: navigator.onLine says ") + (online ? "online" : "offline"));
  }
  return online;
}

void DescribeBrowserServices() {
  static bool said = false;
  if (said) return;
  said = true;
  log::Info("notifications: the browser build shows no local reminders; they are kept in " + std::string(kWebDataDir) +
            "/notifications.json as on the desktop");
  log::Info("analytics: events are recorded in " + std::string(kWebDataDir) +
            "/analytics.jsonl (kept in the browser's storage); nothing is sent");
  log::Info("store page: opened in a new browser tab");
}

#else

std::vector<std::string> ProgramArguments(std::vector<std::string> given) { return given; }

// Outside the browser these are never installed; they stay silent.
WebHaptics::WebHaptics() = default;
void WebHaptics::Play(HapticType) {}
// With no browser to ask, only the forced flag decides.
bool WebReachability::IsReachable() const { return !forcedOffline_; }
void DescribeBrowserServices() {}

#endif

}  // namespace engine::platform
