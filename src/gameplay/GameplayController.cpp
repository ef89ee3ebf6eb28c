#include "gameplay/GameplayController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioAssistant.h"
#include "audio/SongMusic.h"
#include "core/ConfigManager.h"
#include "content/NoteTiming.h"
#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "core/SimplePool.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputTime.h"
#include "engine/object/Check.h"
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

// Found, never made: a controller on its own (tests, tools) plays with the defaults.
const GameData* SavedData() {
  const GameManager* manager = engine::FindObjectOfType<GameManager>(true);
  return manager && manager->Data ? manager->Data.get() : nullptr;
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
  Context::Current().isPlaying = false;
  gameRunning_ = false;
  musicPending_ = false;
  chartClock_.Reset(0);
  chartClock_.SetRunning(false);

  indexSong = 0;
  if (GameManager* manager = GameManager::Instance(); manager && manager->Data) SetOffsetMs(manager->Data->Offset);
  ConfigManager* config = ConfigManager::Instance();
  if (Context::Current().modePlay == MODE_PLAY::ENDLESS_MODE) {
    Context::Current().selectedDiff = Difficult::EASY;
    if (IPlayField* field = IPlayField::Instance()) field->ChangeEnemyEndless(0);
  }
  weekConfig = nullptr;
  if (Context::Current().modePlay == MODE_PLAY::STORY_MODE)
    weekConfig = config->GetWeek(Context::Current().selectedWeek);
  songConfig = config->GetSong(Context::Current().selectedSong);
  song = ChartOf(songConfig, Context::Current().selectedDiff);
  if (!song) {
    engine::log::Error("GameplayController: song " + std::to_string(int(Context::Current().selectedSong)) +
                       " has no chart at difficulty " + std::string(ToString(Context::Current().selectedDiff)) +
                       " in the catalogue; the game does not start (rebuild the content with `lanebeat content build`)");
    return;
  }

  int32_t maxMove = 0;
  if (Context::Current().modePlay == MODE_PLAY::STORY_MODE && weekConfig) {
    // A restart or replay keeps the song it was on: the week goes on from there, not from its second song.
    const auto& songs = weekConfig->ListSongs;
    const auto at = std::find(songs.begin(), songs.end(), Context::Current().selectedSong);
    indexSong = at == songs.end() ? 0 : int32_t(at - songs.begin());
    for (size_t i = size_t(indexSong); i < songs.size(); ++i) {
      if (const content::Song* chart = ChartOf(config->GetSong(songs[i]), Context::Current().selectedDiff)) {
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
  lastReleasedStart_ = 0;
  if (const GameData* data = SavedData()) scrollSpeed = data->ScrollSpeed;
  OnEnEffectBonus();
  // The music is made during the countdown, so it is ready when "go" asks for it.
  if (songConfig) preparedMusic_[0] = audio::PrepareSongMusic(*songConfig, Context::Current().selectedDiff);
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
    GameplayHooks::ShowCountdown(step, delay - 0.1f);
    AudioAssistant::Shot(sounds[step]);
    co_await engine::WaitSeconds(delay);
  }
  GameplayHooks::ShowCountdown(3, delay - 0.1f);
  AudioAssistant::Shot(TYPE_SOUND::GO);
  enable = true;
  ShowLanes(true);
  // The go step is chart time 0: the clock starts here, on this frame's time.
  chartClock_.Reset(0);
  gameRunning_ = true;
  StartMusic();
  Context::Current().isPlaying = true;
  if (TextTut* tut = objTut.get()) tut->SetActive(false);
  corStart = 0;
}

// The music is not started on a frame: it waits for its start sample, which StartMusicIfDue puts it on.
void GameplayController::StartMusic() {
  if (!song || !songConfig) return;
  timeDelay = float(content::MusicDelaySeconds(*song));
  musicStartChart_ = content::MusicDelaySeconds(*song) - offsetMs_ / 1000.0;
  chartClock_.StopFollowingMusic();
  musicPending_ = false;
  if (AudioAssistant* audio = AudioAssistant::instance()) {
    audio->PrepareGame(audio::SongMusicClip(*songConfig, Context::Current().selectedDiff));
    musicPending_ = true;
  }
}

void GameplayController::StartMusicIfDue() {
  if (!musicPending_) return;
  AudioAssistant* audio = AudioAssistant::instance();
  if (!audio) {
    musicPending_ = false;
    return;
  }
  // From the clock's own stamp, so the start sample is where the chart is, whatever this frame's phase.
  const double remaining = musicStartChart_ - chartClock_.time();
  if (remaining > kMusicScheduleAheadSeconds) return;
  const double heardAtStamp = audio->HeardFrameAt(chartClock_.stampRealTime());
  if (!audio->StartGameAt(heardAtStamp, remaining)) return;  // its data is still being made
  musicPending_ = false;
  chartClock_.FollowMusic(audio->songMusic.get(), musicStartChart_);
}

void GameplayController::UpdateClock() {
  // Inside input dispatch the frame has not been brought on yet: judgement reads last frame's clock and
  // extrapolates to the event's time, so that a pause or resume in this dispatch counts from the frame start.
  if (engine::InputTime::delivering() || chartClock_.updatedThisFrame()) return;
  chartClock_.SetRunning(Context::Current().isPlaying);
  chartClock_.Update();
  if (Context::Current().isPlaying && gameRunning_) StartMusicIfDue();
  time = float(chartClock_.time());
}

double GameplayController::ChartTime() {
  UpdateClock();
  return chartClock_.time();
}

double GameplayController::ChartTimeAt(double realTime) {
  UpdateClock();
  return chartClock_.TimeAt(realTime);
}

double GameplayController::LaneReleasedAt(int lane) const {
  return lane >= 0 && lane < kLaneCount ? laneReleasedAt_[size_t(lane)] : 0.0;
}

void GameplayController::SetOffsetMs(int offsetMs) { offsetMs_ = std::clamp(offsetMs, kOffsetMinMs, kOffsetMaxMs); }

// ---- pause and resume ----

void GameplayController::PauseTiming() {
  UpdateClock();
  Context::Current().isPlaying = false;
  chartClock_.SetRunning(false);
  AudioAssistant* audio = AudioAssistant::instance();
  if (!audio) return;
  engine::AudioSource* music = audio->songMusic.get();
  if (music && music->scheduled()) {
    // Put on its start sample but not begun: it is put on again when the chart comes back to it.
    audio->StopGame();
    audio->PrepareGame(music->clip());
    musicPending_ = true;
    chartClock_.StopFollowingMusic();
    return;
  }
  audio->PauseGame();
  // The music stops where the chart stands, so both go on from the same place.
  if (music && chartClock_.followingMusic() && music->isPaused()) {
    music->SetTime(std::max(0.0, chartClock_.time() - chartClock_.musicStart()));
  }
}

void GameplayController::ResumeTiming() {
  Context::Current().isPlaying = true;
  AudioAssistant* audio = AudioAssistant::instance();
  engine::AudioSource* music = audio ? audio->songMusic.get() : nullptr;
  if (music && music->isPaused()) {
    // Heard from the instant the clock stands at: this frame's start when the frame has not been brought on
    // yet, else its end.
    audio->ResumeGameAt(audio->HeardFrameAt(chartClock_.stampRealTime()));
  }
}

void GameplayController::PauseGameTiming() {
  if (auto* c = engine::FindObjectOfType<GameplayController>(true)) c->PauseTiming();
  else Context::Current().isPlaying = false;
}

void GameplayController::ResumeGameTiming() {
  if (auto* c = engine::FindObjectOfType<GameplayController>(true)) c->ResumeTiming();
  else Context::Current().isPlaying = true;
}

// ---- the spawner ----

void GameplayController::Update() {
  UpdateClock();
  if (!Context::Current().isPlaying || !enable || !song) return;
  // Every note whose time has come is released now, where it would be by now.
  const double now = chartClock_.time();
  const double lead = ReleaseLeadSeconds();
  while (size_t(index) < song->notes.size()) {
    const content::Notes& section = song->notes[size_t(index)];
    if (section.sectionData.empty() || size_t(index2) >= section.sectionData.size()) {
      ++index;
      index2 = 0;
      continue;
    }
    const content::SectionNotes& note = section.sectionData[size_t(index2)];
    if (now < note.timeStart - lead) return;
    lastReleasedStart_ = note.timeStart;
    SpawnNote(section, note);
    if (size_t(++index2) >= section.sectionData.size()) {
      ++index;
      index2 = 0;
    }
  }
  // A note released early for a slow scroll speed still has its own time: the chart is over at that time,
  // as at 1x.
  if (now < lastReleasedStart_) return;
  enable = false;
  OnChartOver();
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
  if (!noteTemplate) {
    engine::ErrorOncePerRun("GameplayController.noteTemplate",
                            "GameplayController: no note template (noteTemplate is unset), so no note of the chart "
                            "can be released; the play field sets it where it builds the controller");
    return;
  }
  const engine::Vec2 start = posStart[size_t(std::min(std::abs(lane), 3))];
  ObjectMove* obj = SimplePool::Spawn<ObjectMove>(*noteTemplate, {start.x, start.y, 0}, {}, true);
  if (!obj) {
    engine::ErrorOncePerRun("GameplayController.noteTemplate.ObjectMove",
                            "GameplayController: the note template '" + noteTemplate->name +
                                "' has no ObjectMove on its root; add one in its prefab");
    return;
  }
  obj->scroll = scrollSpeed;
  obj->SetActive(this, lane, content::HoldBeats(note.length, song->bpm), song->speed, mustHit);
  obj->PlaceOnClock(start.y, note.timeStart);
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

double GameplayController::ReleaseLeadSeconds() const {
  if (!song || !(scrollSpeed > 0) || scrollSpeed >= 1.0f) return 0;
  // At scroll s the screen shows 1/s of a note's path from the spawn line: it must start that much earlier.
  return content::TravelSeconds(song->speed) * (1.0 / double(scrollSpeed) - 1.0);
}

// ---- taps ----

void GameplayController::OnTouchDown(int typ) { OnTouchDownAt(typ, engine::InputTime::Current()); }

void GameplayController::OnTouchUp(int touch) { OnTouchUpAt(touch, engine::InputTime::Current()); }

void GameplayController::OnTouchDownAt(int typ, double realTime) {
  if (typ < 0 || typ >= kLaneCount) return;
  if (TextTut* tut = objTut.get()) tut->SetActive(false);
  PlaySkeleton(lsButton[size_t(typ)], "action", true);
  Context::Current().selectedButton.push_back(typ);
  // Where the notes were when the press happened, not where this frame found them.
  const double at = ChartTimeAt(realTime);
  lsCache.clear();
  for (const auto& h : lsObjectMove) {
    if (ObjectMove* n = h.get(); n && n->type == typ) lsCache.push_back(h);
  }
  ObjectMove* hit = nullptr;
  for (const auto& h : lsCache) {
    ObjectMove* n = h.get();
    const float y = n->PositionAt(at);
    if (y > ObjectMove::kTapWindowBottom && y < ObjectMove::kTapWindowTop) {
      hit = n;
      break;
    }
  }
  lsCache.clear();
  if (!hit) return;
  const int score = hit->ActiveAt(at);
  NoteJudgement judged;
  judged.lane = typ;
  judged.score = score;
  judged.perfect = score == ObjectMove::kScorePerfect;
  judged.errorMs = float((at - hit->ArrivalTime()) * 1000.0);
  judged.chartTime = at;
  lastJudgement = judged;
  auto it = std::find(lsObjectMove.begin(), lsObjectMove.end(), engine::Handle<ObjectMove>(hit));
  if (it != lsObjectMove.end()) lsObjectMove.erase(it);
  if (!LaneHasLiveNote(typ)) PlayIndicatorOut(typ);
  OnNoteJudged.Dispatch(judged);
}

void GameplayController::OnTouchUpAt(int touch, double realTime) {
  auto& held = Context::Current().selectedButton;
  auto it = std::find(held.begin(), held.end(), touch);
  if (it != held.end()) held.erase(it);
  if (touch >= 0 && touch < kLaneCount) {
    if (std::find(held.begin(), held.end(), touch) == held.end()) laneReleasedAt_[size_t(touch)] = ChartTimeAt(realTime);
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
  if (Context::Current().modePlay == MODE_PLAY::STORY_MODE && CanNextSong()) {
    NextSong();
  } else if (Context::Current().modePlay == MODE_PLAY::ENDLESS_MODE) {
    NextSongEndless();
  } else {
    Invoke(kWinCall, kWinDelaySeconds, [this] { OnWinGame(); });
  }
}

bool GameplayController::CanNextSong() const {
  const WeekConfig* week = ConfigManager::Instance()->GetWeek(Context::Current().selectedWeek);
  return week && size_t(indexSong + 1) < week->ListSongs.size();
}

void GameplayController::NextSong() {
  StopNextSong();
  nextFromSong_ = indexSong;
  nextFromDiff_ = Context::Current().selectedDiff;
  ++indexSong;
  if (const SongConfig* next = weekConfig ? weekConfig->GetSongConfig(indexSong) : nullptr) {
    preparedMusic_[1] = audio::PrepareSongMusic(*next, Context::Current().selectedDiff);  // made while the music ends
  }
  corNext_ = StartRoutine(WaitNextSong(MusicLeftSeconds()));
}

engine::Routine GameplayController::WaitNextSong(float waitSeconds) {
  co_await engine::WaitSeconds(waitSeconds);
  corNext_ = 0;
  const KEZ_Character enemyBefore = songConfig ? songConfig->Enemy : KEZ_Character{};
  const SongConfig* next = weekConfig ? weekConfig->GetSongConfig(indexSong) : nullptr;
  const content::Song* chart = ChartOf(next, Context::Current().selectedDiff);
  if (!chart) {
    engine::log::Error("GameplayController: song " + std::to_string(indexSong) + " of the week has no chart at " +
                       std::string(ToString(Context::Current().selectedDiff)) + "; the week ends here");
    Invoke(kWinCall, kWinDelaySeconds, [this] { OnWinGame(); });
    co_return;
  }
  songConfig = next;
  Context::Current().selectedSong = next->ID;
  song = chart;
  if (next->Enemy != enemyBefore) {
    if (IPlayField* field = IPlayField::Instance()) field->ChangeEnemy();
  }
  StartChart();
}

void GameplayController::NextSongEndless() {
  StopNextSong();
  nextFromSong_ = indexSong;
  nextFromDiff_ = Context::Current().selectedDiff;
  ++indexSong;
  const int32_t songCount = int32_t(ConfigManager::Instance()->Songs.size());
  if (indexSong >= songCount) {
    indexSong = 0;
    if (Context::Current().selectedDiff == Difficult::EASY) Context::Current().selectedDiff = Difficult::NORMAL;
    else if (Context::Current().selectedDiff == Difficult::NORMAL) Context::Current().selectedDiff = Difficult::HARD;
  }
  if (const SongConfig* next = ConfigManager::Instance()->GetSong(KEZ_Song(indexSong))) {
    preparedMusic_[1] = audio::PrepareSongMusic(*next, Context::Current().selectedDiff);  // made while the music ends
  }
  corNext_ = StartRoutine(WaitNextSongEndless(MusicLeftSeconds()));
}

engine::Routine GameplayController::WaitNextSongEndless(float waitSeconds) {
  co_await engine::WaitSeconds(waitSeconds);
  const SongConfig* next = ConfigManager::Instance()->GetSong(KEZ_Song(indexSong));
  const content::Song* chart = ChartOf(next, Context::Current().selectedDiff);
  if (!chart) {
    engine::log::Error("GameplayController: catalogue song " + std::to_string(indexSong) + " has no chart at " +
                       std::string(ToString(Context::Current().selectedDiff)) + "; the endless run skips it");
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
  lastReleasedStart_ = 0;
  chartClock_.Reset(0);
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
    Context::Current().selectedDiff = nextFromDiff_;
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
  Context::Current().selectedButton.clear();
  enable = false;
  if (isPause) {
    // A loss that a continue may take back: the chart and its music stop together.
    PauseTiming();
  } else {
    Context::Current().isPlaying = false;
    gameRunning_ = false;
    musicPending_ = false;
    chartClock_.StopFollowingMusic();
    chartClock_.SetRunning(false);
    if (AudioAssistant* audio = AudioAssistant::instance()) audio->StopGame();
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
  enable = true;
  ResumeTiming();
}

void GameplayController::OnWinGame() {
  OnEnd(false);
  if (IPlayField* field = IPlayField::Instance()) field->OnWin();
}
