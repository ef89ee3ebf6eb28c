/*
 * Records a won game, shows its results and pays its gold once. OnAppear resets the panel, stores
 * the bests and works out the gold, which reaches the record only when a button calls BankGold.
 * Main Menu, Next and Retry share wayOutChosen_, so one of them wins; the bonus instead marks
 * isAddGold, which tells them that the gold is already paid. The context must still hold the
 * finished game's mode, song, week and difficulty when OnAppear runs, since they choose the lists
 * and the reward.
 */
#include "screens/WinScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioAssistant.h"
#include "content/Catalogue.h"
#include "core/ConfigManager.h"
#include "core/Context.h"
#include "core/Database.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/object/Log.h"
#include "engine/object/Object.h"
#include "engine/object/Saturating.h"
#include "engine/platform/Platform.h"
#include "screens/PlayScreen.h"
#include "gameplay/PlayStats.h"
#include "screens/PopupRate.h"
#include "screens/PopupWarning.h"
#include "screens/ScreenLinks.h"
#include "services/AnalyticManager.h"
#include "ui/GUIManager.h"
#include "util/Utils.h"

namespace {

GameData* Data() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->Data.get() : nullptr;
}

// A list entry that must exist; a record that lacks it is reported, not written past.
int32_t* Entry(std::vector<int32_t>& list, int index, const char* what) {
  if (index >= 0 && size_t(index) < list.size()) return &list[size_t(index)];
  engine::log::Error(std::string("WinScreen: the saved record has no entry ") + std::to_string(index) + " in " + what +
                     " (" + std::to_string(list.size()) + " entries); the result is not stored. Start-up sizes "
                     "the lists to the catalogue: check that the record was brought up to date.");
  return nullptr;
}

}  // namespace

WinScreen* WinScreen::Show(int score, float perfect) {
  GUIManager* gui = GUIManager::Instance();
  WinScreen* panel = gui ? gui->NewPanel<WinScreen>(UI_PANEL::WinScreen) : nullptr;
  if (!panel) return nullptr;
  panel->OnAppear(score, perfect);
  return panel;
}

// Each limit belongs to the higher grade: 0.5 gives 2, 0.85 gives 5 and 0.9 gives 6. The result is
// never 0, the value that stands for no grade yet in the saved lists.
int WinScreen::GetTypePerfect(float x) {
  if (x < 0.5f) return 1;
  if (x < 0.6f) return 2;
  if (x < 0.7f) return 3;
  if (x < 0.8f) return 4;
  if (x < 0.9f) return 5;
  return 6;
}

// Free play results are filed by song, those of the other modes by week, so a story result does
// not depend on which of the week's songs is selected.
int WinScreen::ResultIndex() {
  if (Context::Current().modePlay == MODE_PLAY::FREE_PLAY) return int(Context::Current().selectedSong);
  return int(Context::Current().selectedWeek);
}

// Free play pays the song's own reward, the other modes the sum over the week's songs: rewards of
// 50, 60 and 70 make 180 before the part earned by the score. A song that is not found, or has no
// chart at the difficulty, adds 0.
int32_t WinScreen::WinGold(MODE_PLAY mode, const SongConfig* song, const WeekConfig* week, Difficult diff, int score) {
  const auto rewardOf = [diff](const SongConfig* s) -> int32_t {
    if (!s || size_t(diff) >= s->Datas.size()) return 0;
    return s->Datas[size_t(diff)].Reward;
  };
  int32_t total = 0;
  if (mode != MODE_PLAY::FREE_PLAY) {
    if (week) {
      for (size_t i = 0; i < week->ListSongs.size(); ++i) {
        const SongConfig* s = week->GetSongConfig(int(i));
        if (s && int(s->ID) >= 0) total = engine::AddSaturated(total, rewardOf(s));
      }
    }
  } else {
    total = rewardOf(song);
  }
  return engine::AddSaturated(total, score / kScorePerGold);
}

void WinScreen::OnAppear(int score, float perfect) {
  UIPanel::OnAppear(0);
  AudioAssistant::Shot(TYPE_SOUND::WIN);
  // The flags still hold the last win's state. Left set, they would make BankGold pay nothing and
  // the ways out ignore taps.
  isAddGold = false;
  isGoldBanked = false;
  wayOutChosen_ = false;
  if (engine::Text* t = txtScore.get()) t->text = std::to_string(score);

  ConfigManager* config = ConfigManager::Instance();
  weekConfig = config ? config->GetWeek(Context::Current().selectedWeek) : nullptr;
  songConfig = config ? config->GetSong(Context::Current().selectedSong) : nullptr;

  const int grade = GetTypePerfect(perfect);
  GameData* data = Data();
  if (data) {
    const int index = ResultIndex();
    if (int32_t* best = Entry(data->ScoreList(Context::Current().modePlay, Context::Current().selectedDiff), index,
                              "the score list")) {
      // Score and grade are compared separately, so the saved pair can come from two different
      // wins.
      if (*best < score) *best = score;
    }
    if (int32_t* best = Entry(data->PerfectList(Context::Current().modePlay, Context::Current().selectedDiff), index,
                              "the grade list")) {
      if (*best < grade) *best = grade;
    }
    // This is the total before the win's gold; BankGold counts it up later.
    if (engine::Text* t = txtGoldTotal.get()) t->text = std::to_string(data->Gold);
  }
  const PlayScreen* play = PlayScreen::Instance();
  // Without a play screen the results are drawn from empty statistics, and no combo or accuracy is
  // stored.
  ShowResults(play ? &play->stats : nullptr);
  if (data && play) StoreBestResults(*data, play->stats);

  gold = WinGold(Context::Current().modePlay, songConfig, weekConfig, Context::Current().selectedDiff, score);
  if (engine::Text* t = txtGold.get()) t->text = "+" + std::to_string(gold);

  // The grade runs from 1 to 6, so sprPerfect must reach index 6.
  if (engine::Image* img = imgPerfect.get()) img->SetSprite(sprPerfect[size_t(grade)]);
  // The cast drops the fraction: 0.876 shows as 87%.
  if (engine::Text* t = txtPerfect.get()) t->text = "Perfect:" + std::to_string(int(perfect * 100.0f)) + "%";

  if (engine::Button* b = btnBonus.get()) {
    b->object().SetActive(true);
    b->interactable = true;
  }
  // The screen is reused: a way out taken at the last win locked the close button, and it must work again.
  if (engine::Button* b = btnClose.get()) {
    b->object().SetActive(false);
    b->interactable = true;
  }
  // A timer left running from the previous win could show the close button too early for this one.
  if (cor) StopRoutine(cor);
  cor = StartRoutine(EnableButtonClose());

  const bool story = Context::Current().modePlay == MODE_PLAY::STORY_MODE;
  if (engine::Object* next = btnNext.get()) next->SetActive(story);
  if (engine::Button* retry = btnRetry.get()) {
    // Retry moves aside to make room for Next, and goes back to 0 when Next is hidden.
    retry->object().transform.localPosition.x = story ? kRetryBesideNextX : 0;
    retry->object().SetActive(true);
    retry->interactable = true;
  }
  if (story) GetInfoNext();

  if (Context::Current().modePlay == MODE_PLAY::FREE_PLAY) {
    if (songConfig)
      AnalyticManager::LogWinSong(ToString(songConfig->ID), MODE_PLAY::FREE_PLAY, Context::Current().selectedDiff);
  } else if (weekConfig) {
    AnalyticManager::LogWinSong(ToString(weekConfig->ID), MODE_PLAY::STORY_MODE, Context::Current().selectedDiff);
  }

  if (data) {
    data->PlayCount += 1;
    if (!data->IsShowRate && data->PlayCount >= kRateOnWin) {
      // Set before the save below, so that later wins on this record do not open the rating popup
      // again.
      data->IsShowRate = true;
      PopupRate::Show();
    }
    // One save covers the best results, the play count and the rating flag changed above.
    Database::SaveData();
  }
}

engine::Routine WinScreen::EnableButtonClose() {
  co_await engine::WaitSeconds(kCloseDelaySeconds);
  // The panel may have been hidden during the wait; the button is then left as it is.
  if (object().activeInHierarchy()) {
    if (engine::Button* b = btnClose.get()) b->object().SetActive(true);
  }
}

void WinScreen::GetInfoNext() {
  ConfigManager* config = ConfigManager::Instance();
  const int weeks = config ? int(config->Weeks.size()) : 0;
  // The week after the last is week 0: with 7 weeks, 5 leads to 6 and 6 leads to 0, which counts
  // as unlocked without a look at the record.
  const int next = int(Context::Current().selectedWeek) + 1 < weeks ? int(Context::Current().selectedWeek) + 1 : 0;
  bool unlocked = next == 0;
  if (!unlocked) {
    unlocked = true;
    GameData* data = Data();
    // Week n holds the songs 3n-2, 3n-1 and 3n.
    for (int song = 3 * next - 2; song <= 3 * next; ++song) {
      if (!data || song < 0 || size_t(song) >= data->ListUnlockSong.size() || !data->ListUnlockSong[size_t(song)]) {
        unlocked = false;
        break;
      }
    }
  }
  if (engine::Object* lock = imgNextLocked.get()) lock->SetActive(!unlocked);
  isUnlockNextSong = unlocked;
  // Kept for OnNext, which starts this week instead of working it out again.
  nextWeekCache = next;
}

// ButtonRetry reads the bonus button's interactable flag, so clearing it here blocks Retry as
// well.
void WinScreen::LockButtons() {
  if (engine::Button* b = btnBonus.get()) b->interactable = false;
  if (engine::Button* b = btnClose.get()) b->interactable = false;
}

// Pays whatever `gold` holds, at most once per appearance. Without a record it returns before the
// flag is set, so nothing counts as paid.
void WinScreen::BankGold() {
  GameData* data = Data();
  if (!data || isGoldBanked) return;
  isGoldBanked = true;
  Utils::ChangeText(txtGold.get(), gold, 0, kCountSeconds, 0);
  const int32_t total = engine::AddSaturated(data->Gold, gold);
  // The count starts from the old total, so it has to come before data->Gold is replaced. With 500
  // saved and 80 won, this text runs from 500 to 580 while the win's own runs from 80 to 0.
  Utils::ChangeText(txtGoldTotal.get(), data->Gold, total, kCountSeconds, 0);
  data->Gold = total;
  Database::SaveData();
}

void WinScreen::ButtonMainMenu() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  // Tested before wayOutChosen_ is set, so a tap refused for lack of a network leaves the other
  // ways out open and can be repeated.
  if (!engine::platform::Network().IsReachable()) {
    PopupWarning::Show(kNoInternet, kWarningSeconds);
    return;
  }
  if (wayOutChosen_) return;
  wayOutChosen_ = true;
  if (cor) StopRoutine(cor);
  // Zero means that no routine is held, which is what the `if (cor)` tests rely on.
  cor = 0;
  LockButtons();
  // The bonus has already paid, so there is nothing to bank and no count to wait for.
  if (isAddGold) {
    GUIManager::ShowMainScreen();
    return;
  }
  // Banked before the delay, so that the payment does not depend on the callback being reached.
  BankGold();
  StartRoutine(Context::IECallback(kLeaveDelaySeconds, [] { GUIManager::ShowMainScreen(); }));
}

void WinScreen::ButtonBonus() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  OnBonus();
}

void WinScreen::OnBonus() {
  // The bonus is paid in place of the plain gold, never after it, and once.
  if (isGoldBanked) return;
  if (cor) StopRoutine(cor);
  cor = 0;
  isAddGold = true;
  if (engine::Button* b = btnBonus.get()) b->object().SetActive(false);
  // Multiplied before BankGold, which pays the field as it stands: a factor of 3 would turn 80
  // into 240.
  gold = engine::MultiplySaturated(gold, kBonusFactor);
  BankGold();
  LockButtons();
  StartRoutine(Context::IECallback(kLeaveDelaySeconds, [] { GUIManager::ShowMainScreen(); }));
}

void WinScreen::ButtonNext() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  if (wayOutChosen_) return;
  wayOutChosen_ = true;
  if (isAddGold) {
    OnNext();
    return;
  }
  LockButtons();
  BankGold();
  // The callback runs after a delay, so it holds a handle and asks it for the screen instead of
  // keeping a bare `this` that may be gone by then.
  engine::Handle<WinScreen> self(this);
  StartRoutine(Context::IECallback(kLeaveDelaySeconds, [self] {
    if (WinScreen* s = self.get()) s->OnNext();
  }));
}

void WinScreen::OnNext() {
  ConfigManager* config = ConfigManager::Instance();
  const WeekConfig* week = config ? config->GetWeek(KEZ_Week(nextWeekCache)) : nullptr;
  // Tested before the context is touched, so a failure leaves the selection as it was and starts
  // no game.
  if (!week || week->ListSongs.empty()) {
    engine::log::Error("WinScreen: Next found no week " + std::to_string(nextWeekCache) +
                       " with songs in the catalogue; check assets/catalogue (every week lists its songs).");
    return;
  }
  Context::Current().selectedWeek = KEZ_Week(nextWeekCache);
  Context::Current().selectedSong = week->ListSongs[0];
  PlayScreen::Show(true);
  if (EventGlobalManager* events = EventGlobalManager::Instance()) events->OnStartPlay.Dispatch();
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->StopBackgroundMusic();
  AnalyticManager::LogPlaySong(ToString(week->ID), MODE_PLAY::STORY_MODE, Context::Current().selectedDiff);
}

std::string WinScreen::TimingSummary(float meanMs, float spreadMs) {
  // The side is chosen from the rounded mean: -12.6 reads "mean 13 ms early", while -0.4 rounds to
  // 0 and gets no side.
  const int mean = int(std::lround(meanMs));
  const std::string side = mean < 0 ? " early" : mean > 0 ? " late" : "";
  return "mean " + std::to_string(std::abs(mean)) + " ms" + side + ", spread " +
         std::to_string(int(std::lround(spreadMs))) + " ms";
}

void WinScreen::ShowResults(const PlayStats* stats) {
  // A default PlayStats stands in for missing statistics, so the reused panel does not keep the
  // last game's numbers.
  const PlayStats none;
  const PlayStats& s = stats ? *stats : none;
  if (engine::Text* t = txtCounts.get()) {
    t->text = "PERFECT " + std::to_string(s.perfect()) + "   GOOD " + std::to_string(s.good()) + "   MISS " +
              std::to_string(s.miss());
  }
  if (engine::Text* t = txtComboAccuracy.get()) {
    t->text = "MAX COMBO " + std::to_string(s.maxCombo()) + "   ACCURACY " + PlayStats::AccuracyText(s.Accuracy());
  }
  if (engine::Text* t = txtTiming.get()) {
    t->text = s.timingErrorsMs().empty() ? "no hits to time" : TimingSummary(s.MeanErrorMs(), s.SpreadErrorMs());
  }
  const auto bins = s.Histogram();
  // The fullest bin sets the scale: when it holds 20, a bin of 10 gets half of kHistogramHeight. A
  // bin with hits is at least 8 high, which keeps it apart from an empty one at 4.
  const int32_t most = std::max(1, *std::max_element(bins.begin(), bins.end()));
  for (size_t i = 0; i < imgHistogram.size() && i < bins.size(); ++i) {
    engine::Image* bar = imgHistogram[i].get();
    if (!bar) continue;
    auto* rect = bar->object().GetComponent<engine::RectTransform>();
    // An empty bin keeps a sliver, so the row reads as a scale.
    const float height = bins[i] == 0 ? 4.0f : std::max(8.0f, kHistogramHeight * float(bins[i]) / float(most));
    if (rect) rect->SetSize({rect->sizeDelta.x, height});
  }
}

void WinScreen::StoreBestResults(GameData& data, const PlayStats& stats) {
  // A negative index becomes 0 before the cast; as a size_t it would turn into a huge length for
  // the resize below.
  const size_t index = size_t(std::max(0, ResultIndex()));
  // These lists came after the first release: an older record has them short or empty.
  auto keepBest = [index](std::vector<int32_t>& list, int32_t value) {
    // Grown with zeros instead of being reported as Entry does for scores and grades: index 5 in a
    // list of three makes it six long.
    if (list.size() <= index) list.resize(index + 1, 0);
    list[index] = std::max(list[index], value);
  };
  keepBest(data.ComboList(Context::Current().modePlay, Context::Current().selectedDiff), stats.maxCombo());
  keepBest(data.AccuracyList(Context::Current().modePlay, Context::Current().selectedDiff),
           PlayStats::AccuracyHundredths(stats.Accuracy()));
}

// Starts the new game at once, without the leave delay of Main Menu and Next and without asking
// for a network.
void WinScreen::ButtonRetry() {
  // Once a way out is taken (bonus, menu, next) the buttons lock, and Retry goes with them.
  if (engine::Button* b = btnBonus.get(); b && !b->interactable) return;
  // Retry is a way out like Main Menu and Next: the first one tapped is the one taken.
  if (wayOutChosen_) return;
  wayOutChosen_ = true;
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  if (engine::Button* b = btnRetry.get()) b->interactable = false;
  if (cor) StopRoutine(cor);
  cor = 0;
  // The gold of this win is paid as the menu would pay it before the game starts again.
  if (!isAddGold) {
    LockButtons();
    BankGold();
  }
  // A story retry replays the week from its first song, whichever song the context holds now; free
  // play keeps the selected song.
  if (Context::Current().modePlay == MODE_PLAY::STORY_MODE) {
    ConfigManager* config = ConfigManager::Instance();
    if (const WeekConfig* week = config ? config->GetWeek(Context::Current().selectedWeek) : nullptr;
        week && !week->ListSongs.empty()) {
      Context::Current().selectedSong = week->ListSongs[0];
    }
  }
  PlayScreen::Show(true);
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->StopGame();
  if (EventGlobalManager* events = EventGlobalManager::Instance()) events->OnStartPlay.Dispatch();
  if (Context::Current().modePlay == MODE_PLAY::FREE_PLAY) {
    if (songConfig)
      AnalyticManager::LogPlaySong(ToString(songConfig->ID), MODE_PLAY::FREE_PLAY, Context::Current().selectedDiff);
  } else if (weekConfig) {
    AnalyticManager::LogPlaySong(ToString(weekConfig->ID), MODE_PLAY::STORY_MODE, Context::Current().selectedDiff);
  }
}
