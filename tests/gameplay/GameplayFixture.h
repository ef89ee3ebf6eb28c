/*
 * Builds a small, predictable game world and watches it from both ends. Tests either run the chart
 * through StartPlay, or place notes at exact heights with PlaceNote and step frames. What the
 * notes and the controller report arrives in RecordingField as named, timed calls, which tests
 * read back through Count, Values and Last. Context is shared global state, so it is reset before
 * construction and again on teardown, and no test inherits pressed lanes or a playing flag from
 * the one before.
 */
#pragma once
// A gameplay controller on a bare field: a catalogue built in code, a note template without pictures, four
// hold effects, the lanes' group, and a play field that records every call the notes and the controller make.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/ConfigManager.h"
#include "content/NoteTiming.h"
#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "core/SimplePool.h"
#include "engine/EngineTestFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/object/Prefab.h"
#include "engine/object/Time.h"
#include "gameplay/GameplayController.h"
#include "gameplay/ObjectMove.h"
#include "gameplay/PlayFieldEvents.h"

namespace gameplay_test {

// Records what the notes and the controller tell the play screen, with the game time of each call.
class RecordingField : public engine::Component, public IPlayField {
 public:
  // One reported event. `value` holds the lane, the score or the song index, depending on `what`,
  // and stays 0 for events that carry no number.
  struct Call {
    std::string what;
    int value = 0;
    // The duration argument the caller passed, such as 2.0 for an opponent note held for two
    // beats. It is not the moment of the call; that is `at`.
    float time = 0;
    double at = 0;
  };
  std::vector<Call> calls;
  int32_t maxMove = 1;

  void OnAddMove(int anim, float time) override { Add("move", anim, time); }
  void OnAddScore(int sc) override { Add("score", sc, 0); }
  void OnMiss() override { Add("miss", 0, 0); }
  void OnEnemyHit(int anim, float time) override { Add("enemy", anim, time); }
  void ChangeEnemy() override { Add("changeEnemy", 0, 0); }
  void ChangeEnemyEndless(int indexSong) override { Add("changeEnemyEndless", indexSong, 0); }
  void OnWin() override { Add("win", 0, 0); }
  void SetMaxMove(int32_t value) override { maxMove = value; }

  // Matches the exact tag given to Add, so a misspelt name returns 0 instead of failing. Take care
  // with tests that expect a count of zero.
  [[nodiscard]] int Count(const std::string& what) const {
    return int(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.what == what; }));
  }
  [[nodiscard]] std::vector<int> Values(const std::string& what) const {
    std::vector<int> out;
    for (const Call& c : calls) {
      if (c.what == what) out.push_back(c.value);
    }
    return out;
  }
  // Searches from the newest call back and returns null when there is none. The pointer looks into
  // `calls`, so the next recorded call or a clear() can leave it dangling; read it before running
  // more frames.
  [[nodiscard]] const Call* Last(const std::string& what) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->what == what) return &*it;
    }
    return nullptr;
  }

 protected:
  // Registers this object as the play field that IPlayField hands out, together with its life
  // token. OnDestroy takes the registration back.
  void OnEnable() override { IPlayField::SetInstance(this, lifeToken()); }
  void OnDestroy() override { IPlayField::ClearInstance(this); }

 private:
  void Add(std::string what, int value, float time) {
    calls.push_back({std::move(what), value, time, engine::Time::Current().time});
  }
};

inline content::SectionNotes Note(float timeStart, int pos, float lengthMs = 0) { return {timeStart, pos, lengthMs}; }

inline content::Notes Section(bool mustHit, std::vector<content::SectionNotes> notes) {
  content::Notes s;
  s.mustHitSection = mustHit;
  s.sectionData = std::move(notes);
  return s;
}

inline content::Song Chart(float bpm, float speed, std::vector<content::Notes> sections) {
  content::Song song;
  song.bpm = bpm;
  song.speed = speed;
  song.notes = std::move(sections);
  return song;
}

// A chart with `count` player taps, one every 0.25 s, cycling through the lanes.
inline content::Song PlayerTaps(int count, float bpm = 120) {
  std::vector<content::SectionNotes> notes;
  for (int i = 0; i < count; ++i) notes.push_back(Note(0.5f + 0.25f * float(i), i % 4));
  return Chart(bpm, 1, {Section(true, notes)});
}

inline std::vector<CharacterConfig> Characters(int count) {
  std::vector<CharacterConfig> out;
  out.resize(static_cast<size_t>(count));
  // Each ID equals its index, so KEZ_Character(0), the default enemy in MakeSong, exists as soon
  // as count is at least 1.
  for (int i = 0; i < count; ++i) out[size_t(i)].ID = KEZ_Character(i);
  return out;
}

inline SongConfig MakeSong(int id, const content::Song& chart, KEZ_Character enemy = KEZ_Character(0)) {
  SongConfig s;
  s.ID = KEZ_Song(id);
  s.Name = "Test song " + std::to_string(id);
  s.Enemy = enemy;
  // The same chart is stored for difficulties 0, 1 and 2, so the selected difficulty does not
  // change which notes a test gets.
  for (int d = 0; d < 3; ++d) {
    SongDiff diff;
    diff.Diff = Difficult(d);
    diff.SongData.song = chart;
    s.Datas.push_back(diff);
  }
  return s;
}

class GameplayTest : public EngineTest {
 protected:
  engine::Prefab notePrefab{"Note", [](engine::Object& root) { root.AddComponent<ObjectMove>(); }};
  ConfigManager* config = nullptr;
  GameplayController* controller = nullptr;
  RecordingField* field = nullptr;
  engine::Object* groupTap = nullptr;
  std::vector<engine::anim::ParticleSystem*> holdEffects;
  int endBonusCount = 0;

  // The order matters: Context is reset before any component exists, then the catalogue, the
  // recorder and last the controller are created. A test class that needs other songs passes its
  // own catalogue here.
  explicit GameplayTest(content::Catalogue catalogue = DefaultCatalogue()) {
    Context::Reset();
    {
      // The catalogue is set while this scope is still open, in the same block that creates the
      // component. The controller's template, lane group and effects below are wired in the same
      // way, so keep new wiring inside the braces.
      engine::Engine::ConstructScope scope;
      config = engine::Object::Create("ConfigManager")->AddComponent<ConfigManager>();
      config->SetCatalogue(std::move(catalogue));
    }
    field = engine::Object::Create("PlayScreen")->AddComponent<RecordingField>();
    {
      engine::Engine::ConstructScope scope;
      engine::Object* root = engine::Object::Create("GameplayController");
      groupTap = root->AddChild("groupTap");
      controller = root->AddComponent<GameplayController>();
      controller->noteTemplate = &notePrefab;
      controller->groupTap = groupTap;
      for (int lane = 0; lane < 4; ++lane) {
        // The effects hang on the root and not under groupTap, which is switched off below. They
        // do not play on enable, so isPlaying() turning true in a test means that a hold started
        // them.
        auto* fx = root->AddChild("objEffectScore" + std::to_string(lane))->AddComponent<engine::anim::ParticleSystem>();
        fx->settings.playOnEnable = false;
        fx->settings.emissionRate = 30;
        fx->settings.looping = true;
        controller->objEffectScore[size_t(lane)] = fx;
        holdEffects.push_back(fx);
      }
    }
    groupTap->SetActive(false);
    EventGlobalManager::Instance()->OnEndEffectBonus.AddListener(this, [this] { ++endBonusCount; });
  }
  ~GameplayTest() override { Context::Reset(); }

  static content::Catalogue DefaultCatalogue() {
    content::Catalogue c;
    c.Characters = Characters(1);
    c.Songs.push_back(MakeSong(0, PlayerTaps(8)));
    WeekConfig w;
    w.ListSongs = {KEZ_Song(0)};
    c.Weeks.push_back(w);
    return c;
  }

  // A released note put straight at `y` (a player note joins the live list as the spawner would add it).
  ObjectMove* PlaceNote(int lane, float y, float holdBeats = 0, bool isHit = true, float speed = 1) {
    // The column comes from the absolute lane, so an automatic move of type -2 stands in column 2,
    // while SetActive still receives -2 and can tell it from an ordinary note.
    ObjectMove* n = SimplePool::Spawn<ObjectMove>(notePrefab, {controller->posStart[size_t(std::abs(lane) % 4)].x, y, 0},
                                                  {}, true);
    n->SetActive(controller, lane, holdBeats, speed, isHit);
    controller->lsObjectMoveAll.push_back(n);
    // Only player notes join the list that taps are judged against. Opponent notes and automatic
    // moves are tracked in lsObjectMoveAll alone.
    if (isHit) controller->lsObjectMove.push_back(n);
    return n;
  }

  void StartPlay() { EventGlobalManager::Instance()->OnStartPlay.Dispatch(); }

  // Runs frames until `done` holds; false when it still does not after `limitSeconds`.
  bool RunUntil(const std::function<bool()>& done, double limitSeconds = 30) {
    for (int i = 0; i < int(limitSeconds / kDt) + 1; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // Starts the game and runs the countdown to its go step.
  void StartAndCountDown() {
    StartPlay();
    // A failed ASSERT leaves only this helper, not the test that called it. A test that cannot go
    // on without the countdown has to check for the failure itself.
    ASSERT_TRUE(RunUntil([] { return Context::Current().isPlaying; }, 10)) << "the countdown never reached go";
  }

  [[nodiscard]] int LiveNotes() const {
    int n = 0;
    // A handle can be empty once its note is gone, so it is tested before the object is asked
    // whether it is active. Each true result adds 1.
    for (const auto& h : controller->lsObjectMoveAll) n += h && h->object().activeSelf();
    return n;
  }
};

}  // namespace gameplay_test
