#include "gameplay/GameplayController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioAssistant.h"
#include "audio/SongMusic.h"
#include "content/ConfigManager.h"
#include "content/NoteTiming.h"
#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "core/SimplePool.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"
#include "gameplay/ObjectMove.h"
#include "gameplay/PlayFieldEvents.h"
#include "gameplay/TextTut.h"
#include "ui/GUIManager.h"

namespace {

const content::Song* ChartOf(const SongConfig* config, Difficult diff) {
  if (!config) return nullptr;
  const size_t d = size_t(diff);
  if (d >= config->Datas.size()) return nullptr;
  return &config->Datas[d].SongData.song;
}

void PlaySkeleton(const engine::Handle<engine::anim::SkeletonAnimation>& ske, const char* name, bool loop) {
  if (auto* s = ske.get()) s->SetAnimation(0, name, loop);
}

GUIManager* LiveGui() { return engine::FindObjectOfType<GUIManager>(true); }

float MusicLeftSeconds() {
  AudioAssistant* audio = AudioAssistant::instance();
  return audio ? std::max(0.0f, audio->GetTimeEnd()) : 0.0f;
}

}  // namespace

void GameplayController::OnEnable() {
  EventGlobalManager* events = EventGlobalManager::Instance();
  if (!events) return;
  events->OnStartPlay.AddListener(this, &GameplayController::OnPlay);
  events->OnEndPlay.AddListener(this, &GameplayController::OnEnd);
  events->OnActiveTarget.AddListener(this, &GameplayController::OnActiveTarget);
  events->OnContinue.AddListener(this, &GameplayController::OnContinue);
  events->OnStartEffectBonus.AddListener(this, &GameplayController::OnStartEffectBonus);
  events->OnEndEffectBonus.AddListener(this, &GameplayController::OnEnEffectBonus);
}

void GameplayController::OnDestroy() {
  // The relays outlive the gameplay scene; a listener left behind would call into a destroyed controller.
  if (Singleton<EventGlobalManager>::applicationIsQuitting()) return;
  if (auto* events = engine::FindObjectOfType<EventGlobalManager>(true)) {
    events->OnStartPlay.RemoveAllListenersOf(this);
    events->OnEndPlay.RemoveAllListenersOf(this);
    events->OnActiveTarget.RemoveAllListenersOf(this);
    events->OnContinue.RemoveAllListenersOf(this);
    events->OnStartEffectBonus.RemoveAllListenersOf(this);
    events->OnEndEffectBonus.RemoveAllListenersOf(this);
  }
}

float GameplayController::CountdownStepSeconds(float bpm) {
  if (!(bpm > 0)) return 1.0f;
  return std::min(100.0f / bpm, 1.0f);
}

// ---- a game starts ----

void GameplayController::OnPlay() {
  for (const auto& note : lsObjectMoveAll) {
    if (ObjectMove* n = note.get(); n && n->object().activeSelf()) SimplePool::Despawn(&n->object());
  }
  StopNextSong();
  CancelInvoke(kWinCall);
  CancelInvoke(kContinueCall);
  if (corStart) StopRoutine(corStart);
  corStart = 0;
  enable = false;
  Context::isPlaying = false;

  indexSong = 0;
  ConfigManager* config = ConfigManager::Instance();
  if (Context::modePlay == MODE_PLAY::ENDLESS_MODE) {
    Context::selectedDiff = Difficult::EASY;
    if (IPlayField* field = IPlayField::Instance()) field->ChangeEnemyEndless(0);
  }
  weekConfig = nullptr;
  if (Context::modePlay == MODE_PLAY::STORY_MODE) weekConfig = config->GetWeek(Context::selectedWeek);
  songConfig = config->GetSong(Context::selectedSong);
  song = ChartOf(songConfig, Context::selectedDiff);
  if (!song) {
    engine::log::Error("GameplayController: song " + std::to_string(int(Context::selectedSong)) +
                       " has no chart at difficulty " + std::string(ToString(Context::selectedDiff)) +
                       " in the catalogue; the game does not start (rebuild the content with `lanebeat content build`)");
    return;
  }

  int32_t maxMove = 0;
  if (Context::modePlay == MODE_PLAY::STORY_MODE && weekConfig) {
    // A restart or replay keeps the song it was on: the week goes on from there, not from its second song.
    const auto& songs = weekConfig->ListSongs;
    const auto at = std::find(songs.begin(), songs.end(), Context::selectedSong);
    indexSong = at == songs.end() ? 0 : int32_t(at - songs.begin());
    for (size_t i = size_t(indexSong); i < songs.size(); ++i) {
      if (const content::Song* chart = ChartOf(config->GetSong(songs[i]), Context::selectedDiff)) {
        maxMove += content::PlayerNoteCount(*chart);
      }
    }
  } else {
    maxMove = content::PlayerNoteCount(*song);
  }
  if (IPlayField* field = IPlayField::Instance()) field->SetMaxMove(maxMove);

  index = 0;
  index2 = 0;
  time = 0;
  OnEnEffectBonus();
  // The music is made during the countdown, so it is ready when "go" asks for it.
  if (songConfig) preparedMusic_[0] = audio::PrepareSongMusic(*songConfig, Context::selectedDiff);
  corStart = StartRoutine(Countdown(CountdownStepSeconds(song->bpm)));
  lsObjectMove.clear();
  for (int lane = 0; lane < kLaneCount; ++lane) {
    PlaySkeleton(lsButton[size_t(lane)], "idle", false);
    PlaySkeleton(lsEffectObjectMoveDown[size_t(lane)], "deactive", false);
  }
}

engine::Routine GameplayController::Countdown(float delay) {
  co_await engine::WaitSeconds(delay);
  const TYPE_SOUND sounds[3] = {TYPE_SOUND::THREE, TYPE_SOUND::TWO, TYPE_SOUND::ONE};
  for (int step = 0; step < 3; ++step) {
    if (GameplayHooks::showCountdown) GameplayHooks::showCountdown(step, delay - 0.1f);
    AudioAssistant::Shot(sounds[step]);
    co_await engine::WaitSeconds(delay);
  }
  if (GameplayHooks::showCountdown) GameplayHooks::showCountdown(3, delay - 0.1f);
  AudioAssistant::Shot(TYPE_SOUND::GO);
  enable = true;
  ShowLanes(true);
  StartMusic();
  Context::isPlaying = true;
  if (TextTut* tut = objTut.get()) tut->SetActive(false);
  corStart = 0;
}

void GameplayController::StartMusic() {
  if (!song || !songConfig) return;
  timeDelay = float(content::MusicDelaySeconds(*song));
  if (AudioAssistant* audio = AudioAssistant::instance()) {
    audio->PlayGame(audio::SongMusicClip(*songConfig, Context::selectedDiff), timeDelay);
  }
}

// ---- the spawner ----

void GameplayController::Update() {
  if (!Context::isPlaying || !enable || !song) return;
  time += engine::Time::deltaTime;
  if (size_t(index) >= song->notes.size()) {
    enable = false;
    OnChartOver();
    return;
  }
  const content::Notes& section = song->notes[size_t(index)];
  if (section.sectionData.empty()) {
    ++index;
    return;
  }
  const content::SectionNotes& note = section.sectionData[size_t(index2)];
  if (time < note.timeStart) return;
  SpawnNote(section, note);
  if (size_t(++index2) >= section.sectionData.size()) {
    ++index;
    index2 = 0;
  }
}

void GameplayController::SpawnNote(const content::Notes& section, const content::SectionNotes& note) {
  mustHit = section.mustHitSection;
  int lane = note.pos;
  if (lane > 3) {
    lane -= 4;
    mustHit = !mustHit;
  } else if (lane < 0) {
    mustHit = false;
    if (lane < -3) lane += 4;
  }
  if (!noteTemplate) return;
  const engine::Vec2 start = posStart[size_t(std::min(std::abs(lane), 3))];
  ObjectMove* obj = SimplePool::Spawn<ObjectMove>(*noteTemplate, {start.x, start.y, 0}, {}, true);
  if (!obj) {
    engine::log::Error("GameplayController: the note template '" + noteTemplate->name +
                       "' has no ObjectMove on its root; add one in its prefab");
    return;
  }
  obj->SetActive(this, lane, content::HoldBeats(note.length, song->bpm), song->speed, mustHit);
  engine::Handle<ObjectMove> handle(obj);
  if (std::find(lsObjectMoveAll.begin(), lsObjectMoveAll.end(), handle) == lsObjectMoveAll.end()) {
    lsObjectMoveAll.push_back(handle);
  }
  if (mustHit) {
    lsObjectMove.push_back(handle);
    if (auto* indicator = lsEffectObjectMoveDown[size_t(lane)].get()) {
      const std::string_view now = indicator->CurrentName();
      if (now != "idle" && now != "in") {
        indicator->SetAnimation(0, "in", false);
        indicator->AddAnimation(0, "idle", true, 0);
      }
    }
  }
}

// ---- taps ----

void GameplayController::OnTouchDown(int typ) {
  if (typ < 0 || typ >= kLaneCount) return;
  if (TextTut* tut = objTut.get()) tut->SetActive(false);
  PlaySkeleton(lsButton[size_t(typ)], "action", true);
  Context::selectedButton.push_back(typ);
  lsCache.clear();
  for (const auto& h : lsObjectMove) {
    if (ObjectMove* n = h.get(); n && n->type == typ) lsCache.push_back(h);
  }
  ObjectMove* hit = nullptr;
  for (const auto& h : lsCache) {
    ObjectMove* n = h.get();
    const float y = n->PositionY();
    if (y > ObjectMove::kTapWindowBottom && y < ObjectMove::kTapWindowTop) {
      hit = n;
      break;
    }
  }
  lsCache.clear();
  if (!hit) return;
  hit->Active();
  auto it = std::find(lsObjectMove.begin(), lsObjectMove.end(), engine::Handle<ObjectMove>(hit));
  if (it != lsObjectMove.end()) lsObjectMove.erase(it);
  if (!LaneHasLiveNote(typ)) PlayIndicatorOut(typ);
}

void GameplayController::OnTouchUp(int touch) {
  auto& held = Context::selectedButton;
  auto it = std::find(held.begin(), held.end(), touch);
  if (it != held.end()) held.erase(it);
  if (touch >= 0 && touch < kLaneCount) {
    if (auto* b = lsButton[size_t(touch)].get()) b->AddAnimation(0, "idle", false, 0);
  }
  if (held.empty()) {
    if (TextTut* tut = objTut.get()) tut->SetActive(true);
  }
}

void GameplayController::RemoveObjectMove(ObjectMove* obj) {
  if (!obj) return;
  auto it = std::find(lsObjectMove.begin(), lsObjectMove.end(), engine::Handle<ObjectMove>(obj));
  if (it != lsObjectMove.end()) lsObjectMove.erase(it);
  if (!LaneHasLiveNote(obj->type)) PlayIndicatorOut(obj->type);
}

bool GameplayController::LaneHasLiveNote(int lane) const {
  return std::any_of(lsObjectMove.begin(), lsObjectMove.end(), [lane](const engine::Handle<ObjectMove>& h) {
    const ObjectMove* n = h.get();
    return n && n->type == lane;
  });
}

void GameplayController::PlayIndicatorOut(int lane) {
  if (lane < 0 || lane >= kLaneCount) return;
  PlaySkeleton(lsEffectObjectMoveDown[size_t(lane)], "out", false);
}

void GameplayController::OnStartEffectBonus(int32_t x) {
  if (x < 0 || x >= kLaneCount) return;
  if (auto* fx = objEffectScore[size_t(x)].get()) fx->Play();
}

void GameplayController::OnEnEffectBonus() {
  for (const auto& fx : objEffectScore) {
    if (auto* p = fx.get()) p->Stop();
  }
}

// ---- the end of a chart and the next song ----

void GameplayController::OnChartOver() {
  if (Context::modePlay == MODE_PLAY::STORY_MODE && CanNextSong()) {
    NextSong();
  } else if (Context::modePlay == MODE_PLAY::ENDLESS_MODE) {
    NextSongEndless();
  } else {
    Invoke(kWinCall, kWinDelaySeconds, [this] { OnWinGame(); });
  }
}

bool GameplayController::CanNextSong() const {
  const WeekConfig* week = ConfigManager::Instance()->GetWeek(Context::selectedWeek);
  return week && size_t(indexSong + 1) < week->ListSongs.size();
}

void GameplayController::NextSong() {
  StopNextSong();
  nextFromSong_ = indexSong;
  nextFromDiff_ = Context::selectedDiff;
  ++indexSong;
  if (const SongConfig* next = weekConfig ? weekConfig->GetSongConfig(indexSong) : nullptr) {
    preparedMusic_[1] = audio::PrepareSongMusic(*next, Context::selectedDiff);  // made while the music ends
  }
  corNext_ = StartRoutine(WaitNextSong(MusicLeftSeconds()));
}

engine::Routine GameplayController::WaitNextSong(float waitSeconds) {
  co_await engine::WaitSeconds(waitSeconds);
  corNext_ = 0;
  const KEZ_Character enemyBefore = songConfig ? songConfig->Enemy : KEZ_Character{};
  const SongConfig* next = weekConfig ? weekConfig->GetSongConfig(indexSong) : nullptr;
  const content::Song* chart = ChartOf(next, Context::selectedDiff);
  if (!chart) {
    engine::log::Error("GameplayController: song " + std::to_string(indexSong) + " of the week has no chart at " +
                       std::string(ToString(Context::selectedDiff)) + "; the week ends here");
    Invoke(kWinCall, kWinDelaySeconds, [this] { OnWinGame(); });
    co_return;
  }
  songConfig = next;
  Context::selectedSong = next->ID;
  song = chart;
  if (next->Enemy != enemyBefore) {
    if (IPlayField* field = IPlayField::Instance()) field->ChangeEnemy();
  }
  StartChart();
}

void GameplayController::NextSongEndless() {
  StopNextSong();
  nextFromSong_ = indexSong;
  nextFromDiff_ = Context::selectedDiff;
  ++indexSong;
  const int32_t songCount = int32_t(ConfigManager::Instance()->Songs.size());
  if (indexSong >= songCount) {
    indexSong = 0;
    if (Context::selectedDiff == Difficult::EASY) Context::selectedDiff = Difficult::NORMAL;
    else if (Context::selectedDiff == Difficult::NORMAL) Context::selectedDiff = Difficult::HARD;
  }
  if (const SongConfig* next = ConfigManager::Instance()->GetSong(KEZ_Song(indexSong))) {
    preparedMusic_[1] = audio::PrepareSongMusic(*next, Context::selectedDiff);  // made while the music ends
  }
  corNext_ = StartRoutine(WaitNextSongEndless(MusicLeftSeconds()));
}

engine::Routine GameplayController::WaitNextSongEndless(float waitSeconds) {
  co_await engine::WaitSeconds(waitSeconds);
  const SongConfig* next = ConfigManager::Instance()->GetSong(KEZ_Song(indexSong));
  const content::Song* chart = ChartOf(next, Context::selectedDiff);
  if (!chart) {
    engine::log::Error("GameplayController: catalogue song " + std::to_string(indexSong) + " has no chart at " +
                       std::string(ToString(Context::selectedDiff)) + "; the endless run skips it");
    corNext_ = 0;
    NextSongEndless();
    co_return;
  }
  if (GUIManager* gui = LiveGui()) {
    gui->StartLoading();
    loadingShown_ = true;
  }
  if (IPlayField* field = IPlayField::Instance()) field->ChangeEnemyEndless(indexSong);
  co_await engine::WaitSeconds(kEndlessLoadingSeconds);
  corNext_ = 0;
  if (loadingShown_) {
    loadingShown_ = false;
    if (GUIManager* gui = LiveGui()) gui->EndLoading();
  }
  songConfig = next;
  song = chart;
  StartChart();
}

void GameplayController::StartChart() {
  index = 0;
  index2 = 0;
  time = 0;
  enable = true;
  ShowLanes(true);
  StartMusic();
}

// A wait for the next song still pending when the game ends must not start that song (and its music) on a
// game that is over: it is stopped here, with the loading overlay it may have shown, and the song position
// goes back to the chart that was over, so that a continue after a loss chains to the same next song.
void GameplayController::StopNextSong() {
  if (corNext_) {
    StopRoutine(corNext_);
    corNext_ = 0;
    indexSong = nextFromSong_;
    Context::selectedDiff = nextFromDiff_;
  }
  if (loadingShown_) {
    loadingShown_ = false;
    if (GUIManager* gui = LiveGui()) gui->EndLoading();
  }
}

// ---- the end of a game ----

void GameplayController::OnEnd(bool isPause) {
  CancelInvoke(kWinCall);
  // A continue still waiting would restart the chart and the music of a game that has ended.
  CancelInvoke(kContinueCall);
  StopNextSong();
  for (const auto& note : lsObjectMoveAll) {
    if (ObjectMove* n = note.get(); n && n->object().activeSelf()) SimplePool::Despawn(&n->object());
  }
  lsObjectMove.clear();
  for (int lane = 0; lane < kLaneCount; ++lane) {
    PlaySkeleton(lsEffectObjectMoveDown[size_t(lane)], "deactive", false);
    PlaySkeleton(lsButton[size_t(lane)], "idle", false);
  }
  Context::selectedButton.clear();
  enable = false;
  Context::isPlaying = false;
  if (AudioAssistant* audio = AudioAssistant::instance()) {
    if (isPause) audio->PauseGame();
    else audio->StopGame();
  }
  ShowLanes(false);
  if (corStart) StopRoutine(corStart);
  corStart = 0;
}

void GameplayController::OnActiveTarget(bool isActive) { ShowLanes(isActive); }

void GameplayController::ShowLanes(bool show) {
  if (engine::Object* g = groupTap.get()) g->SetActive(show);
}

void GameplayController::OnContinue() {
  ShowLanes(true);
  Invoke(kContinueCall, kContinueDelaySeconds, [this] { Continue(); });
}

void GameplayController::Continue() {
  Context::isPlaying = true;
  enable = true;
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->ResumeGame();
}

void GameplayController::OnWinGame() {
  OnEnd(false);
  if (IPlayField* field = IPlayField::Instance()) field->OnWin();
}
