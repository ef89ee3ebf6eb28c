#pragma once
// Scripted sessions of the real game: each test writes an automation script, runs the `lanebeat` binary
// headless on a fresh data folder (`--headless --data-dir DIR --script FILE`), bounded in time, then reads
// what the run left behind: the saved record in prefs.json, the object dumps its script wrote, its log.
//
// The folder is removed when the test passes and kept (its path printed) when it fails, with the run's
// output, log, script and dumps in it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/GameData.h"

namespace e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How one run of the game ended.
struct RunResult {
  bool finished = false;  // false: killed at its time limit
  int exitCode = -1;      // the exit code when it exited; -1 when killed or ended by a signal
  std::string output;     // stdout and stderr
  std::string log;        // the run's log file
  [[nodiscard]] bool ok() const { return finished && exitCode == 0; }
  // For failure messages: how it ended, the output and the log's last lines.
  [[nodiscard]] std::string Describe() const {
    std::ostringstream s;
    if (!finished) s << "killed at its time limit";
    else s << "exit code " << exitCode;
    s << "\n--- output ---\n" << output;
    const size_t tail = log.size() > 3000 ? log.size() - 3000 : 0;
    s << "\n--- log (end) ---\n" << log.substr(tail);
    return s.str();
  }
};

// The names of `query` ("a/b/c") appear in order among the names of `path`, the last being its last name;
// the same rule the script steps use for a partial path.
inline bool PathMatches(std::string_view query, std::string_view path) {
  auto split = [](std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
      const size_t slash = text.find('/', start);
      const size_t end = slash == std::string_view::npos ? text.size() : slash;
      if (end > start) parts.push_back(text.substr(start, end - start));
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    return parts;
  };
  const auto want = split(query);
  const auto have = split(path);
  if (want.empty() || have.empty() || want.back() != have.back()) return false;
  size_t at = 0;
  for (size_t i = 0; i + 1 < want.size(); ++i) {
    while (at + 1 < have.size() && have[at] != want[i]) ++at;
    if (at + 1 >= have.size()) return false;
    ++at;
  }
  return true;
}

// An object tree written by a `dump` step.
class Dump {
 public:
  Dump() = default;
  explicit Dump(Json doc) : doc_(std::move(doc)) {}

  [[nodiscard]] bool valid() const { return doc_.is_object() && doc_.contains("objects"); }
  [[nodiscard]] long frame() const { return doc_.value("frame", -1L); }
  [[nodiscard]] double gameTime() const { return doc_.value("gameTime", -1.0); }
  [[nodiscard]] double timeScale() const { return doc_.value("timeScale", -1.0); }
  // A top-level member (chartTime, musicTime), when present.
  [[nodiscard]] std::optional<double> Seconds(const char* key) const {
    if (!doc_.is_object() || !doc_.contains(key) || !doc_[key].is_number()) return std::nullopt;
    return doc_[key].get<double>();
  }

  // The active object at a partial path; the last match in hierarchy order (drawn last) where several match.
  [[nodiscard]] const Json* Find(std::string_view query) const {
    const Json* found = nullptr;
    if (!valid()) return nullptr;
    for (const Json& o : doc_["objects"]) {
      if (PathMatches(query, o.value("path", ""))) found = &o;
    }
    return found;
  }
  [[nodiscard]] bool Has(std::string_view query) const { return Find(query) != nullptr; }
  // The text or picture name of the object at `query` ("" when the object or the member is missing).
  [[nodiscard]] std::string Text(std::string_view query) const { return Member<std::string>(query, "text", ""); }
  [[nodiscard]] std::string Sprite(std::string_view query) const { return Member<std::string>(query, "sprite", ""); }
  [[nodiscard]] std::optional<bool> Interactable(std::string_view query) const {
    const Json* o = Find(query);
    if (!o || !o->contains("interactable")) return std::nullopt;
    return (*o)["interactable"].get<bool>();
  }
  [[nodiscard]] std::optional<double> Fill(std::string_view query) const {
    const Json* o = Find(query);
    if (!o || !o->contains("fill")) return std::nullopt;
    return (*o)["fill"].get<double>();
  }

  // The panels open on a layer ("LayerScreen", "LayerPopup"), bottom first.
  [[nodiscard]] std::vector<std::string> Panels(const std::string& layer) const {
    std::vector<std::string> names;
    if (!valid()) return names;
    const std::string marker = layer + "/";
    for (const Json& o : doc_["objects"]) {
      const std::string path = o.value("path", "");
      const size_t at = path.find(marker);
      if (at == std::string::npos) continue;
      const std::string rest = path.substr(at + marker.size());
      if (!rest.empty() && rest.find('/') == std::string::npos) names.push_back(rest);
    }
    return names;
  }
  // The one screen shown; "" when none or several (a transition) are.
  [[nodiscard]] std::string Screen() const {
    const auto screens = Panels("LayerScreen");
    return screens.size() == 1 ? screens[0] : std::string();
  }
  [[nodiscard]] bool HasPopup(const std::string& name) const {
    for (const auto& p : Panels("LayerPopup")) {
      if (p == name) return true;
    }
    return false;
  }

 private:
  template <typename T>
  T Member(std::string_view query, const char* key, T fallback) const {
    const Json* o = Find(query);
    if (!o || !o->contains(key)) return fallback;
    return (*o)[key].get<T>();
  }
  Json doc_;
};

// The song catalogue as the game ships it (prices and rewards the sessions' sums are made of).
inline Json SongCatalogue() {
  return Json::parse(ReadText(fs::path(LANEBEAT_SOURCE_DIR) / "assets" / "catalogue" / "songs.json"))["songs"];
}
inline Json WeekCatalogue() {
  return Json::parse(ReadText(fs::path(LANEBEAT_SOURCE_DIR) / "assets" / "catalogue" / "weeks.json"))["weeks"];
}
// The catalogue's song with the identifier `id` ("Tutorial"); null when there is none.
inline Json FindSong(const std::string& id) {
  for (const Json& song : SongCatalogue()) {
    if (song.value("ID", "") == id) return song;
  }
  return nullptr;
}
// The gold a song pays at a difficulty ("EASY", ...), as the catalogue says.
inline int SongReward(const Json& song, const std::string& diff) {
  if (!song.is_object() || !song.contains("Datas")) return -1;
  for (const Json& d : song["Datas"]) {
    if (d.value("Diff", "") == diff) return d.value("Reward", -1);
  }
  return -1;
}

class ScriptedSession : public ::testing::Test {
 protected:
  // A whole run is bounded by this much real time; a headless song of ~40 s runs in a few seconds.
  static constexpr std::chrono::seconds kRunLimit{90};

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("lanebeat-e2e-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(DataDir());
  }

  void TearDown() override {
    if (HasFailure()) {
      std::fprintf(stderr, "the session's data folder, scripts, dumps, logs and output are kept in %s\n",
                   dir_.c_str());
    } else {
      std::error_code ec;
      fs::remove_all(dir_, ec);
    }
  }

  [[nodiscard]] fs::path DataDir() const { return dir_ / "data"; }
  [[nodiscard]] fs::path File(const std::string& name) const { return dir_ / name; }

  // Writes `script` to NAME.txt and runs the game on the session's data folder with it and `extraArgs`
  // (--autoplay, --mode ...). The run's output goes to NAME.out, its log to NAME.log.
  RunResult Run(const std::string& name, const std::string& script, const std::vector<std::string>& extraArgs = {}) {
    const fs::path scriptFile = File(name + ".txt");
    {
      std::ofstream out(scriptFile);
      out << script;
    }
    const fs::path outFile = File(name + ".out");
    const fs::path logFile = File(name + ".log");
    std::vector<std::string> argv{LANEBEAT_EXE, "--headless", "--data-dir", DataDir().string(),
                                  "--log",      logFile.string(), "--script", scriptFile.string()};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());

    RunResult r;
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
      r.output = "fork failed";
      return r;
    }
    if (pid == 0) {
      ::setpgid(0, 0);
      const int devnull = ::open("/dev/null", O_RDONLY);
      const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (devnull >= 0) ::dup2(devnull, 0);
      if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
      }
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    ::setpgid(pid, pid);
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    int status = 0;
    while (true) {
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        r.finished = true;
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (r.finished && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.output = ReadText(outFile);
    r.log = ReadText(logFile);
    return r;
  }

  // The saved record: the JSON text under "GameData" in prefs.json, parsed. Fails the test when missing.
  [[nodiscard]] Json Record() const {
    const fs::path prefs = DataDir() / "prefs.json";
    const Json store = Json::parse(ReadText(prefs), nullptr, false);
    if (store.is_discarded() || !store.is_object() || !store.contains("GameData") || !store["GameData"].is_string()) {
      ADD_FAILURE() << "no saved record in " << prefs << ":\n" << ReadText(prefs);
      return Json::object();
    }
    const std::string text = store["GameData"].get<std::string>();
    const Json record = Json::parse(text, nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
      ADD_FAILURE() << "the saved record in " << prefs << " is not a JSON object:\n" << text;
      return Json::object();
    }
    // What the game saved, its own reader takes back as it stands.
    std::string error;
    std::vector<std::string> repairs;
    if (!GameData::FromJson(text, error, &repairs)) {
      ADD_FAILURE() << "the game cannot read back its own record: " << error;
    }
    for (const auto& repair : repairs) ADD_FAILURE() << "the saved record needed a repair: " << repair;
    // Every per-song list holds one entry per catalogue song.
    const size_t songs = SongCatalogue().size();
    for (const auto& [key, value] : record.items()) {
      if (key.rfind("List", 0) == 0 && (!value.is_array() || value.size() != songs)) {
        ADD_FAILURE() << key << " holds " << (value.is_array() ? value.size() : 0) << " entries, not " << songs;
      }
    }
    return record;
  }

  // Replaces the saved record (a player who already has what the session needs); `change` edits it.
  template <typename Change>
  void EditRecord(Change change) {
    const fs::path prefs = DataDir() / "prefs.json";
    Json store = Json::parse(ReadText(prefs), nullptr, false);
    ASSERT_TRUE(store.is_object() && store.contains("GameData")) << ReadText(prefs);
    Json record = Json::parse(store["GameData"].get<std::string>());
    change(record);
    store["GameData"] = record.dump();
    std::ofstream(prefs, std::ios::binary | std::ios::trunc) << store.dump();
  }

  // The dump a `dump` step wrote to FILE(name); invalid (and a failure) when missing.
  [[nodiscard]] Dump ReadDump(const std::string& name) const {
    const Json doc = Json::parse(ReadText(File(name)), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      ADD_FAILURE() << "no dump " << File(name);
      return {};
    }
    return Dump(doc);
  }
  // A `dump` step line writing FILE(name).
  [[nodiscard]] std::string DumpStep(const std::string& name) const { return "dump " + File(name).string() + "\n"; }

  // The events the analytics file recorded, in order: {"name": ..., "parameters": {...}, ...}.
  [[nodiscard]] std::vector<Json> AnalyticsEventRecords() const {
    std::vector<Json> events;
    std::istringstream in(ReadText(DataDir() / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);) {
      Json e = Json::parse(line, nullptr, false);
      if (e.is_object() && e.value("type", "") == "event") events.push_back(std::move(e));
    }
    return events;
  }
  // Their names alone.
  [[nodiscard]] std::vector<std::string> AnalyticsEvents() const {
    std::vector<std::string> names;
    for (const Json& e : AnalyticsEventRecords()) names.push_back(e.value("name", ""));
    return names;
  }

  fs::path dir_;
};

}  // namespace e2e
