// The components on a running engine: skeleton figures, the frame animator, particles and trails.

#include <gtest/gtest.h>

#include "AnimTestData.h"
#include "engine/EngineTestFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Trail.h"

namespace {

using namespace engine;
using namespace engine::anim;

// Frames(n) steps the engine n times at 60 frames a second, so 15 frames are 0.25 s; Seconds(t) is
// used where the time matters more than the frame count.
class AnimComponents : public EngineTest {};

TEST_F(AnimComponents, FigureAdvancesOnGameTimeScaledByItsOwnSpeed) {
  auto* ske = Object::Create("skePlayer")->AddComponent<SkeletonAnimation>();
  ske->skeletonData = TestSkeleton();
  ske->Initialize(true);
  ske->state()->defaultMix = 0;
  ske->SetAnimation(0, "turn", false);
  ske->timeScale = 2;
  Frames(15);  // 0.25 s × 2
  EXPECT_NEAR(ske->state()->GetCurrent(0)->trackTime, 0.5f, 1e-4f);
  // Stopping game time must stop the figure too, whatever its own timeScale: 30 more frames leave
  // the track at 0.5 s.
  Time::Current().timeScale = 0;
  Frames(30);
  EXPECT_NEAR(ske->state()->GetCurrent(0)->trackTime, 0.5f, 1e-4f);
  Time::Current().timeScale = 1;
}

TEST_F(AnimComponents, SwappingDataAndReinitialisingStartsClean) {
  auto* ske = Object::Create("skeEnemy")->AddComponent<SkeletonAnimation>();
  ske->skeletonData = TestSkeleton();
  ske->Initialize(false);
  ske->SetAnimation(0, "turn", true);
  // This skeleton shares no animation name with the first, so a lookup of "turn" tells which data
  // is in use.
  auto other = ParseSkeletonData(R"({"name": "other", "bones": [{"name": "root"}], "slots": [],
      "animations": {"idle": {}}})", "other.json").data;
  ske->ClearState();
  EXPECT_EQ(ske->CurrentName(), "");
  ske->skeletonData = other;
  ske->Initialize(true);
  // Compared by address: the skeleton must be built on the new data object itself, not on one that
  // merely looks like it.
  EXPECT_EQ(&ske->skeleton()->data(), other.get());
  EXPECT_NE(ske->SetAnimation(0, "idle", true), nullptr);
  EXPECT_EQ(ske->SetAnimation(0, "turn", true), nullptr);  // the old data's animation is gone
  EXPECT_EQ(ske->CurrentName(), "idle");
}

TEST_F(AnimComponents, FigureWithoutDataDoesNothing) {
  auto* ske = Object::Create("ske")->AddComponent<SkeletonAnimation>();
  ske->Initialize(true);
  EXPECT_FALSE(ske->valid());
  EXPECT_EQ(ske->SetAnimation(0, "idle", true), nullptr);
  // Stepping the engine shows that the component's frame update also copes with having no data.
  Frames(2);
}

// "Up" moves one unit in 0.4 s and changes the picture at 0.2 s, so position and picture can be
// checked apart. "Idle" comes first and is the state a new controller starts in.
std::shared_ptr<const AnimatorData> TestFrames() {
  auto r = ParseAnimatorData(R"({"name": "frames_t", "picture": "avatar_t", "size": [2, 2],
    "states": [
      {"name": "Idle", "length": 1, "loop": true, "keys": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 1, "y": 2}]}},
      {"name": "Up", "length": 0.4, "loop": false, "keys": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.4, "x": 0, "y": 1}],
        "sprite": [{"time": 0.2, "name": "avatar_t_up"}]}}
    ]})", "frames_t.json");
  EXPECT_TRUE(r.data) << r.error;
  return r.data;
}

TEST_F(AnimComponents, AnimatorPlaysStatesAsOffsetsFromItsRestAndReportsClips) {
  Object* o = Object::Create("imgEnemy");
  // A rest position away from zero tells offsets from absolute positions: a quarter of "Up" must
  // give 4.25, not 0.25.
  o->transform.localPosition = {3, 4, 0};
  auto* anim = o->AddComponent<Animator>();
  std::string shown;
  // The view is copied into a string because a string_view does not own its text, which is
  // compared only after later frames.
  anim->applyLook = [&shown](std::string_view picture, Color) { shown = picture; };
  anim->SetController(TestFrames());
  EXPECT_EQ(anim->currentStateName(), "Idle");
  ASSERT_EQ(anim->clips().size(), 2u);
  EXPECT_FLOAT_EQ(anim->ClipLength("Up"), 0.4f);
  // A negative length is the answer for a clip that does not exist, so callers can tell it from a
  // real one.
  EXPECT_LT(anim->ClipLength("Left"), 0);

  EXPECT_TRUE(anim->Play("Up"));
  Frames(6);  // 0.1 s
  // 0.1 s of 0.4 s is a quarter of the way, so 0.25 is added to the rest y of 4.
  EXPECT_NEAR(o->transform.localPosition.y, 4.25f, 1e-3f);
  EXPECT_EQ(shown, "avatar_t");
  Frames(12);  // 0.3 s
  EXPECT_EQ(shown, "avatar_t_up");
  EXPECT_TRUE(anim->isPlaying());
  // Brings the total to 0.5 s, past the clip's 0.4 s.
  Frames(12);
  EXPECT_FALSE(anim->isPlaying());  // a clip that does not loop has ended and holds
  EXPECT_NEAR(o->transform.localPosition.y, 5, 1e-4f);

  // An unknown name returns false and leaves the current state in place.
  EXPECT_FALSE(anim->Play("Sideways"));
  EXPECT_EQ(anim->currentStateName(), "Up");
  anim->Play("Idle");
  // No frame runs in between, so Play itself must apply the first pose of the new state.
  EXPECT_NEAR(o->transform.localPosition.y, 4, 1e-4f);  // back at rest, not drifting
}

TEST(AnimatorData, BadStatesAreRefused) {
  // Each text breaks one thing, and mustMention is the part of the message that leads to it.
  // States are numbered from 0.
  struct Case {
    const char* json;
    const char* mustMention;
  } cases[] = {
      {R"({"name": "f", "picture": "p", "states": []})", "\"states\""},
      {R"({"name": "f", "picture": "p", "states": [{"name": "Idle", "length": 0}]})", "state 0 (Idle), field \"length\""},
      {R"({"name": "f", "picture": "p", "states": [{"name": "Idle", "length": 1, "keys": {"wobble": []}}]})", "\"wobble\""},
      {R"({"name": "f", "picture": "p", "states": [{"name": "Idle", "length": 1, "keys": {"rotate": [{"time": 2, "angle": 1}]}}]})", "after the state's length"},
      {R"({"name": "f", "picture": "p", "defaultState": "Run", "states": [{"name": "Idle", "length": 1}]})", "\"defaultState\""},
  };
  for (const Case& c : cases) {
    auto r = ParseAnimatorData(c.json, "f.json");
    EXPECT_EQ(r.data, nullptr);
    EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << "wanted '" << c.mustMention << "' in: " << r.error;
  }
}

// The settings are a copy, so switching playOnEnable off does not reach the caller's. Tests call
// Play themselves and so know when time zero is.
ParticleSystem* MakeParticles(ParticleSettings settings) {
  settings.playOnEnable = false;
  Object* o = Object::Create("fx");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->settings = settings;
  return ps;
}

TEST_F(AnimComponents, BurstEmitsAtOnceAndParticlesDieAtTheirLifetime) {
  ParticleSettings s;
  // Each burst is a time and a count. Equal ends of the lifetime range take chance out of when
  // particles die.
  s.bursts = {{0, 12}, {0.5f, 5}};
  s.lifetime = {0.3f, 0.3f};
  s.duration = 1;
  auto* ps = MakeParticles(s);
  ps->Play();
  // No frame has run yet: the burst at time 0 happens inside Play.
  EXPECT_EQ(ps->particleCount(), 12u);
  Seconds(0.35);
  EXPECT_EQ(ps->particleCount(), 0u);
  // At 0.55 s in all, the second burst's particles are about 0.05 s old and still alive.
  Seconds(0.2);  // the second burst at 0.5 s
  EXPECT_EQ(ps->particleCount(), 5u);
  // The 1 s duration is over and the last particles died at about 0.8 s, so nothing is left to
  // emit or to draw.
  Seconds(1);
  EXPECT_FALSE(ps->isAlive());
}

TEST_F(AnimComponents, ContinuousEmissionFollowsTheRateAndRespectsTheCap) {
  ParticleSettings s;
  s.emissionRate = 30;
  s.lifetime = {10, 10};
  s.duration = 2;
  s.maxParticles = 100;
  auto* ps = MakeParticles(s);
  ps->Play();
  Seconds(1);
  // Particles live 10 s, so none has died and the count is the rate times 1 s; one either way
  // allows for where a frame falls.
  EXPECT_NEAR(double(ps->particleCount()), 30, 1);
  // About 30 are alive already, so only some 70 of the 500 fit under the cap.
  ps->Emit(500);
  EXPECT_EQ(ps->particleCount(), 100u);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(AnimComponents, SameSeedGivesTheSameParticles) {
  ParticleSettings s;
  s.bursts = {{0, 6}};
  s.gravity = {0, -3};
  // Neither system is given a seed of its own, so both run on the same default and must match
  // exactly, position for position.
  auto* a = MakeParticles(s);
  auto* b = MakeParticles(s);
  a->Play();
  b->Play();
  Frames(10);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  for (size_t i = 0; i < a->particleCount(); ++i) EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
}

TEST_F(AnimComponents, TrailRecordsMovementForItsTimeAndClearWipesIt) {
  Object* o = Object::Create("note");
  auto* trail = o->AddComponent<Trail>();
  trail->time = 0.2f;
  for (int i = 0; i < 6; ++i) {
    o->transform.localPosition.y -= 0.5f;
    Frames(1);
  }
  // Six frames are 0.1 s, inside the trail's 0.2 s, so no point has expired yet.
  EXPECT_EQ(trail->positionCount(), 6u);
  // The last index is the newest point: six moves of -0.5 make -3.
  EXPECT_NEAR(trail->GetPosition(trail->positionCount() - 1).y, -3, 1e-5f);
  Seconds(0.5);  // standing still: old points expire
  EXPECT_LE(trail->positionCount(), 1u);
  for (int i = 0; i < 3; ++i) {
    o->transform.localPosition.y -= 0.5f;
    Frames(1);
  }
  o->SetActive(false);
  EXPECT_GT(trail->positionCount(), 1u);  // hiding keeps the points; a pooled object's owner clears them
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0u);
}

}  // namespace
