/*
 * Checks how the two attribution settings are read from environment variables, how the developer
 * key is judged, and what start-up passes to the SDK and writes to the log. The cases that depend
 * on the variables fix both with ScopedEnv first, because they belong to the whole process, and
 * then read the settings or run StartServices. The start-up cases look at the fixture's captured
 * log and recorded SDK calls afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AnalyticsPartners.h"
#include "services/ServicesFixture.h"

namespace {

// Sets (or clears) an environment variable for a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, since the pointer from getenv may not survive the
    // change. A variable that was unset leaves previous_ empty, and the destructor then unsets it
    // again instead of leaving an empty string.
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (previous_) ::setenv(name_, previous_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Used again in the destructor, so the string must outlive the scope.
  const char* name_;
  std::optional<std::string> previous_;
};

constexpr const char* kKey = "Ab3dEf6hIj9kLm2nOp5qRs";  // 22 letters and digits, made up for the test

}  // namespace

TEST(AttributionSettings, EmptyByDefaultAndTakenFromTheEnvironment) {
  {
    ScopedEnv key(engine::AttributionSettings::kDevKeyVariable, nullptr);
    ScopedEnv app(engine::AttributionSettings::kAppIdVariable, nullptr);
    const auto settings = engine::AttributionSettings::Current();
    EXPECT_EQ(settings.devKey, "");
    EXPECT_EQ(settings.appId, "");
  }
  ScopedEnv key(engine::AttributionSettings::kDevKeyVariable, kKey);
  ScopedEnv app(engine::AttributionSettings::kAppIdVariable, "id-7");
  const auto settings = engine::AttributionSettings::Current();
  EXPECT_EQ(settings.devKey, kKey);
  EXPECT_EQ(settings.appId, "id-7");
}

TEST(AttributionSettings, DeveloperKeyIsTwentyTwoLettersAndDigits) {
  EXPECT_TRUE(engine::AttributionSettings::IsWellFormedDevKey(kKey));
  // Wrong lengths 0, 21 and 23, then 22 characters ending in a hyphen or a space.
  for (const char* bad : {"", "Ab3dEf6hIj9kLm2nOp5qR", "Ab3dEf6hIj9kLm2nOp5qRst", "Ab3dEf6hIj9kLm2nOp5qR-",
                          "Ab3dEf6hIj9kLm2nOp5qR "}) {
    EXPECT_FALSE(engine::AttributionSettings::IsWellFormedDevKey(bad)) << bad;
  }
}

TEST_F(ServicesTest, AttributionStartsWithTheSettingsAndNeverLogsThem) {
  ScopedEnv key(engine::AttributionSettings::kDevKeyVariable, kKey);
  ScopedEnv app(engine::AttributionSettings::kAppIdVariable, "com.example.made-up");
  StartServices();
  const auto lines = logs.All();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[Attribution] init: developer key set, app id set"), lines.end());
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    EXPECT_EQ(line.find("com.example.made-up"), std::string::npos) << line;
  }
}

TEST_F(ServicesTest, MalformedKeyIsWarnedAboutByTheSettingsName) {
  ScopedEnv key(engine::AttributionSettings::kDevKeyVariable, "short-key");
  ScopedEnv app(engine::AttributionSettings::kAppIdVariable, nullptr);
  StartServices();
  // Call 0 is SetIsDebug, so the key arrives in call 1.
  EXPECT_EQ(attribution.calls[1], "InitSDK(key set, app id empty)") << "passed on as given";
  const auto warnings = logs.Lines(engine::log::Level::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "[Attribution] the developer key (LANEBEAT_ATTRIBUTION_DEV_KEY) has 9 characters but should be 22 letters "
            "and digits; set the key from the app's account");
}
