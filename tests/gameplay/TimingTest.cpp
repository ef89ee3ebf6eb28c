// The chart clock against the music, notes placed by chart time, presses judged at their own time, and the
// same results at every frame time.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "audio/AudioAssistant.h"
#include "core/GameManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "content/MusicNotes.h"
#include "gameplay/Autoplay.h"
#include "gameplay/GameplayFixture.h"

using namespace gameplay_test;

namespace {

// Taps, a chord of three, a note every 16th at 150 bpm, holds of several lengths, an opponent section.
content::Song TimingChart() {
  std::vector<content::SectionNotes> player = {Note(0.50f, 0), Note(0.75f, 1), Note(1.00f, 0), Note(1.00f, 2),
                                               Note(1.00f, 3), Note(1.60f, 1, 700), Note(2.70f, 2, 333),
                                               Note(3.20f, 0, 1250), Note(3.20f, 3, 410)};
  for (int i = 0; i < 16; ++i) player.push_back(Note(5.0f + 0.1f * float(i), i % 4));
  std::vector<content::SectionNotes> opponent = {Note(7.0f, 1), Note(7.2f, 2, 500), Note(7.4f, -2)};
  return Chart(150, 1.3f, {Section(true, player), Section(false, opponent), Section(true, {Note(8.1f, 2, 90)})});
}

content::Catalogue TimingCatalogue() {
  content::Catalogue c;
  c.Characters = Characters(1);
  c.Songs.push_back(MakeSong(0, TimingChart()));
  WeekConfig w;
  w.ListSongs = {KEZ_Song(0)};
  c.Weeks.push_back(w);
  return c;
}

// A game with the song's music on the null device and an input system whose lane events press the lanes, as
// the lane buttons would.
class TimedGame : public GameplayTest {
 protected:
  engine::NullAudioDevice device;
  engine::Input input{false};
  AudioAssistant* assistant = nullptr;
  GameManager* game = nullptr;
  std::vector<NoteJudgement> judged;

  TimedGame() : GameplayTest(TimingCatalogue()), loadInlineBefore(engine::AudioClip::loadInline()) {
    // As a headless run does: the music is made when asked for, so it is there on time however busy the machine.
    engine::AudioClip::SetLoadInline(true);
    engine.AddSystem(&input);
    engine.AddSystem(&device);
    game = engine::Object::Create("GameManager")->AddComponent<GameManager>();
    game->SetEnabled(false);
    game->Data = std::make_unique<GameData>();
    {
      engine::Engine::ConstructScope scope;
      engine::Object* o = engine::Object::Create("AudioAssistant");
      for (int i = 0; i < 5; ++i) o->AddComponent<engine::AudioSource>();
      assistant = o->AddComponent<AudioAssistant>();
      assistant->audioLibrary = std::make_shared<AudioClipManager>();
    }
    input.onLaneDown.AddListener(this, std::function<void(int, int64_t)>([this](int lane, int64_t) {
      controller->OnTouchDown(lane);
    }));
    input.onLaneUp.AddListener(this, std::function<void(int, int64_t)>([this](int lane, int64_t) {
      controller->OnTouchUp(lane);
    }));
    controller->OnNoteJudged.AddListener(this, std::function<void(const NoteJudgement&)>(
                                                   [this](const NoteJudgement& j) { judged.push_back(j); }));
  }
  ~TimedGame() override {
    engine.RemoveSystem(&device);
    engine.RemoveSystem(&input);
    engine::AudioClip::SetLoadInline(loadInlineBefore);
  }
  bool loadInlineBefore;

  void AddAutoplay() {
    auto* autoplay = controller->object().AddComponent<Autoplay>();
    autoplay->controller = engine::Handle<GameplayController>(controller);
  }

  // Runs frames of `dt` until `done`, at most `limitSeconds`.
  bool RunUntilAt(float dt, const std::function<bool()>& done, double limitSeconds) {
    for (int i = 0; i < int(limitSeconds / dt) + 1; ++i) {
      if (done()) return true;
      engine.RunFrame(dt);
    }
    return done();
  }
  void StartAt(float dt) {
    StartPlay();
    ASSERT_TRUE(RunUntilAt(dt, [] { return Context::Current().isPlaying; }, 10));
  }
  // The first live player note of `lane`.
  ObjectMove* FirstOf(int lane) const {
    for (const auto& h : controller->lsObjectMove) {
      if (h && h->active && h->type == lane) return h.get();
    }
    return nullptr;
  }
  [[nodiscard]] double MusicGap() const {
    const std::optional<double> music = controller->MusicTime();
    return music ? std::fabs(controller->chartClock().time() - *music) : 1e9;
  }
};

struct FrameTime {
  const char* name;
  float dt;
};
const FrameTime kFrameTimes[] = {{"20fps", 1.0f / 20}, {"30fps", 1.0f / 30}, {"60fps", 1.0f / 60},
                                 {"144fps", 1.0f / 144}, {"240fps", 1.0f / 240}};

}  // namespace

TEST_F(TimedGame, AutoplayGivesTheSameHitsHoldTicksAndScoreAtEveryFrameTime) {
  struct Result {
    std::vector<int> scores, moves;
    int misses = 0, enemies = 0;
  };
  std::vector<Result> results;
  for (const FrameTime& ft : kFrameTimes) {
    SCOPED_TRACE(ft.name);
    field->calls.clear();
    judged.clear();
    if (results.empty()) AddAutoplay();
    StartAt(ft.dt);
    ASSERT_TRUE(RunUntilAt(ft.dt, [&] { return field->Count("win") > 0; }, 30)) << "no win";
    for (const NoteJudgement& j : judged) {
      EXPECT_TRUE(j.perfect) << "lane " << j.lane << " at " << j.chartTime << ": " << j.errorMs << " ms";
      EXPECT_LT(std::fabs(j.errorMs), 0.01f) << "pressed at the note's arrival, judged at it";
    }
    results.push_back({field->Values("score"), field->Values("move"), field->Count("miss"), field->Count("enemy")});
    EventGlobalManager::Instance()->OnEndPlay.Dispatch(false);
  }
  const int playerNotes = content::PlayerNoteCount(TimingChart());
  const Result& first = results.front();
  EXPECT_EQ(std::count(first.scores.begin(), first.scores.end(), ObjectMove::kScorePerfect), playerNotes);
  EXPECT_GT(std::count(first.scores.begin(), first.scores.end(), ObjectMove::kScoreHoldTick), 20);
  EXPECT_EQ(first.misses, 0);
  EXPECT_EQ(first.enemies, 2);
  for (size_t i = 1; i < results.size(); ++i) {
    SCOPED_TRACE(kFrameTimes[i].name);
    EXPECT_EQ(results[i].scores, first.scores) << "hits and hold ticks, in order";
    EXPECT_EQ(results[i].moves, first.moves);
    EXPECT_EQ(results[i].misses, first.misses);
    EXPECT_EQ(results[i].enemies, first.enemies);
  }
}

TEST_F(TimedGame, AChordReachesTheLineInOneFrameAtOnePositionAtEveryFrameTime) {
  for (const FrameTime& ft : kFrameTimes) {
    SCOPED_TRACE(ft.name);
    StartAt(ft.dt);
    // The chord at chart time 1.0: lanes 0, 2 and 3, released after the tap of lane 0 at 0.5.
    ASSERT_TRUE(RunUntilAt(ft.dt, [&] { return controller->lsObjectMove.size() >= 5; }, 3));
    ObjectMove* chord[3] = {controller->lsObjectMove[2].get(), controller->lsObjectMove[3].get(),
                            controller->lsObjectMove[4].get()};
    EXPECT_EQ(chord[0]->type, 0);
    EXPECT_EQ(chord[1]->type, 2);
    EXPECT_EQ(chord[2]->type, 3);
    ASSERT_TRUE(RunUntilAt(ft.dt, [&] { return chord[0]->PositionY() <= ObjectMove::kTargetY; }, 3));
    for (ObjectMove* n : chord) {
      EXPECT_LE(n->PositionY(), ObjectMove::kTargetY) << "all three cross in the same frame";
      EXPECT_FLOAT_EQ(n->PositionY(), chord[0]->PositionY());
    }
    // And each is where its path puts it: on the line exactly at its arrival.
    EXPECT_NEAR(chord[0]->PositionAt(chord[0]->ArrivalTime()), ObjectMove::kTargetY, 1e-4);
    EXPECT_NEAR(chord[0]->ArrivalTime(), 1.0 + content::TravelSeconds(1.3), 1e-5);
    EventGlobalManager::Instance()->OnEndPlay.Dispatch(false);
  }
}

TEST_F(TimedGame, APressBetweenFramesAtANotesArrivalIsPerfectAtEveryFrameTime) {
  for (const FrameTime& ft : kFrameTimes) {
    SCOPED_TRACE(ft.name);
    judged.clear();
    StartAt(ft.dt);
    ASSERT_TRUE(RunUntilAt(ft.dt, [&] { return FirstOf(0) != nullptr; }, 2));
    ObjectMove* n = FirstOf(0);
    const double arrival = n->ArrivalTime();
    // Up to the last frame before the arrival; the press lies inside the next one, off its boundaries.
    ASSERT_TRUE(RunUntilAt(ft.dt, [&] { return controller->ChartTime() + ft.dt > arrival; }, 3));
    const double at = controller->chartClock().RealTimeOf(arrival);
    ASSERT_GT(at, engine::Time::Current().unscaledTime);
    ASSERT_LE(at, engine::Time::Current().unscaledTime + ft.dt);
    input.InjectLane(0, true, at);
    input.InjectLane(0, false, at + 0.001);
    engine.RunFrame(ft.dt);
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_TRUE(judged[0].perfect);
    EXPECT_NEAR(judged[0].errorMs, 0.0f, 0.01f);
    EXPECT_NEAR(judged[0].chartTime, arrival, 1e-5);
    EventGlobalManager::Instance()->OnEndPlay.Dispatch(false);
  }
}

TEST_F(TimedGame, APressDuringALongFrameIsJudgedAtItsOwnTime) {
  StartAt(kDt);
  ASSERT_TRUE(RunUntilAt(kDt, [&] { return FirstOf(0) != nullptr; }, 2));
  ObjectMove* n = FirstOf(0);
  // A quarter of a second before the note arrives, the machine stalls for 250 ms; the player pressed on time.
  ASSERT_TRUE(RunUntilAt(kDt, [&] { return controller->ChartTime() > n->ArrivalTime() - 0.2; }, 3));
  const double at = controller->chartClock().RealTimeOf(n->ArrivalTime());
  input.InjectLane(0, true, at);
  input.InjectLane(0, false, at + 0.01);
  engine.RunFrame(0.25f);
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_TRUE(judged[0].perfect) << judged[0].errorMs << " ms";
  EXPECT_NEAR(judged[0].errorMs, 0.0f, 0.01f);
  EXPECT_EQ(field->Count("miss"), 0);
  // A press late by 15 ms in the next long frame is judged 15 ms late, wherever the frame leaves the note.
  ObjectMove* next = FirstOf(1);
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(RunUntilAt(kDt, [&] { return controller->ChartTime() > next->ArrivalTime() - 0.2; }, 3));
  input.InjectLane(1, true, controller->chartClock().RealTimeOf(next->ArrivalTime() + 0.015));
  input.InjectLane(1, false, controller->chartClock().RealTimeOf(next->ArrivalTime() + 0.02));
  engine.RunFrame(0.25f);
  ASSERT_EQ(judged.size(), 2u);
  EXPECT_NEAR(judged[1].errorMs, 15.0f, 0.01f);
  EXPECT_TRUE(judged[1].perfect) << "15 ms late at 5.2 units a second is still inside the perfect band";
}

TEST_F(TimedGame, SixPausesLeaveChartTimeAndMusicTogether) {
  StartAt(kDt);
  ASSERT_TRUE(RunUntilAt(kDt, [&] { return controller->MusicTime().has_value(); }, 5))
      << "the music never started: clip " << (assistant->songMusic->clip() ? "set" : "none") << ", playing "
      << assistant->songMusic->isPlaying() << ", chart " << controller->ChartTime();
  EXPECT_LT(MusicGap(), 1e-4) << "the song starts on the sample its chart time falls on";
  for (int pause = 0; pause < 6; ++pause) {
    SCOPED_TRACE("pause " + std::to_string(pause));
    Seconds(0.37 + 0.11 * pause);
    // Half of them from input dispatch (a key, a button), half from a routine after the frame's Update.
    if (pause % 2 == 0) {
      input.onPause.AddListener(this, std::function<void()>([this] { controller->PauseTiming(); }));
      input.InjectKey(SDLK_ESCAPE, true);
      input.InjectKey(SDLK_ESCAPE, false);
      Frames(1);
      input.onPause.RemoveListener(this);
    } else {
      controller->PauseTiming();
    }
    engine::Time::Current().timeScale = 0;
    const double heldAt = controller->ChartTime();
    Seconds(2.3);
    EXPECT_DOUBLE_EQ(controller->ChartTime(), heldAt) << "the chart stands still while paused";
    EXPECT_LT(MusicGap(), 1e-3);
    engine::Time::Current().timeScale = 1;
    controller->ResumeTiming();
    Frames(3);
    EXPECT_LT(MusicGap(), 1e-3);
  }
  Seconds(1);
  EXPECT_LT(MusicGap(), 1e-3) << "chart " << controller->chartClock().time();
  EXPECT_TRUE(assistant->songMusic->isPlaying());
}

TEST_F(TimedGame, TheOffsetShiftsJudgementByItsAmount) {
  struct Case {
    int offsetMs;
  };
  const Case cases[] = {{0}, {60}, {-45}};
  for (const Case& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.offsetMs));
    judged.clear();
    game->Data->Offset = c.offsetMs;  // the saved setting, read as the game starts
    StartAt(kDt);
    ASSERT_TRUE(RunUntilAt(kDt, [&] { return FirstOf(0) != nullptr && controller->MusicTime(); }, 3));
    ObjectMove* n = FirstOf(0);
    // The press comes when the note's sound is heard in the music, 0.5 s of chart time after the music's start.
    const double soundInMusic = n->ArrivalTime() - content::MusicDelaySeconds(TimingChart());
    ASSERT_TRUE(RunUntilAt(kDt, [&] { return assistant->songMusic->heard().seconds + 0.1 > soundInMusic; }, 3));
    const double heardNow = assistant->songMusic->heard().seconds;
    const double at = engine::Time::Current().unscaledTime + (soundInMusic - heardNow);
    input.InjectLane(0, true, at);
    input.InjectLane(0, false, at + 0.01);
    Frames(8);
    ASSERT_EQ(judged.size(), 1u);
    // A positive offset says the sound reaches the player late: a press on the sound is that much early.
    EXPECT_NEAR(judged[0].errorMs, -float(c.offsetMs), 0.05f);
    EXPECT_EQ(controller->offsetMs(), c.offsetMs);
    EventGlobalManager::Instance()->OnEndPlay.Dispatch(false);
  }
}

TEST_F(TimedGame, AHoldsTailCrossesTheLineForAsLongAsItsMusicSoundsIt) {
  const std::vector<content::MusicNote> music = content::MusicNotesOf(TimingChart());
  StartAt(kDt);
  int holds = 0;
  ASSERT_TRUE(RunUntilAt(kDt, [&] { return controller->ChartTime() > 4.0; }, 6));
  for (const auto& h : controller->lsObjectMoveAll) {
    const ObjectMove* n = h.get();
    if (!n || !n->isBonusScore) continue;
    // The music note that sounds as this one reaches the line, in its lane.
    const double inMusic = n->ArrivalTime() - content::MusicDelaySeconds(TimingChart());
    const auto it = std::find_if(music.begin(), music.end(), [&](const content::MusicNote& m) {
      return m.lane == n->type && std::fabs(m.musicSeconds - inMusic) < 1e-4;
    });
    ASSERT_NE(it, music.end());
    EXPECT_NEAR(n->HoldEndTime() - n->ArrivalTime(), it->holdSeconds, 1e-5);
    ++holds;
  }
  EXPECT_GE(holds, 3);
}
