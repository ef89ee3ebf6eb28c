// lanebeat analytics [--data-dir DIR]: what the analytics recorded in DIR/analytics.jsonl, counted by name —
// events first, then user properties (with the value each was last set to), each in order of first appearance.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Command.h"
#include "app/GameRun.h"
#include "engine/platform/AnalyticsFile.h"

namespace {

// Reads the whole analytics log and reduces it to two tallies, one for events and one for user
// properties. ShowAnalytics settles the path, passes each record to Add with the list for its
// kind, then prints both lists. Counts go to stdout and complaints to stderr. Bad arguments end
// with 2, an unreadable log or one with problem lines with 1, and a missing log counts as success.
struct Count {
  std::string name;
  int count = 0;
  std::string lastValue;
};

// The linear search and append at the end keep names in order of first appearance, which a sorted
// map would lose.
void Add(std::vector<Count>& counts, const engine::AnalyticsRecord& record) {
  for (Count& c : counts) {
    if (c.name == record.name) {
      ++c.count;
      // A record without parameters still counts but keeps the earlier value: "a", then none,
      // gives count 2 and last "a".
      if (!record.parameters.empty()) c.lastValue = record.parameters.front().value;
      return;
    }
  }
  counts.push_back({record.name, 1, record.parameters.empty() ? std::string() : record.parameters.front().value});
}

int ShowAnalytics(const std::vector<std::string>& args) {
  std::string dataDir;
  for (size_t i = 0; i < args.size(); ++i) {
    // A trailing --data-dir with no value fails the second test and gets the usage error; if
    // repeated, the last one wins.
    if (args[i] == "--data-dir" && i + 1 < args.size()) {
      dataDir = args[++i];
    } else {
      std::fprintf(stderr, "lanebeat analytics: unknown argument '%s' (usage: lanebeat analytics [--data-dir DIR])\n",
                   args[i].c_str());
      return 2;
    }
  }
  const std::string path =
      (std::filesystem::path(app::ResolveDataDir(dataDir)) / engine::FileAnalytics::kFileName).string();
  engine::AnalyticsLog log;
  std::string error;
  if (!engine::ReadAnalyticsLog(path, log, error)) {
    std::fprintf(stderr, "lanebeat analytics: %s\n", error.c_str());
    return 1;
  }
  if (log.missing) {
    std::printf("nothing recorded: %s does not exist\n", path.c_str());
    return 0;
  }

  std::vector<Count> events;
  std::vector<Count> properties;
  size_t propertyCount = 0;
  for (const engine::AnalyticsRecord& r : log.records) {
    const bool isEvent = r.kind == engine::AnalyticsRecord::Kind::Event;
    Add(isEvent ? events : properties, r);
    // Counts records, not distinct names: 5 records with 2 properties print as 3 events.
    propertyCount += isEvent ? 0 : 1;
  }
  std::printf("%s: %zu events, %zu user properties\n", path.c_str(), log.records.size() - propertyCount,
              propertyCount);
  if (!events.empty()) std::printf("events:\n");
  for (const Count& c : events) std::printf("  %-20s %d\n", c.name.c_str(), c.count);
  if (!properties.empty()) std::printf("user properties:\n");
  for (const Count& c : properties) {
    std::printf("  %-20s %d  (last \"%s\")\n", c.name.c_str(), c.count, c.lastValue.c_str());
  }

  for (const engine::AnalyticsLogProblem& p : log.problems) {
    std::fprintf(stderr, "lanebeat analytics: %s line %d: %s; the line is left out of the counts (fix or remove it)\n",
                 path.c_str(), p.line, p.what.c_str());
  }
  return log.problems.empty() ? 0 : 1;
}

}  // namespace

app::Command app::AnalyticsCommand() {
  return Command{"analytics", "the analytics events and user properties recorded, counted by name", ShowAnalytics};
}
