#pragma once
// The game's page in the app store, opened from the rating popup. The address is a setting: the environment
// variable LANEBEAT_STORE_URL when set, else kDefaultUrl. Opening goes through a UrlOpener so tests record it.

#include <string>
#include <vector>

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the address could not be handed to a browser or store app.
  virtual bool Open(const std::string& url) = 0;
};

// The device's browser or store app (SDL_OpenURL).
class SdlUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

// Writes the address to the log instead of opening it (headless runs: no browser pops up under a script).
class LoggingUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

// Remembers every address instead of opening it.
class RecordingUrlOpener : public UrlOpener {
 public:
  std::vector<std::string> opened;
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

class StorePage {
 public:
  static constexpr const char* kUrlVariable = "LANEBEAT_STORE_URL";
  // The store page of the game's package identifier.
  static constexpr const char* kDefaultUrl = "https://play.google.com/store/apps/details?id=net.lanebeat.game";

  [[nodiscard]] static std::string Url();
  // Opens Url() through the installed opener; a failure is logged.
  static bool Open();
  // The current run's opener, not owned; nullptr goes back to the SDL opener. A new run starts with the SDL one.
  static void SetOpener(UrlOpener* opener);
  [[nodiscard]] static UrlOpener& Opener();
};
