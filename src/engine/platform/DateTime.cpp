/*
 * Turns date-times into ISO 8601 text and back by calendar arithmetic alone; no time zone is
 * looked up, so the clock digits stay as they are. Parsing checks the fixed layout first, then the
 * fraction and suffix, and the ranges last.
 */
#include "engine/platform/DateTime.h"

#include <cstdio>

namespace engine {

using namespace std::chrono;

DateTime MinDateTime() { return DateTime(local_days(year(1) / January / 1).time_since_epoch()); }

std::string ToIso8601(DateTime t) {
  // floor rounds down also before 1970, where a plain cast would round towards zero: one hour
  // before the epoch gives the previous day and 23:00, not a negative time of day.
  const local_days day = floor<days>(t);
  const year_month_day ymd(day);
  const hh_mm_ss<milliseconds> tod(t - day);
  char buf[48];
  const long ms = long(tod.subseconds().count());
  if (ms != 0) {
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03ld", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), long(tod.hours().count()), long(tod.minutes().count()),
                  long(tod.seconds().count()), ms);
  } else {
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02ld:%02ld:%02ld", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), long(tod.hours().count()), long(tod.minutes().count()),
                  long(tod.seconds().count()));
  }
  return buf;
}

namespace {

bool Digits(std::string_view s, size_t pos, size_t count, int& out) {
  if (pos + count > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

std::optional<DateTime> ParseIso8601(std::string_view s) {
  int y, mo, d, h, mi, sec;
  // The length test stands before the first direct index, s[4]; Digits checks its own bounds.
  if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
      !Digits(s, 8, 2, d) || (s[10] != 'T' && s[10] != ' ') || !Digits(s, 11, 2, h) || s[13] != ':' ||
      !Digits(s, 14, 2, mi) || s[16] != ':' || !Digits(s, 17, 2, sec)) {
    return std::nullopt;
  }
  size_t pos = 19;
  long ms = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    // The weights run 100, 10, 1, then 0, so ".5" is 500 ms and ".1239" is 123 ms, with further
    // digits dropped.
    long scale = 100;
    size_t digits = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      ms += (s[pos] - '0') * scale;
      scale /= 10;
      ++pos;
      ++digits;
    }
    if (digits == 0) return std::nullopt;
  }
  if (pos < s.size()) {
    int oh, om;
    if (s[pos] == 'Z' && pos + 1 == s.size()) {
    } else if ((s[pos] == '+' || s[pos] == '-') && s.size() == pos + 6 && Digits(s, pos + 1, 2, oh) &&
               s[pos + 3] == ':' && Digits(s, pos + 4, 2, om)) {
    } else {
      return std::nullopt;
    }
  }
  const year_month_day ymd{year(y), month(unsigned(mo)), day(unsigned(d))};
  // ok() rejects dates such as 30 February. A second of 60 is accepted and carries over: 23:59:60
  // becomes 00:00:00 of the next day.
  if (!ymd.ok() || h > 23 || mi > 59 || sec > 60) return std::nullopt;
  return DateTime(local_days(ymd).time_since_epoch()) + hours(h) + minutes(mi) + seconds(sec) + milliseconds(ms);
}

}  // namespace engine
