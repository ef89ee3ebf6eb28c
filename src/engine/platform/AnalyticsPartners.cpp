/*
 * Stands in for the social and attribution services by logging each call and adding it to a list,
 * and chooses which implementation callers get. Null global pointers select the logging objects.
 * AttributionSettings::Current gathers the key and app id, which a caller hands to InitSDK; the
 * log shows only whether they are set. ScopedAnalyticsServices swaps all three services together,
 * the analytics one through its own setter.
 */
#include "engine/platform/AnalyticsPartners.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/object/Log.h"
#include "engine/platform/Analytics.h"

// Build settings (cmake -DLANEBEAT_ATTRIBUTION_DEV_KEY=...); empty unless the build sets them.
#ifndef LANEBEAT_ATTRIBUTION_DEV_KEY
#define LANEBEAT_ATTRIBUTION_DEV_KEY ""
#endif
#ifndef LANEBEAT_ATTRIBUTION_APP_ID
#define LANEBEAT_ATTRIBUTION_APP_ID ""
#endif

namespace engine {
namespace {

// A variable that is set but empty still wins, so the environment can blank out a build value.
std::string Setting(const char* variable, const char* buildValue) {
  if (const char* value = std::getenv(variable)) return value;
  return buildValue;
}

const char* SetOrEmpty(const std::string& value) { return value.empty() ? "empty" : "set"; }

}  // namespace

void LoggingSocialSdk::Init(std::function<void()> onInitComplete) {
  calls.push_back("Init");
  log::Info("[Social] init");
  // Set before the callback, which may already ask IsInitialized().
  initialized_ = true;
  if (onInitComplete) onInitComplete();
}

void LoggingSocialSdk::ActivateApp() {
  calls.push_back("ActivateApp");
  log::Info("[Social] app activated");
}

AttributionSettings AttributionSettings::Current() {
  return {Setting(kDevKeyVariable, LANEBEAT_ATTRIBUTION_DEV_KEY), Setting(kAppIdVariable, LANEBEAT_ATTRIBUTION_APP_ID)};
}

bool AttributionSettings::IsWellFormedDevKey(const std::string& key) {
  // The unsigned char parameter matters: isalnum is undefined for negative values, which a plain
  // char can hold. A 22-character key with one hyphen fails on the second test.
  return key.size() == kDevKeyLength &&
         std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

void LoggingAttribution::SetIsDebug(bool value) {
  calls.push_back(std::string("SetIsDebug(") + (value ? "true" : "false") + ")");
  log::Info(std::string("[Attribution] debug logging ") + (value ? "on" : "off"));
}

void LoggingAttribution::InitSDK(const std::string& devKey, const std::string& appId) {
  calls.push_back(std::string("InitSDK(key ") + SetOrEmpty(devKey) + ", app id " + SetOrEmpty(appId) + ")");
  log::Info(std::string("[Attribution] init: developer key ") + SetOrEmpty(devKey) + ", app id " + SetOrEmpty(appId));
  // An empty key means not configured and gets no warning. The message gives the length but not
  // the key itself.
  if (!devKey.empty() && !AttributionSettings::IsWellFormedDevKey(devKey)) {
    log::Warning(std::string("[Attribution] the developer key (") + AttributionSettings::kDevKeyVariable +
                 ") has " + std::to_string(devKey.size()) +
                 " characters but should be 22 letters and digits; set the key from the app's account");
  }
}

void LoggingAttribution::StartSDK() {
  calls.push_back("StartSDK()");
  log::Info("[Attribution] started");
}

namespace platform {
namespace {

LoggingSocialSdk g_loggingSocial;
LoggingAttribution g_loggingAttribution;
SocialSdk* g_social = nullptr;
AttributionService* g_attribution = nullptr;

}  // namespace

SocialSdk& Social() { return g_social ? *g_social : g_loggingSocial; }
AttributionService& Attribution() { return g_attribution ? *g_attribution : g_loggingAttribution; }
void SetSocial(SocialSdk* social) { g_social = social; }
void SetAttribution(AttributionService* attribution) { g_attribution = attribution; }

ScopedAnalyticsServices::ScopedAnalyticsServices(AnalyticsPlatform* analytics, SocialSdk* social,
                                                 AttributionService* attribution)
    : analytics_(InstalledAnalytics()), social_(g_social), attribution_(g_attribution) {
  SetAnalytics(analytics);
  g_social = social;
  g_attribution = attribution;
}

ScopedAnalyticsServices::~ScopedAnalyticsServices() {
  SetAnalytics(analytics_);
  g_social = social_;
  g_attribution = attribution_;
}

}  // namespace platform

}  // namespace engine
