#include "core/GameData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using ojson = nlohmann::ordered_json;

// Reads one member when present; a member of the wrong kind is an error naming it.
struct Reader {
  const nlohmann::json& doc;

  [[noreturn]] static void Fail(const std::string& name, const std::string& what) {
    throw std::runtime_error("member \"" + name + "\" " + what);
  }
  const nlohmann::json* Find(const char* name) const {
    auto it = doc.find(name);
    return it == doc.end() ? nullptr : &*it;
  }
  void Int(const char* name, int32_t& out) const {
    if (const auto* v = Find(name)) {
      if (!v->is_number_integer()) Fail(name, "must be a whole number");
      const int64_t n = v->get<int64_t>();
      if (n < INT32_MIN || n > INT32_MAX) Fail(name, "is out of the 32-bit range");
      out = int32_t(n);
    }
  }
  void Float(const char* name, float& out) const {
    if (const auto* v = Find(name)) {
      if (!v->is_number()) Fail(name, "must be a number");
      out = v->get<float>();
    }
  }
  void Bool(const char* name, bool& out) const {
    if (const auto* v = Find(name)) {
      if (!v->is_boolean()) Fail(name, "must be true or false");
      out = v->get<bool>();
    }
  }
  void Bools(const char* name, std::vector<bool>& out) const {
    if (const auto* v = Find(name)) {
      if (!v->is_array()) Fail(name, "must be a list");
      out.clear();
      for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_boolean()) Fail(name, "entry " + std::to_string(i) + " must be true or false");
        out.push_back((*v)[i].get<bool>());
      }
    }
  }
  void Ints(const char* name, std::vector<int32_t>& out) const {
    if (const auto* v = Find(name)) {
      if (!v->is_array()) Fail(name, "must be a list");
      out.clear();
      for (size_t i = 0; i < v->size(); ++i) {
        const auto& e = (*v)[i];
        if (!e.is_number_integer() || e.get<int64_t>() < INT32_MIN || e.get<int64_t>() > INT32_MAX) {
          Fail(name, "entry " + std::to_string(i) + " must be a 32-bit whole number");
        }
        out.push_back(e.get<int32_t>());
      }
    }
  }
  void Date(const char* name, engine::DateTime& out) const {
    if (const auto* v = Find(name)) {
      if (!v->is_string()) Fail(name, "must be an ISO 8601 date-time text");
      auto t = engine::ParseIso8601(v->get<std::string>());
      if (!t) Fail(name, "\"" + v->get<std::string>() + "\" is not an ISO 8601 date-time");
      out = *t;
    }
  }
  void Indexes(const char* name, std::map<PushNotificationType, int32_t>& out) const {
    if (const auto* v = Find(name)) {
      if (!v->is_object()) Fail(name, "must be an object of reminder type names to ids");
      out.clear();
      for (auto it = v->begin(); it != v->end(); ++it) {
        auto type = PushNotificationTypeFromName(it.key());
        // A type this build does not know is ignored, as unknown members are.
        if (!type) continue;
        if (!it.value().is_number_integer()) Fail(name, "entry \"" + it.key() + "\" must be a whole number");
        out[*type] = it.value().get<int32_t>();
      }
    }
  }
};

}  // namespace

std::vector<std::vector<int32_t>*> GameData::ScoreAndGradeLists() {
  return {&ListScoreStoryEasy,  &ListScoreStoryNormal,  &ListScoreStoryHard,  &ListScoreFreeEasy,
          &ListScoreFreeNormal, &ListScoreFreeHard,     &ListPerfectFreeEasy, &ListPerfectFreeNormal,
          &ListPerfectFreeHard, &ListPerfectStoryEasy,  &ListPerfectStoryNormal, &ListPerfectStoryHard};
}

std::vector<std::vector<int32_t>*> GameData::GradeLists() {
  return {&ListPerfectFreeEasy,  &ListPerfectFreeNormal,  &ListPerfectFreeHard,
          &ListPerfectStoryEasy, &ListPerfectStoryNormal, &ListPerfectStoryHard};
}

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
  ojson indexes = ojson::object();
  for (const auto& [type, id] : AndroidPNIndexes) indexes[std::string(ToString(type))] = id;
  j["AndroidPNIndexes"] = indexes;
  return j.dump();
}

std::optional<GameData> GameData::FromJson(const std::string& text, std::string& error) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "the text is not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "the text is not a JSON object";
    return std::nullopt;
  }
  GameData d;
  const Reader r{doc};
  try {
    r.Int("Gold", d.Gold);
    r.Bools("ListUnlockSong", d.ListUnlockSong);
    r.Ints("ListScoreStoryEasy", d.ListScoreStoryEasy);
    r.Ints("ListScoreStoryNormal", d.ListScoreStoryNormal);
    r.Ints("ListScoreStoryHard", d.ListScoreStoryHard);
    r.Ints("ListScoreFreeEasy", d.ListScoreFreeEasy);
    r.Ints("ListScoreFreeNormal", d.ListScoreFreeNormal);
    r.Ints("ListScoreFreeHard", d.ListScoreFreeHard);
    r.Int("EndlessScore", d.EndlessScore);
    r.Ints("ListPerfectStoryEasy", d.ListPerfectStoryEasy);
    r.Ints("ListPerfectStoryNormal", d.ListPerfectStoryNormal);
    r.Ints("ListPerfectStoryHard", d.ListPerfectStoryHard);
    r.Ints("ListPerfectFreeEasy", d.ListPerfectFreeEasy);
    r.Ints("ListPerfectFreeNormal", d.ListPerfectFreeNormal);
    r.Ints("ListPerfectFreeHard", d.ListPerfectFreeHard);
    r.Date("TimeLuckyWheel", d.TimeLuckyWheel);
    r.Int("LifeCount", d.LifeCount);
    r.Int("DailyRewardCount", d.DailyRewardCount);
    r.Date("TimeClaimDailyReward", d.TimeClaimDailyReward);
    r.Float("Music", d.Music);
    r.Float("Sound", d.Sound);
    r.Bool("Haptic", d.Haptic);
    r.Bool("ShowGun", d.ShowGun);
    r.Int("PlayCount", d.PlayCount);
    r.Bool("IsShowRate", d.IsShowRate);
    r.Bool("RequestedPN", d.RequestedPN);
    r.Bool("EnablePN", d.EnablePN);
    r.Indexes("AndroidPNIndexes", d.AndroidPNIndexes);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  return d;
}
