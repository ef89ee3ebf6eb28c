/*
 * Keeps the rules of the player's saved record: reading it from JSON text, writing it back,
 * growing its lists to fit the catalogue and deciding when timed rewards are due. Loading starts
 * from a default record and passes the members through Reader, which keeps, clamps or replaces
 * what it finds and notes the repairs. BringUpToDate pads the per-song lists to a common minimum
 * length, so FromJson accepts short ones. The reward checks compare saved dates with a time passed
 * in; NoteTrustedTime moves the latest trusted time forward, and ForgetFutureDates can pull it
 * back.
 */
#include "core/GameData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

// Doubles as the mark for "no upper limit" in Range and as the default upper bound of Reader::Int.
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
// The highest grade a list may hold; FromJson lowers larger values to it.
constexpr int32_t kBestGrade = 6;
constexpr int32_t kBestAccuracy = 10000;
constexpr float kScrollMin = 0.5f;
constexpr float kScrollMax = 3.0f;

// A short, non-recursive picture of a value for the log: a damaged record may nest deeply.
std::string Describe(const json& v) {
  switch (v.type()) {
    case json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      // Up to 24 bytes are quoted in full; a longer text is described by its size alone, which
      // keeps the log line short.
      return s.size() <= 24 ? "the text \"" + s + "\"" : "a text of " + std::to_string(s.size()) + " letters";
    }
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    case json::value_t::null: return "null";
    case json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case json::value_t::number_integer: return std::to_string(v.get<int64_t>());
    case json::value_t::number_unsigned: return std::to_string(v.get<uint64_t>());
    // A dump is fine for this kind because a number cannot nest.
    case json::value_t::number_float: return v.dump();
    default: return "an unreadable value";
  }
}

std::string Range(int64_t lo, int64_t hi) {
  // Range(0, 10000) reads "0 to 10000", while an upper bound at the 32-bit limit reads "at least
  // 0".
  if (hi >= kInt32Max) return "at least " + std::to_string(lo);
  return std::to_string(lo) + " to " + std::to_string(hi);
}

// The whole number a value holds, saturated to 64 bits; nullopt when it holds no whole number.
std::optional<int64_t> Whole(const json& v) {
  // Tested before the signed case, because is_number_integer is also true for unsigned numbers and
  // reading a large one as signed would make it negative.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    return u > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max() : int64_t(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    const double x = v.get<double>();
    // 1000.0 is a whole number written by another tool; 12.5 is not.
    if (!std::isfinite(x) || x != std::trunc(x)) return std::nullopt;
    // Clamped before the cast, since converting a double outside the 64-bit range is undefined.
    // The bounds lie just inside that range.
    return int64_t(std::clamp(x, -9.0e18, 9.0e18));
  }
  return std::nullopt;
}

// Reads members that are present. A member of the wrong kind keeps the default already in `out`; a number out of
// its range is clamped; either way one line naming the member goes to `repairs`.
struct Reader {
  // Both members are references, so the document and the repair list must outlive the reader.
  const json& doc;
  std::vector<std::string>& repairs;

  void Repair(const char* name, const std::string& what) const {
    repairs.push_back("member \"" + std::string(name) + "\" " + what);
  }
  // A missing member gives nullptr, and the readers then return without a repair line; this is how
  // a record written before a member existed loads quietly. A member that is present but null is
  // not missing and gets repaired.
  const json* Find(const char* name) const {
    auto it = doc.find(name);
    return it == doc.end() ? nullptr : &*it;
  }

  // Both bounds must fit 32 bits, since the clamped value is cast to int32_t. A saved Gold of
  // 3000000000 becomes 2147483647 and is noted.
  void Int(const char* name, int32_t& out, int64_t lo, int64_t hi = kInt32Max) const {
    const json* v = Find(name);
    if (!v) return;
    const auto n = Whole(*v);
    if (!n) {
      Repair(name, "is " + Describe(*v) + ", not a whole number; it falls back to " + std::to_string(out));
      return;
    }
    out = int32_t(std::clamp(*n, lo, hi));
    // Compares the number as read with the number stored, so a difference means that it was
    // clamped.
    if (*n != out) Repair(name, "is " + std::to_string(*n) + ", outside " + Range(lo, hi) + "; it is now " +
                                    std::to_string(out));
  }
  void Float(const char* name, float& out, float lo, float hi) const {
    const json* v = Find(name);
    if (!v) return;
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
      Repair(name, "is " + Describe(*v) + ", not a number; it falls back to " + std::to_string(out));
      return;
    }
    const double x = v->get<double>();
    // Clamped as a double before narrowing, so a number too large for a float ends at the upper
    // bound.
    out = float(std::clamp(x, double(lo), double(hi)));
    if (x < lo || x > hi) Repair(name, "is " + v->dump() + ", outside " + std::to_string(lo) + " to " +
                                           std::to_string(hi) + "; it is now " + std::to_string(out));
  }
  void Bool(const char* name, bool& out) const {
    const json* v = Find(name);
    if (!v) return;
    // Numbers are not taken for truth values: a saved 1 counts as damaged and the default stays.
    if (!v->is_boolean()) {
      Repair(name, "is " + Describe(*v) + ", not true or false; it falls back to " + (out ? "true" : "false"));
      return;
    }
    out = v->get<bool>();
  }
  // `entryDefault(i)` is what a new record holds at entry i.
  void Bools(const char* name, std::vector<bool>& out, bool (*entryDefault)(size_t)) const {
    const json* v = Find(name);
    if (!v) return;
    if (!v->is_array()) {
      Repair(name, "is " + Describe(*v) + ", not a list; it falls back to an empty list, filled in for the catalogue");
      return;
    }
    // The saved list replaces the default completely. Damaged entries are filled in rather than
    // skipped, so that later entries keep their song index.
    out.clear();
    out.reserve(v->size());
    size_t bad = 0, first = 0;
    for (size_t i = 0; i < v->size(); ++i) {
      const json& e = (*v)[i];
      if (e.is_boolean()) {
        out.push_back(e.get<bool>());
      } else {
        // Remembers just the first bad position, so a badly damaged list costs one log line
        // instead of one for each entry.
        if (bad++ == 0) first = i;
        out.push_back(entryDefault(i));
      }
    }
    if (bad) Repair(name, Entries(bad, first) + " not true or false; " + (bad == 1 ? "it takes" : "they take") +
                              " the value of a new record");
  }
  void Ints(const char* name, std::vector<int32_t>& out, int64_t lo, int64_t hi) const {
    const json* v = Find(name);
    if (!v) return;
    if (!v->is_array()) {
      Repair(name, "is " + Describe(*v) + ", not a list; it falls back to an empty list, filled in for the catalogue");
      return;
    }
    out.clear();
    out.reserve(v->size());
    size_t bad = 0, firstBad = 0, clamped = 0, firstClamped = 0;
    for (size_t i = 0; i < v->size(); ++i) {
      const auto n = Whole((*v)[i]);
      if (!n) {
        if (bad++ == 0) firstBad = i;
        // A value that is no whole number becomes 0, moved into the range if need be. The ranges
        // passed in FromJson all start at 0, which is what the message below relies on when it
        // says "now 0".
        out.push_back(int32_t(std::clamp<int64_t>(0, lo, hi)));
        continue;
      }
      out.push_back(int32_t(std::clamp(*n, lo, hi)));
      // The counter grows only for entries that clamping changed, because the second test runs
      // only after the first holds. A grade of 9 is stored as 6 and counted; a grade of 6 is not.
      if (*n != out.back() && clamped++ == 0) firstClamped = i;
    }
    if (bad) Repair(name, Entries(bad, firstBad) + " not whole numbers; " + (bad == 1 ? "it is" : "they are") + " now 0");
    if (clamped) Repair(name, Entries(clamped, firstClamped) + " outside " + Range(lo, hi) + "; " +
                                  (clamped == 1 ? "it is" : "they are") + " clamped into it");
  }
  void Texts(const char* name, std::vector<std::string>& out) const {
    const json* v = Find(name);
    if (!v) return;
    // One entry of another kind rejects the whole list, unlike Bools and Ints, which mend entry by
    // entry. An empty list passes and replaces the defaults.
    if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_string(); })) {
      Repair(name, "is " + Describe(*v) + ", not a list of texts; it falls back to the defaults");
      return;
    }
    out.clear();
    for (const json& e : *v) out.push_back(e.get<std::string>());
  }
  void Date(const char* name, engine::DateTime& out) const {
    const json* v = Find(name);
    if (!v) return;
    // Stays empty both for a value that is not text and for text that does not parse, so one
    // repair line serves both.
    std::optional<engine::DateTime> t;
    if (v->is_string()) t = engine::ParseIso8601(v->get_ref<const std::string&>());
    if (!t) {
      Repair(name, "is " + Describe(*v) + ", not an ISO 8601 date-time; it falls back to " + engine::ToIso8601(out));
      return;
    }
    out = *t;
  }
  void Indexes(const char* name, std::map<PushNotificationType, int32_t>& out) const {
    const json* v = Find(name);
    if (!v) return;
    if (!v->is_object()) {
      Repair(name, "is " + Describe(*v) + ", not an object of reminder type names to ids; no reminder id is kept");
      return;
    }
    out.clear();
    for (auto it = v->begin(); it != v->end(); ++it) {
      auto type = PushNotificationTypeFromName(it.key());
      // A type this build does not know is ignored, as unknown members are.
      if (!type) continue;
      const auto id = Whole(it.value());
      // Dropped instead of clamped: an id moved to the nearest limit would be a different id.
      if (!id || *id < kInt32Min || *id > kInt32Max) {
        Repair(name, "entry \"" + it.key() + "\" is " + Describe(it.value()) +
                         ", not a 32-bit whole number; the reminder's id is dropped");
        continue;
      }
      out[*type] = int32_t(*id);
    }
  }

  // Entries are counted from 0. Bad entries at 1 and 4 read "2 entries (the first is entry 1)
  // are".
  static std::string Entries(size_t count, size_t first) {
    if (count == 1) return "entry " + std::to_string(first) + " is";
    return std::to_string(count) + " entries (the first is entry " + std::to_string(first) + ") are";
  }
};

// Only the first song is open in a new record, the same rule BringUpToDate applies to an empty
// unlock list.
bool UnlockDefault(size_t i) { return i == 0; }

}  // namespace

// Gives the list itself, so writing through the reference changes the record. Endless mode shares
// the story lists, since just free play is singled out, and a difficulty other than easy or normal
// gets the hard list.
std::vector<int32_t>& GameData::ScoreList(MODE_PLAY mode, Difficult diff) {
  if (mode == MODE_PLAY::FREE_PLAY) {
    if (diff == Difficult::EASY) return ListScoreFreeEasy;
    if (diff == Difficult::NORMAL) return ListScoreFreeNormal;
    return ListScoreFreeHard;
  }
  if (diff == Difficult::EASY) return ListScoreStoryEasy;
  if (diff == Difficult::NORMAL) return ListScoreStoryNormal;
  return ListScoreStoryHard;
}

// The grade lists, chosen by the same fall-through as in ScoreList.
std::vector<int32_t>& GameData::PerfectList(MODE_PLAY mode, Difficult diff) {
  if (mode == MODE_PLAY::FREE_PLAY) {
    if (diff == Difficult::EASY) return ListPerfectFreeEasy;
    if (diff == Difficult::NORMAL) return ListPerfectFreeNormal;
    return ListPerfectFreeHard;
  }
  if (diff == Difficult::EASY) return ListPerfectStoryEasy;
  if (diff == Difficult::NORMAL) return ListPerfectStoryNormal;
  return ListPerfectStoryHard;
}

// The pointers lead into this record, so they must not be used after it is gone. A new per-song
// combo or accuracy list has to be added here, or BringUpToDate will not pad it.
std::vector<std::vector<int32_t>*> GameData::BestResultLists() {
  return {&ListComboStoryEasy,    &ListComboStoryNormal,    &ListComboStoryHard,    &ListComboFreeEasy,
          &ListComboFreeNormal,   &ListComboFreeHard,       &ListAccuracyStoryEasy, &ListAccuracyStoryNormal,
          &ListAccuracyStoryHard, &ListAccuracyFreeEasy,    &ListAccuracyFreeNormal, &ListAccuracyFreeHard};
}

std::vector<int32_t>& GameData::ComboList(MODE_PLAY mode, Difficult diff) {
  if (mode == MODE_PLAY::FREE_PLAY) {
    if (diff == Difficult::EASY) return ListComboFreeEasy;
    if (diff == Difficult::NORMAL) return ListComboFreeNormal;
    return ListComboFreeHard;
  }
  if (diff == Difficult::EASY) return ListComboStoryEasy;
  if (diff == Difficult::NORMAL) return ListComboStoryNormal;
  return ListComboStoryHard;
}

std::vector<int32_t>& GameData::AccuracyList(MODE_PLAY mode, Difficult diff) {
  if (mode == MODE_PLAY::FREE_PLAY) {
    if (diff == Difficult::EASY) return ListAccuracyFreeEasy;
    if (diff == Difficult::NORMAL) return ListAccuracyFreeNormal;
    return ListAccuracyFreeHard;
  }
  if (diff == Difficult::EASY) return ListAccuracyStoryEasy;
  if (diff == Difficult::NORMAL) return ListAccuracyStoryNormal;
  return ListAccuracyStoryHard;
}

// Scores and grades share one padding rule, so BringUpToDate walks them together; the order within
// the result does not matter to it.
std::vector<std::vector<int32_t>*> GameData::ScoreAndGradeLists() {
  return {&ListScoreStoryEasy,  &ListScoreStoryNormal,  &ListScoreStoryHard,  &ListScoreFreeEasy,
          &ListScoreFreeNormal, &ListScoreFreeHard,     &ListPerfectFreeEasy, &ListPerfectFreeNormal,
          &ListPerfectFreeHard, &ListPerfectStoryEasy,  &ListPerfectStoryNormal, &ListPerfectStoryHard};
}

// Just the grades, which BringUpToDate uses to recognise a record older than they are.
std::vector<std::vector<int32_t>*> GameData::GradeLists() {
  return {&ListPerfectFreeEasy,  &ListPerfectFreeNormal,  &ListPerfectFreeHard,
          &ListPerfectStoryEasy, &ListPerfectStoryNormal, &ListPerfectStoryHard};
}

// Writes the members in the order below, as ordered_json keeps insertion order. The names must
// match those in FromJson letter for letter: a name that is not read there is ignored without a
// word and its default comes back at the next load.
std::string GameData::ToJson() const {
  ojson j;
  j["Gold"] = Gold;
  j["ListUnlockSong"] = ListUnlockSong;
  j["ListScoreStoryEasy"] = ListScoreStoryEasy;
  j["ListScoreStoryNormal"] = ListScoreStoryNormal;
  j["ListScoreStoryHard"] = ListScoreStoryHard;
  j["ListScoreFreeEasy"] = ListScoreFreeEasy;
  j["ListScoreFreeNormal"] = ListScoreFreeNormal;
  j["ListScoreFreeHard"] = ListScoreFreeHard;
  j["EndlessScore"] = EndlessScore;
  j["ListPerfectStoryEasy"] = ListPerfectStoryEasy;
  j["ListPerfectStoryNormal"] = ListPerfectStoryNormal;
  j["ListPerfectStoryHard"] = ListPerfectStoryHard;
  j["ListPerfectFreeEasy"] = ListPerfectFreeEasy;
  j["ListPerfectFreeNormal"] = ListPerfectFreeNormal;
  j["ListPerfectFreeHard"] = ListPerfectFreeHard;
  j["TimeLuckyWheel"] = engine::ToIso8601(TimeLuckyWheel);
  j["LifeCount"] = LifeCount;
  j["DailyRewardCount"] = DailyRewardCount;
  j["TimeClaimDailyReward"] = engine::ToIso8601(TimeClaimDailyReward);
  j["Music"] = Music;
  j["Sound"] = Sound;
  j["Haptic"] = Haptic;
  j["ShowGun"] = ShowGun;
  j["PlayCount"] = PlayCount;
  j["IsShowRate"] = IsShowRate;
  j["RequestedPN"] = RequestedPN;
  j["EnablePN"] = EnablePN;
  // Made an object from the start, so an empty map is written as {} and not as null, which Indexes
  // would report as damage.
  ojson indexes = ojson::object();
  for (const auto& [type, id] : AndroidPNIndexes) indexes[std::string(ToString(type))] = id;
  j["AndroidPNIndexes"] = indexes;
  j["TimeLatestTrusted"] = engine::ToIso8601(TimeLatestTrusted);
  j["Offset"] = Offset;
  j["ListComboStoryEasy"] = ListComboStoryEasy;
  j["ListComboStoryNormal"] = ListComboStoryNormal;
  j["ListComboStoryHard"] = ListComboStoryHard;
  j["ListComboFreeEasy"] = ListComboFreeEasy;
  j["ListComboFreeNormal"] = ListComboFreeNormal;
  j["ListComboFreeHard"] = ListComboFreeHard;
  j["ListAccuracyStoryEasy"] = ListAccuracyStoryEasy;
  j["ListAccuracyStoryNormal"] = ListAccuracyStoryNormal;
  j["ListAccuracyStoryHard"] = ListAccuracyStoryHard;
  j["ListAccuracyFreeEasy"] = ListAccuracyFreeEasy;
  j["ListAccuracyFreeNormal"] = ListAccuracyFreeNormal;
  j["ListAccuracyFreeHard"] = ListAccuracyFreeHard;
  j["ScrollSpeed"] = ScrollSpeed;
  j["EarlyLatePerfect"] = EarlyLatePerfect;
  j["HitSound"] = HitSound;
  j["LaneKeys"] = LaneKeys;
  j["LaneButtons"] = LaneButtons;
  j["ShownHowTo"] = ShownHowTo;
  return j.dump();
}

// Fails only when the text is not a JSON object; then `error` says why and no record is returned.
// Damage inside the object is repaired and leaves `error` untouched.
std::optional<GameData> GameData::FromJson(const std::string& text, std::string& error,
                                           std::vector<std::string>* repairs) {
  // The last argument turns exceptions off, so bad text comes back as a discarded value to test
  // for.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "the text is not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "the text is not a JSON object";
    return std::nullopt;
  }
  GameData d;
  // Takes the repair lines when the caller passes no list; the repairs themselves are made all the
  // same.
  std::vector<std::string> ignored;
  const Reader r{doc, repairs ? *repairs : ignored};
  constexpr int64_t kMax = kInt32Max;
  r.Int("Gold", d.Gold, 0);
  r.Bools("ListUnlockSong", d.ListUnlockSong, UnlockDefault);
  r.Ints("ListScoreStoryEasy", d.ListScoreStoryEasy, 0, kMax);
  r.Ints("ListScoreStoryNormal", d.ListScoreStoryNormal, 0, kMax);
  r.Ints("ListScoreStoryHard", d.ListScoreStoryHard, 0, kMax);
  r.Ints("ListScoreFreeEasy", d.ListScoreFreeEasy, 0, kMax);
  r.Ints("ListScoreFreeNormal", d.ListScoreFreeNormal, 0, kMax);
  r.Ints("ListScoreFreeHard", d.ListScoreFreeHard, 0, kMax);
  r.Int("EndlessScore", d.EndlessScore, 0);
  r.Ints("ListPerfectStoryEasy", d.ListPerfectStoryEasy, 0, kBestGrade);
  r.Ints("ListPerfectStoryNormal", d.ListPerfectStoryNormal, 0, kBestGrade);
  r.Ints("ListPerfectStoryHard", d.ListPerfectStoryHard, 0, kBestGrade);
  r.Ints("ListPerfectFreeEasy", d.ListPerfectFreeEasy, 0, kBestGrade);
  r.Ints("ListPerfectFreeNormal", d.ListPerfectFreeNormal, 0, kBestGrade);
  r.Ints("ListPerfectFreeHard", d.ListPerfectFreeHard, 0, kBestGrade);
  r.Date("TimeLuckyWheel", d.TimeLuckyWheel);
  // The lowest life count is 1, so a saved 0 loads as 1 and is noted as a repair.
  r.Int("LifeCount", d.LifeCount, 1);
  r.Int("DailyRewardCount", d.DailyRewardCount, 0);
  r.Date("TimeClaimDailyReward", d.TimeClaimDailyReward);
  r.Float("Music", d.Music, 0.f, 1.f);
  r.Float("Sound", d.Sound, 0.f, 1.f);
  r.Bool("Haptic", d.Haptic);
  r.Bool("ShowGun", d.ShowGun);
  r.Int("PlayCount", d.PlayCount, 0);
  r.Bool("IsShowRate", d.IsShowRate);
  r.Bool("RequestedPN", d.RequestedPN);
  r.Bool("EnablePN", d.EnablePN);
  r.Indexes("AndroidPNIndexes", d.AndroidPNIndexes);
  r.Date("TimeLatestTrusted", d.TimeLatestTrusted);
  // A saved offset of 450 becomes 300, and one of -450 becomes -300.
  r.Int("Offset", d.Offset, -300, 300);
  r.Ints("ListComboStoryEasy", d.ListComboStoryEasy, 0, kMax);
  r.Ints("ListComboStoryNormal", d.ListComboStoryNormal, 0, kMax);
  r.Ints("ListComboStoryHard", d.ListComboStoryHard, 0, kMax);
  r.Ints("ListComboFreeEasy", d.ListComboFreeEasy, 0, kMax);
  r.Ints("ListComboFreeNormal", d.ListComboFreeNormal, 0, kMax);
  r.Ints("ListComboFreeHard", d.ListComboFreeHard, 0, kMax);
  r.Ints("ListAccuracyStoryEasy", d.ListAccuracyStoryEasy, 0, kBestAccuracy);
  r.Ints("ListAccuracyStoryNormal", d.ListAccuracyStoryNormal, 0, kBestAccuracy);
  r.Ints("ListAccuracyStoryHard", d.ListAccuracyStoryHard, 0, kBestAccuracy);
  r.Ints("ListAccuracyFreeEasy", d.ListAccuracyFreeEasy, 0, kBestAccuracy);
  r.Ints("ListAccuracyFreeNormal", d.ListAccuracyFreeNormal, 0, kBestAccuracy);
  r.Ints("ListAccuracyFreeHard", d.ListAccuracyFreeHard, 0, kBestAccuracy);
  r.Float("ScrollSpeed", d.ScrollSpeed, kScrollMin, kScrollMax);
  r.Bool("EarlyLatePerfect", d.EarlyLatePerfect);
  r.Bool("HitSound", d.HitSound);
  r.Texts("LaneKeys", d.LaneKeys);
  r.Texts("LaneButtons", d.LaneButtons);
  r.Bool("ShownHowTo", d.ShownHowTo);
  return d;
}

// Gives true when something was altered, so the caller can tell that the record differs from what
// was loaded. Lists are only lengthened: a record with more songs than `songCount` keeps its extra
// entries.
bool GameData::BringUpToDate(size_t songCount, const std::function<engine::DateTime()>& oneDayAgo) {
  bool changed = false;
  // A record from before the grade lists has none of them. One grade list alone missing is a damaged or
  // hand-edited record: it is padded below like any short list, and the other grades and the dates stay.
  auto grades = GradeLists();
  if (std::all_of(grades.begin(), grades.end(), [](const auto* list) { return list->empty(); })) {
    // The caller's function supplies the time and is called in this case only, so the dates of a
    // record that has grades stay untouched.
    TimeLuckyWheel = oneDayAgo();
    TimeClaimDailyReward = oneDayAgo();
    changed = true;
  }
  // Read before the resize, after which the list is no longer empty.
  const bool hadNoUnlocks = ListUnlockSong.empty();
  // With 10 saved entries and 12 songs, entries 10 and 11 are added as locked and the first ten
  // stay as they were.
  if (ListUnlockSong.size() < songCount) {
    ListUnlockSong.resize(songCount, false);
    // Entry 0 exists here, because an empty list gets this far only when `songCount` is at least
    // 1.
    if (hadNoUnlocks) ListUnlockSong[0] = true;
    changed = true;
  }
  // Each list on its own: a list cut short or dropped as damaged is padded without growing the others.
  const size_t songs = ListUnlockSong.size();
  for (auto* list : ScoreAndGradeLists()) {
    if (list->size() < songs) {
      list->resize(songs, 0);
      changed = true;
    }
  }
  for (auto* list : BestResultLists()) {
    if (list->size() < songs) {
      list->resize(songs, 0);
      changed = true;
    }
  }
  return changed;
}

bool GameData::OnLaterDate(engine::DateTime earlier, engine::DateTime later) {
  using namespace std::chrono;
  // Compares calendar days, not elapsed time: 23:59 and 00:01 the next day differ, though two
  // minutes apart, while 00:01 and 23:59 of one day do not.
  return floor<days>(later) > floor<days>(earlier);
}

bool GameData::CanClaimDailyReward(engine::DateTime now) const {
  return ClockTrusted(now) && OnLaterDate(TimeClaimDailyReward, now);
}

bool GameData::CanSpinFree(engine::DateTime now) const {
  // Strictly more than the waiting time must have passed; at exactly that moment the answer is
  // still no.
  return ClockTrusted(now) && engine::SecondsBetween(TimeLuckyWheel, now) > kFreeSpinHours * 3600.0;
}

engine::DateTime GameData::NextFreeSpinTime() const {
  // The later of the two times counts. After a spin at 10:00 with a latest trusted time of 13:00,
  // the result is 13:00 and not 12:00.
  return std::max(TimeLuckyWheel + std::chrono::hours(2), TimeLatestTrusted);
}

void GameData::NoteTrustedTime(engine::DateTime now) {
  // Moves forward only, so a save made after the clock was set back leaves the later time in
  // place.
  if (now > TimeLatestTrusted) TimeLatestTrusted = now;
}

// Pulls dates that lie too far ahead back to `now`, since a spin or claim dated far in the future
// would hold up the next one until then. Gives true when a date was changed; `notes` may be null.
bool GameData::ForgetFutureDates(engine::DateTime now, std::vector<std::string>* notes) {
  // A day of slack leaves small clock differences alone: at noon on the 5th, a date up to and
  // including noon on the 6th is kept.
  const engine::DateTime limit = now + std::chrono::hours(24);
  bool changed = false;
  auto forget = [&](const char* name, engine::DateTime& t) {
    if (t <= limit) return;
    if (notes) notes->push_back("member \"" + std::string(name) + "\" is " + engine::ToIso8601(t) +
                                ", more than a day after the clock's " + engine::ToIso8601(now) + "; it is now the clock's time");
    // Set after the note is built, because the note quotes the old date.
    t = now;
    changed = true;
  };
  forget("TimeLuckyWheel", TimeLuckyWheel);
  forget("TimeClaimDailyReward", TimeClaimDailyReward);
  // Left far ahead, this date would also push NextFreeSpinTime out to it.
  forget("TimeLatestTrusted", TimeLatestTrusted);
  return changed;
}
