/*
 * Covers date handling, the clock, reachability and the desktop notification store. The store
 * tests give each test its own folder and a clock set by hand, then open several stores on that
 * folder one after another to play the part of restarts: what a later store knows can only have
 * come from the file. Pending lists are always asked for relative to the test clock, so real time
 * plays no part in them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/object/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/TrustedClock.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Text that doesn't parse is reported as a failure, and the minimum date stands in so that the
// test can go on without reading an empty optional.
DateTime At(const char* iso) {
  auto t = ParseIso8601(iso);
  EXPECT_TRUE(t.has_value()) << iso;
  return t.value_or(MinDateTime());
}

}  // namespace

TEST(DateTime, Iso8601RoundTrips) {
  // The output has to equal the input exactly, so whole seconds print no fraction and milliseconds
  // print as three digits, trailing zero included.
  const char* cases[] = {"2026-12-22T23:05:12", "0001-01-01T00:00:00", "2024-02-29T12:00:00.250",
                         "1999-12-31T23:59:59.999"};
  for (const char* text : cases) EXPECT_EQ(ToIso8601(At(text)), text);
  EXPECT_EQ(ToIso8601(MinDateTime()), "0001-01-01T00:00:00");
}

TEST(DateTime, ParsesCommonVariantsAndRejectsTheRest) {
  EXPECT_EQ(At("2026-12-22T23:05:12Z"), At("2026-12-22T23:05:12"));
  // An offset is accepted but not applied: the result is the written wall time, 23:05:12, and not
  // 21:05:12.
  EXPECT_EQ(At("2026-12-22T23:05:12+02:00"), At("2026-12-22T23:05:12"));
  EXPECT_EQ(At("2026-12-22 23:05:12.5"), At("2026-12-22T23:05:12.500"));
  // Dates are checked against the calendar and not just for shape: month 13, 30 February and hour
  // 24 all fail, as do a date without a time, a dot without digits and trailing text.
  const char* bad[] = {"", "2026-12-22", "2026-13-01T00:00:00", "2026-02-30T00:00:00", "2026-12-22T24:00:00",
                       "2026-12-22T23:05:12.", "2026-12-22T23:05:12 extra", "yesterday"};
  for (const char* text : bad) EXPECT_FALSE(ParseIso8601(text).has_value()) << text;
}

TEST(DateTime, AddSecondsCrossesDays) {
  EXPECT_EQ(ToIso8601(AddSeconds(At("2026-12-31T12:00:00"), 86400)), "2027-01-01T12:00:00");
  // 2026 is no leap year, so one day before 1 March is 28 February.
  EXPECT_EQ(ToIso8601(AddSeconds(At("2026-03-01T00:00:00"), -86400)), "2026-02-28T00:00:00");
  EXPECT_DOUBLE_EQ(SecondsBetween(At("2026-01-01T00:00:00"), At("2026-01-01T02:00:00")), 7200);
}

TEST(RealTrustedClock, NeverRunsBackwards) {
  RealTrustedClock clock;
  DateTime last = clock.Now();
  for (int i = 0; i < 10000; ++i) {
    DateTime now = clock.Now();
    // Equal readings are fine, since two calls can fall within one tick of the clock.
    ASSERT_GE(now, last);
    last = now;
  }
}

TEST(DesktopReachability, OfflineFlagWins) { EXPECT_FALSE(DesktopReachability(true).IsReachable()); }

class NotificationsDir : public ::testing::Test {
 protected:
  // The process id separates parallel processes and the test name separates the tests within one,
  // so no store finds another test's file.
  fs::path dir = fs::temp_directory_path() / ("lanebeat-notify-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TestTrustedClock clock{At("2026-12-22T20:00:00")};

  NotificationsDir() {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~NotificationsDir() override { fs::remove_all(dir); }

  static LocalNotification Reminder(const char* text, DateTime fire) {
    LocalNotification n;
    n.title = "Lanebeat";
    n.text = text;
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.fireTime = fire;
    return n;
  }
};

TEST_F(NotificationsDir, PendingNotificationsAndIdsOutliveTheRun) {
  int first, second;
  {
    // The inner block ends this store before the next one opens, as a restart would.
    DesktopLocalNotifications n(dir.string(), clock);
    n.RegisterChannel({"GameNotification", "Bramwick Channel", "Generic notifications", 4});
    first = n.Send(Reminder("comeback", At("2026-12-23T20:00:00")), "GameNotification");
    second = n.Send(Reminder("wheel", At("2026-12-22T22:00:00")), "GameNotification");
    EXPECT_GT(second, first);
  }
  DesktopLocalNotifications again(dir.string(), clock);
  ASSERT_EQ(again.Channels().size(), 1u);
  EXPECT_EQ(again.Channels()[0].importance, 4);
  auto pending = again.Pending(clock.Now());
  ASSERT_EQ(pending.size(), 2u);
  // In fire-time order.
  EXPECT_EQ(pending[0].id, second);
  EXPECT_EQ(pending[0].text, "wheel");
  EXPECT_EQ(pending[1].id, first);
  EXPECT_EQ(pending[1].channelId, "GameNotification");
  EXPECT_EQ(pending[1].largeIcon, "icon_1");
  EXPECT_EQ(pending[1].fireTime, At("2026-12-23T20:00:00"));

  // Ids keep increasing after a restart, even once the newest id was cancelled.
  again.Cancel(second);
  // The store that cancelled is still alive here, so the cancellation and the id counter must
  // already be in the file and can't wait for its destructor.
  DesktopLocalNotifications third(dir.string(), clock);
  const int next = third.Send(Reminder("later", At("2026-12-24T00:00:00")), "GameNotification");
  EXPECT_GT(next, second);
  auto left = third.Pending(clock.Now());
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].id, first);
  EXPECT_EQ(left[1].id, next);
}

TEST_F(NotificationsDir, IdsNearTheTopOfTheirRangeNeitherOverflowNorRepeatAPendingOne) {
  constexpr int kTop = std::numeric_limits<int>::max();
  // A folder whose counter is one below the top, with that id's reminder still pending from a previous run.
  std::ofstream(dir / "notifications.json") << R"({"nextId": )" << kTop - 1 << R"(, "channels": [],
      "pending": [{"id": )" << kTop - 1 << R"(, "channel": "GameNotification", "fireTime": "2026-12-23T20:00:00"}]})";
  int a, b, c;
  {
    DesktopLocalNotifications n(dir.string(), clock);
    // The stored counter is 2147483646 and that id is taken by the pending reminder, so this send
    // gets 2147483647, the largest int.
    a = n.Send(Reminder("wheel", At("2026-12-22T22:00:00")), "GameNotification");
    b = n.Send(Reminder("comeback", At("2026-12-23T21:00:00")), "GameNotification");
    // Frees b's id again. The next send may reuse it, which is why b and c are never compared.
    n.Cancel(b);
    c = n.Send(Reminder("comeback", At("2026-12-23T22:00:00")), "GameNotification");
  }
  EXPECT_EQ(a, kTop);
  EXPECT_GT(b, 0) << "the counter stops at the top instead of wrapping to a negative id";
  EXPECT_NE(b, kTop) << "the top id is still pending";
  EXPECT_NE(b, kTop - 1);
  EXPECT_GT(c, 0);
  DesktopLocalNotifications again(dir.string(), clock);
  std::vector<int> ids;
  for (const auto& n : again.Pending(clock.Now())) ids.push_back(n.id);
  std::sort(ids.begin(), ids.end());
  // The three are the reminder from the prepared file, a and c; b was cancelled.
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "no two pending notifications share an id";
  const int d = again.Send(Reminder("later", At("2026-12-24T00:00:00")), "GameNotification");
  EXPECT_GT(d, 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), d), 0);
}

TEST_F(NotificationsDir, CancelOfAnUnknownIdChangesNothing) {
  DesktopLocalNotifications n(dir.string(), clock);
  const int id = n.Send(Reminder("comeback", At("2026-12-23T20:00:00")), "GameNotification");
  n.Cancel(id + 100);
  ASSERT_EQ(n.Pending(clock.Now()).size(), 1u);
  EXPECT_EQ(n.Pending(clock.Now())[0].id, id);
}

TEST_F(NotificationsDir, FiredNotificationsAreNoLongerPending) {
  DesktopLocalNotifications n(dir.string(), clock);
  n.Send(Reminder("soon", At("2026-12-22T21:00:00")), "GameNotification");
  n.Send(Reminder("later", At("2026-12-23T21:00:00")), "GameNotification");
  // Set to the exact fire time of the first reminder: one that is due right now already counts as
  // fired.
  clock.Set(At("2026-12-22T21:00:00"));
  auto pending = n.Pending(clock.Now());
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].text, "later");
}

TEST_F(NotificationsDir, DamagedFileIsKeptAside) {
  {
    std::ofstream out(dir / "notifications.json");
    // The JSON breaks off inside the first entry, so it can't be parsed at all.
    out << "{\"pending\": [{\"id\": 1";
  }
  std::vector<std::string> errors;
  log::SetEcho(false);
  auto previous = log::SetSink([&](log::Level level, std::string_view line) {
    if (level == log::Level::Error) errors.emplace_back(line);
  });
  DesktopLocalNotifications n(dir.string(), clock);
  // The sink is taken out straight after construction, so the single error expected below must
  // come from the constructor reading the file. It also refers to the local errors and must not
  // outlive it.
  log::SetSink(previous);
  log::SetEcho(true);
  EXPECT_TRUE(n.Pending(clock.Now()).empty());
  ASSERT_EQ(errors.size(), 1u);
  // The unreadable file is kept under another name, so the next save can't overwrite its content,
  // and the store itself starts out empty.
  EXPECT_TRUE(fs::exists(dir / "notifications.json.unreadable"));
}
