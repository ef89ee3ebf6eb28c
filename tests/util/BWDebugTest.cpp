/*
 * Logs strings and numbers through BWDebug while counting engine log lines and capturing both
 * standard streams, and expects all three to stay empty.
 */
#include "util/BWDebug.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/Log.h"

TEST(BWDebug, WritesNothingAnywhere) {
  int lines = 0;
  engine::log::Sink previous = engine::log::SetSink([&lines](engine::log::Level, std::string_view) { ++lines; });
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  BWDebug::Log("scheduled 3 reminders");
  BWDebug::Log(42, "red");
  BWDebug::LogWarning(std::string("slow frame"));
  BWDebug::LogError(3.5);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  // Restored before the assertions, because the lambda refers to the local counter.
  engine::log::SetSink(std::move(previous));
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
}
