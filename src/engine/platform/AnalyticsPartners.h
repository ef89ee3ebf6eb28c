#pragma once
// The two partner services that start beside the analytics: the social network SDK and the attribution
// service. On the desktop neither has anything to reach, so the stand-ins log each call and keep a list of them.
//
// The attribution service's developer key and app id belong to the app's accounts: they come from the
// environment (LANEBEAT_ATTRIBUTION_DEV_KEY, LANEBEAT_ATTRIBUTION_APP_ID) or from the build settings of the same
// names, and are empty otherwise. Their values are never written to the log.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class AnalyticsPlatform;

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  [[nodiscard]] virtual bool IsInitialized() const = 0;
  // `onInitComplete` runs on the main thread once initialisation has ended.
  virtual void Init(std::function<void()> onInitComplete) = 0;
  // The app-activation event.
  virtual void ActivateApp() = 0;
};

// Initialises at once; logs "[Social] ..." for every call and records the call's name.
class LoggingSocialSdk : public SocialSdk {
 public:
  [[nodiscard]] bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;

  std::vector<std::string> calls;

 protected:
  bool initialized_ = false;
};

struct AttributionSettings {
  static constexpr const char* kDevKeyVariable = "LANEBEAT_ATTRIBUTION_DEV_KEY";
  static constexpr const char* kAppIdVariable = "LANEBEAT_ATTRIBUTION_APP_ID";
  static constexpr size_t kDevKeyLength = 22;

  std::string devKey;
  std::string appId;

  // The environment where it sets a variable, else the build setting, else empty.
  [[nodiscard]] static AttributionSettings Current();
  // A developer key is 22 letters and digits.
  [[nodiscard]] static bool IsWellFormedDevKey(const std::string& key);
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void SetIsDebug(bool debug) = 0;
  virtual void InitSDK(const std::string& devKey, const std::string& appId) = 0;
  virtual void StartSDK() = 0;
};

// Logs "[Attribution] ..." for every call, telling whether the key and app id are set but never what they are.
// A key that is set but not 22 letters and digits gets a warning naming the setting; it is passed on as given.
class LoggingAttribution : public AttributionService {
 public:
  void SetIsDebug(bool debug) override;
  void InitSDK(const std::string& devKey, const std::string& appId) override;
  void StartSDK() override;

  // "SetIsDebug(false)", "InitSDK(key set, app id empty)", "StartSDK()", ...
  std::vector<std::string> calls;
};

namespace platform {

// The installed services; the logging stand-ins until something is installed.
[[nodiscard]] SocialSdk& Social();
[[nodiscard]] AttributionService& Attribution();
// Not owned; nullptr goes back to the stand-in. The caller keeps the service alive while installed.
void SetSocial(SocialSdk* social);
void SetAttribution(AttributionService* attribution);

// Installs the analytics platform and its two partners for a scope (nullptr: the stand-in) and puts the previous
// ones back after it.
class ScopedAnalyticsServices {
 public:
  ScopedAnalyticsServices(AnalyticsPlatform* analytics, SocialSdk* social, AttributionService* attribution);
  ~ScopedAnalyticsServices();
  ScopedAnalyticsServices(const ScopedAnalyticsServices&) = delete;
  ScopedAnalyticsServices& operator=(const ScopedAnalyticsServices&) = delete;

 private:
  AnalyticsPlatform* analytics_;
  SocialSdk* social_;
  AttributionService* attribution_;
};

}  // namespace platform

}  // namespace engine
