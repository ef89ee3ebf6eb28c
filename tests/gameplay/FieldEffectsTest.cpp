// The small components of the play field: beat reactions, the hint text, the camera fit, the trail cleaner,
// the rating picture, the lane indicators and the development aid.

#include <gtest/gtest.h>

#include "engine/EngineTestFixture.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Trail.h"
#include "engine/canvas/Text.h"
#include "engine/input/Input.h"
#include "engine/object/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/AudioSpectrum.h"
#include "gameplay/AudioSyncColor.h"
#include "gameplay/AudioSyncScale.h"
#include "gameplay/CameraSize.h"
#include "gameplay/FixTrailEffect.h"
#include "gameplay/GameplayFixture.h"
#include "gameplay/ObjectPerfect.h"
#include "gameplay/Test.h"
#include "gameplay/TextTut.h"
#include "scenes/art/GameArt.h"

using namespace gameplay_test;

// ---- beat detection ----

namespace {

// Calls the base first, so the syncer's own beat handling still happens, and then counts.
class CountingSyncer : public AudioSyncer {
 public:
  int beats = 0;
  void OnBeat() override {
    AudioSyncer::OnBeat();
    ++beats;
  }
};

// The loudness is one value shared by all syncers. It is set to 0 before and after each test, so a
// level left by one cannot look like a crossing in the next.
class BeatTest : public EngineTest {
 protected:
  BeatTest() { AudioSpectrum::spectrumValue() = 0; }
  ~BeatTest() override { AudioSpectrum::spectrumValue() = 0; }
  // One frame with the loudness at `value`.
  void Loudness(float value) {
    // Set before the frame runs, so the syncers see the new level in that same frame.
    AudioSpectrum::spectrumValue() = value;
    Frames(1);
  }
};

}  // namespace

TEST_F(BeatTest, ACrossingOfTheThresholdEitherWayIsABeatButNotTwoWithinTheTimeStep) {
  auto* syncer = engine::Object::Create("Syncer")->AddComponent<CountingSyncer>();
  syncer->bias = 10;
  syncer->timeStep = 0.2f;
  Seconds(0.5);  // past the first time step
  Loudness(20);  // up through the threshold
  EXPECT_EQ(syncer->beats, 1);
  // Two crossings follow within two frames, about 0.033 s after the beat, and the time step is 0.2
  // s, so neither counts.
  Loudness(5);  // down again one frame later: inside the time step
  Loudness(20);
  EXPECT_EQ(syncer->beats, 1);
  // The level stays at 20 while the time step runs out, so the drop to 5 that follows is a new
  // crossing and the second beat.
  Seconds(0.25);
  Loudness(5);  // down through it, the time step over
  EXPECT_EQ(syncer->beats, 2);
  Loudness(5);
  Seconds(0.5);
  EXPECT_EQ(syncer->beats, 2) << "staying on one side is no beat";
}

TEST_F(BeatTest, ScalePulseReachesTheBeatScaleInTimeToBeatThenEasesBackToRest) {
  auto* pulse = engine::Object::Create("Glow")->AddComponent<AudioSyncScale>();
  pulse->bias = 10;
  pulse->timeStep = 0.1f;
  pulse->timeToBeat = 0.1f;
  pulse->restSmoothTime = 5;
  pulse->beatScale = {2, 2, 1};
  pulse->restScale = {1, 1, 1};
  Seconds(0.2);
  // The frame that finds the beat leaves the scale alone; the pulse moves from the frame after.
  // This is why the frames counted below start from here.
  Loudness(20);
  const float midway = pulse->transform().localScale.x;
  EXPECT_NEAR(midway, 1.0f, 1e-5) << "the pulse starts from the current scale";
  Frames(3);
  // Three frames are 0.05 s of the 0.1 s pulse: 1 + (2 - 1) * 0.5 = 1.5.
  EXPECT_NEAR(pulse->transform().localScale.x, 1.5f, 1e-4) << "linear: half way after half the time";
  // Seven frames in all, one more than the six the pulse takes, so it has stopped exactly on the
  // beat scale and the way back has not begun.
  Frames(4);
  EXPECT_EQ(pulse->transform().localScale, (engine::Vec3{2, 2, 1}));
  Seconds(1);
  EXPECT_LT(pulse->transform().localScale.x, 1.05f);
  // The return comes down towards the rest scale and must not dip below it.
  EXPECT_GE(pulse->transform().localScale.x, 1.0f);
}

TEST_F(BeatTest, ColourChangePicksWhiteWithoutColoursAndOneOfThemWithSome) {
  for (bool withColours : {false, true}) {
    SCOPED_TRACE(withColours ? "with beat colours" : "without");
    engine::Object* o = engine::Object::Create("Line");
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->color = engine::Color::Black();
    auto* change = o->AddComponent<AudioSyncColor>();
    change->bias = 10;
    change->timeStep = 0.1f;
    change->timeToBeat = 0.05f;
    change->restColor = engine::Color::Black();
    change->restSmoothTime = 5;
    const std::vector<engine::Color> colours = {engine::Color(1, 0, 0), engine::Color(0, 1, 0)};
    if (withColours) change->beatColors = colours;
    Seconds(0.2);
    // The second pass starts with the 20 left by the first. One frame at 0 puts the level under
    // the bias again, so that the next line is a real crossing.
    AudioSpectrum::spectrumValue() = 0;
    Frames(1);
    Loudness(20);
    // The change reaches its colour after timeToBeat and only then starts back to rest.
    bool reached = false;
    // The colour is looked at on each frame, because it sits on its target just briefly: 0.05 s is
    // three frames, and afterwards it fades towards rest. With two beat colours either one is
    // accepted, as the choice is not fixed.
    for (int f = 0; f < 6 && !reached; ++f) {
      const engine::Color c = sprite->color;
      reached = withColours ? (c == colours[0] || c == colours[1]) : c == engine::Color::White();
      Frames(1);
    }
    EXPECT_TRUE(reached);
    Seconds(2);
    // The rest colour is black, so the three channels together come to about 0; alpha is left out.
    EXPECT_NEAR(sprite->color.r + sprite->color.g + sprite->color.b, 0, 0.05f) << "back to rest";
    // Removed before the next pass, so a single line reacts to the shared loudness at a time.
    engine::Destroy(o);
    Frames(1);
  }
}

// ---- the hint text ----

namespace {

// A hint object with its text on a child, as the component takes the text through its txt field
// and does not have to share an object with it.
class HintTest : public EngineTest {
 protected:
  engine::Text* text = nullptr;
  TextTut* tut = nullptr;
  HintTest() {
    engine::Object* o = engine::Object::Create("objTut");
    text = o->AddChild("txt")->AddComponent<engine::Text>();
    tut = o->AddComponent<TextTut>();
    tut->txt = text;
  }
  float Alpha() const { return text->color.a; }
};

}  // namespace

TEST_F(HintTest, FadesOutInAFifthOfASecond) {
  // This is the hint's own switch, not the object's: false starts a fade, so one frame later the
  // text is still more than half visible.
  tut->SetActive(false);
  Frames(1);
  EXPECT_GT(Alpha(), 0.5f);
  // With the frame before, 0.237 s have passed, just over the 0.2 s of the fade.
  Seconds(0.22);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(HintTest, ComesBackOneSecondAfterTheLanesAreReleased) {
  tut->SetActive(false);
  Seconds(0.3);
  tut->SetActive(true);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  Seconds(0.95);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  // 1.25 s after the call the fade in has been under way for a quarter of a second and is partly
  // done; at 1.65 s it has to be complete.
  Seconds(0.3);
  EXPECT_GT(Alpha(), 0.2f);
  EXPECT_LT(Alpha(), 1.0f);
  Seconds(0.4);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(text->color, engine::Color::White());
}

TEST_F(HintTest, PressingWhileItFadesInStopsThatAndFadesItOut) {
  tut->SetActive(false);
  Seconds(0.3);
  tut->SetActive(true);
  // 0.2 s into the fade in, so the call below meets a fade that is already moving the alpha.
  Seconds(1.2);
  ASSERT_GT(Alpha(), 0.0f);
  tut->SetActive(false);
  Seconds(0.25);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  // Longer than the one-second wait before a fade in, so a delayed one that had survived the press
  // would show by now.
  Seconds(1);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "the fade in does not come back";
}

// ---- camera fit ----

TEST(CameraSize, NarrowScreensKeepTheFieldWidthAndMoveTheCameraUp) {
  // For narrow screens the size grows until the width is that of 9:16: at aspect 0.5, 5 * 0.5625 /
  // 0.5 = 5.625. The camera rises by nine tenths of that growth: 0.9 * 0.625 = 0.5625.
  struct Case {
    float aspect;
    float size;
    float y;
  };
  const Case cases[] = {
      {0.5625f, 5.0f, 0.0f},     // 9:16 keeps the scene's size
      {0.75f, 5.0f, 0.0f},       // wider screens too
      {0.4615f, 6.094f, 0.984f}, // 9:19.5
      {0.5f, 5.625f, 0.5625f},   // 9:18
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("aspect " + std::to_string(c.aspect));
    const CameraSize::Fit fit = CameraSize::FitFor(c.aspect, 5.0f);
    EXPECT_NEAR(fit.orthographicSize, c.size, 1e-3);
    EXPECT_NEAR(fit.position.y, c.y, 1e-3);
    EXPECT_FLOAT_EQ(fit.position.x, 0.0f);
    EXPECT_FLOAT_EQ(fit.position.z, -10.0f);
    // Twice the size times the aspect is the visible width, 2 * 5 * 0.5625 = 5.625. Screens wider
    // than 9:16 show more at the sides, so their aspect is capped to measure the field's own part.
    EXPECT_NEAR(2 * fit.orthographicSize * std::min(c.aspect, 0.5625f), 5.625f, 1e-3) << "visible width";
  }
}

TEST_F(BeatTest, CameraFitAppliesToTheRenderersCameraWhenItsObjectBecomesActive) {
  engine::Renderer renderer;
  engine::RendererConfig rc;
  rc.headless = true;
  rc.width = 360;
  rc.height = 780;  // 9:19.5
  ASSERT_TRUE(renderer.Init(rc)) << renderer.error();
  renderer.DrawNow();
  engine::Object* o = engine::Object::Create("CameraSize");
  o->AddComponent<CameraSize>();
  Frames(1);
  EXPECT_NEAR(renderer.camera().orthographicSize, 6.094f, 1e-3);
  EXPECT_NEAR(renderer.camera().position.y, 0.984f, 1e-3);
  // The object takes the fitted position as well, so the camera and the object that stands for it
  // agree.
  EXPECT_NEAR(o->transform.localPosition.y, 0.984f, 1e-3);
  EXPECT_FLOAT_EQ(o->transform.localPosition.z, -10.0f);
}

// ---- trails of pooled objects ----

TEST_F(BeatTest, HidingAPooledObjectWipesItsTrailsShowingItDoesNot) {
  engine::Object* o = engine::Object::Create("Note");
  auto* trail = o->AddComponent<engine::anim::Trail>();
  // Steps of 0.5 are far above this distance, so the trail gains points as it moves, and ten
  // seconds of life keep them from running out. An empty trail below is then the work of the
  // hiding alone.
  trail->minVertexDistance = 0.01f;
  trail->time = 10;
  o->AddComponent<FixTrailEffect>()->trails = {trail};
  for (int i = 0; i < 5; ++i) {
    o->transform.localPosition.y -= 0.5f;
    Frames(1);
  }
  ASSERT_GT(trail->positionCount(), 2u);
  o->SetActive(false);
  // Read with no frame in between: the points must be gone when SetActive returns, or a reused
  // object would draw a line from its old place to its new one.
  EXPECT_EQ(trail->positionCount(), 0u);
  o->SetActive(true);
  EXPECT_EQ(trail->positionCount(), 0u);
}

// ---- the rating picture ----

namespace {

// The prefab puts a sprite and an ObjectPerfect on one root and wires the two together. The art is
// built on a small headless renderer, and just when that renderer started.
class RatingTest : public EngineTest {
 protected:
  engine::Renderer renderer;
  engine::Prefab prefab{"objStateTemplate", [](engine::Object& root) {
                          auto* sprite = root.AddComponent<engine::SpriteRenderer>();
                          root.AddComponent<ObjectPerfect>()->image = sprite;
                        }};
  RatingTest() {
    engine::RendererConfig rc;
    rc.headless = true;
    rc.width = 90;
    rc.height = 160;
    if (renderer.Init(rc)) art::BuildGameArt(renderer);
  }
};

}  // namespace

TEST_F(RatingTest, PopsInStaysFadesAndGoesBackToItsPool) {
  const char* names[3] = {"rating_miss", "rating_good", "rating_perfect"};
  for (int state = 0; state < 3; ++state) {
    SCOPED_TRACE("state " + std::to_string(state));
    auto* rating = SimplePool::Spawn<ObjectPerfect>(prefab, {0, 3, 0}, {}, false);
    // Setup starts the picture small and transparent and lets it grow in. Counted from here, it is
    // full at 0.25 s, still full at 0.85 s, fading at 1.15 s and back in the pool by 1.65 s.
    rating->Setup(state);
    EXPECT_TRUE(rating->object().activeSelf());
    EXPECT_EQ(rating->image->spriteName(), names[state]);
    EXPECT_FLOAT_EQ(rating->transform().localScale.x, 0.75f);
    EXPECT_FLOAT_EQ(rating->image->color.a, 0.0f);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(rating->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(rating->image->color.a, 1.0f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(rating->image->color.a, 1.0f) << "held for 0.7 s";
    Seconds(0.3);
    EXPECT_LT(rating->image->color.a, 1.0f);
    EXPECT_TRUE(rating->object().activeSelf());
    Seconds(0.5);
    EXPECT_FALSE(rating->object().activeSelf());
    // The count stays 1 in all three passes, so the later spawns take the pooled picture; a new
    // one each time would raise it to 2 and 3.
    EXPECT_EQ(SimplePool::GetStackCount(&prefab), 1);
  }
}

TEST_F(RatingTest, ANewJudgementRestartsThePictureAndCancelsTheOldFade) {
  auto* rating = SimplePool::Spawn<ObjectPerfect>(prefab, {0, 3, 0}, {}, false);
  rating->Setup(2);
  // At 1.2 s the first picture is already fading, so Setup lands in the middle of that fade. The
  // old one would have hidden the object by 1.65 s, and the check at 1.8 s comes after that.
  Seconds(1.2);
  rating->Setup(0);
  EXPECT_EQ(rating->image->spriteName(), "rating_miss");
  Seconds(0.6);
  EXPECT_TRUE(rating->object().activeSelf()) << "the first picture's fade must not hide the second";
  EXPECT_FLOAT_EQ(rating->image->color.a, 1.0f);
  Seconds(1.2);
  EXPECT_FALSE(rating->object().activeSelf());
}

// ---- lane indicators ----

namespace {

class IndicatorTest : public GameplayTest {
 protected:
  engine::anim::AnimationLibrary library{LANEBEAT_SOURCE_DIR "/assets/skeletons"};
  engine::anim::SkeletonAnimation* indicator = nullptr;
  IndicatorTest() : GameplayTest(Week()) {
    engine::Engine::ConstructScope scope;
    indicator = engine::Object::Create("lsEffectObjectMoveDown0")->AddComponent<engine::anim::SkeletonAnimation>();
    indicator->skeletonData = library.Skeleton("lane_indicator_left");
    controller->lsEffectObjectMoveDown[0] = indicator;
  }
  static content::Catalogue Week() {
    content::Catalogue c = DefaultCatalogue();
    // Two notes for lane 0 at 0.5 s and 1.5 s, and one for lane 1 at 1.6 s. The later lane keeps a
    // note in play after lane 0 has run out, so the indicator has to go by its own lane.
    c.Songs[0] = MakeSong(0, Chart(120, 1, {Section(true, {Note(0.5f, 0), Note(1.5f, 0), Note(1.6f, 1)})}));
    return c;
  }
};

}  // namespace

TEST_F(IndicatorTest, ShowsWhileItsLaneHasIncomingNotesAndIsNotRestartedByTheNext) {
  ASSERT_TRUE(indicator->valid());
  StartPlay();
  EXPECT_EQ(indicator->CurrentName(), "deactive");
  ASSERT_TRUE(RunUntil([] { return Context::Current().isPlaying; }, 5));
  ASSERT_TRUE(RunUntil([&] { return !controller->lsObjectMove.empty(); }, 2));
  EXPECT_EQ(indicator->CurrentName(), "in");
  Seconds(0.5);
  ASSERT_EQ(indicator->CurrentName(), "idle");
  // Holds on to the track entry itself: restarting the animation would put a new entry in its
  // place, even under the same name, so comparing names alone would miss it.
  const engine::anim::TrackEntry* idle = indicator->state()->GetCurrent(0);
  const float played = idle->trackTime;
  // The first note is still falling when the second is released, so two notes to hit at once means
  // the lane just got another.
  ASSERT_TRUE(RunUntil([&] { return controller->lsObjectMove.size() == 2; }, 2));
  EXPECT_EQ(indicator->state()->GetCurrent(0), idle);
  EXPECT_GT(idle->trackTime, played) << "the looping idle runs on";
  // Hitting the lane's first note leaves one: still showing; the last one: out.
  ASSERT_TRUE(RunUntil([&] { return controller->lsObjectMove[0]->PositionY() < -3.4f; }, 4));
  controller->OnTouchDown(0);
  controller->OnTouchUp(0);
  EXPECT_EQ(indicator->CurrentName(), "idle");
  ASSERT_TRUE(RunUntil([&] { return field->Count("miss") == 1; }, 4));
  EXPECT_EQ(indicator->CurrentName(), "out") << "the lane's last note was missed";
}

// ---- the development aid ----

TEST(TestAid, NumberKeysPlayTheFourSingingStates) {
  engine::Engine engine;
  engine.SetActiveScene(&engine.CreateScene("Test", 0));
  // Declared after the engine and so destroyed before it. The engine is handed its address, which
  // is why it is taken out again at the end of the test.
  engine::Input input(false);
  engine.AddSystem(&input);
  auto data = std::make_shared<engine::anim::AnimatorData>();
  data->defaultState = "Idle";
  for (const char* name : {"Idle", "Left", "Down", "Up", "Right"}) data->states.push_back({name, 0.4f, false, {}, {}});
  engine::Object* o = engine::Object::Create("Opponent");
  auto* animator = o->AddComponent<engine::anim::Animator>();
  animator->SetController(data);
  o->AddComponent<::Test>()->anim = animator;  // the game's Test, not gtest's
  const std::pair<SDL_Keycode, const char*> keys[] = {{SDLK_1, "Left"}, {SDLK_2, "Down"}, {SDLK_3, "Up"}, {SDLK_4, "Right"}};
  for (const auto& [key, state] : keys) {
    input.InjectKey(key, true);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(animator->currentStateName(), state);
    // The key is let go and a frame run before the next one, so each key arrives alone as a fresh
    // press.
    input.InjectKey(key, false);
    engine.RunFrame(1.0f / 60);
  }
  engine.RemoveSystem(&input);
}
