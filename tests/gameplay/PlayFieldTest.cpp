// The play field as the gameplay scene builds it, with the shipped songs and the game's art, drawn headless.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Trail.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/EventSystem.h"
#include "engine/render/Renderer.h"
#include "gameplay/Autoplay.h"
#include "gameplay/GameplayFixture.h"
#include "gameplay/TextTut.h"
#include "scenes/art/GameArt.h"
#include "scenes/gameplay/PlayField.h"

using namespace gameplay_test;

namespace {

// Unlike GameplayTest, this fixture calls the scene's own builder and sets no catalogue by hand,
// so it checks the real wiring and depends on the content having been built.
class PlayFieldTest : public EngineTest {
 protected:
  engine::Renderer renderer;
  bool rendererOk = false;
  RecordingField* field = nullptr;
  GameplayController* controller = nullptr;
  ConfigManager* config = nullptr;

  // The art is built before the play field, and the config and the recorder also exist before the
  // controller does. A renderer that fails to start is only noted here, because gtest's ASSERT
  // macros cannot be used in a constructor; SetUp reports it.
  PlayFieldTest() {
    Context::Reset();
    engine::RendererConfig rc;
    rc.headless = true;
    rc.width = 540;
    rc.height = 960;
    rendererOk = renderer.Init(rc);
    if (rendererOk) art::BuildGameArt(renderer);
    config = engine::Object::Create("ConfigManager")->AddComponent<ConfigManager>();
    field = engine::Object::Create("PlayScreen")->AddComponent<RecordingField>();
    {
      engine::Engine::ConstructScope scope;
      scenes::BuildPlayField(*scene);
    }
    controller = engine::FindObjectOfType<GameplayController>(true);
  }
  ~PlayFieldTest() override { Context::Reset(); }
  // A fatal failure here makes gtest skip the test body, so the tests may use the controller and
  // the songs without checking them again.
  void SetUp() override {
    ASSERT_TRUE(rendererOk) << renderer.error();
    ASSERT_FALSE(config->Songs.empty()) << "the built catalogue is missing; build the lanebeat_content target";
    ASSERT_NE(controller, nullptr);
  }

  // Looks a path up from the scene's roots. "GameplayController/groupTap" matches the root by its
  // name plus a slash, and "groupTap" is then searched below it. The slash keeps a root that
  // merely shares the first letters from matching. If the rest is not found, the later roots are
  // still tried, and null comes back at the end.
  engine::Object* Find(const std::string& path) {
    for (size_t i = 0; i < scene->rootCount(); ++i) {
      engine::Object* root = scene->GetRoot(i);
      if (root->name == path) return root;
      if (path.rfind(root->name + "/", 0) == 0) {
        if (engine::Object* o = root->Find(path.substr(root->name.size() + 1))) return o;
      }
    }
    return nullptr;
  }

  bool RunUntil(const std::function<bool()>& done, double limitSeconds) {
    for (int i = 0; i < int(limitSeconds / kDt) + 1; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  static std::string ScreenshotDir() {
    std::filesystem::path dir = std::filesystem::path(LANEBEAT_BINARY_DIR) / "screens" / "gameplay";
    // Does nothing when the folder is already there, so repeated runs write over the same
    // pictures.
    std::filesystem::create_directories(dir);
    return dir.string();
  }
};

}  // namespace

TEST_F(PlayFieldTest, FieldObjectsAreNamedAsTheirFieldsAndWiredToTheController) {
  // Compares addresses: the controller must use the one shared prefab, not an equal copy.
  EXPECT_EQ(controller->noteTemplate, &scenes::NotePrefab());
  EXPECT_EQ(controller->groupTap.get(), Find("GameplayController/groupTap"));
  EXPECT_FALSE(controller->groupTap->activeSelf()) << "the lanes show only while a game is playing";
  for (int lane = 0; lane < 4; ++lane) {
    SCOPED_TRACE("lane " + std::to_string(lane));
    const std::string n = std::to_string(lane);
    engine::Object* button = Find("GameplayController/groupTap/lsButton" + n);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(&controller->lsButton[size_t(lane)]->object(), button);
    EXPECT_FLOAT_EQ(button->transform.position().x, scenes::kLaneX[lane]);
    ASSERT_NE(controller->lsEffectObjectMoveDown[size_t(lane)].get(), nullptr);
    EXPECT_EQ(controller->lsEffectObjectMoveDown[size_t(lane)]->object().name, "lsEffectObjectMoveDown" + n);
    ASSERT_NE(controller->objEffectScore[size_t(lane)].get(), nullptr);
    // Here the effects sit under groupTap, whereas the bare fixture puts them directly on the
    // controller's root.
    EXPECT_EQ(&controller->objEffectScore[size_t(lane)]->object(), Find("GameplayController/groupTap/objEffectScore" + n));
    EXPECT_EQ(controller->objEffectScore[size_t(lane)]->object().name, "objEffectScore" + n);
    EXPECT_NE(Find("GameplayController/groupTap/LaneCanvas/OnTouchDown" + n), nullptr);
    // Notes start at the same x as the lane's button, so the two stay lined up only while both
    // follow kLaneX.
    EXPECT_FLOAT_EQ(controller->posStart[size_t(lane)].x, scenes::kLaneX[lane]);
  }
  ASSERT_NE(controller->objTut.get(), nullptr);
  EXPECT_EQ(controller->objTut->object().name, "objTut");
}

// Goes through the buttons on the canvas instead of calling OnTouchDown on the controller, so a
// button wired to the wrong lane is caught. The game must be playing first, since groupTap, their
// parent, is inactive until then.
TEST_F(PlayFieldTest, LaneButtonsPressAndReleaseTheirLane) {
  Context::Current().selectedSong = KEZ_Song(1);
  EventGlobalManager::Instance()->OnStartPlay.Dispatch();
  ASSERT_TRUE(RunUntil([] { return Context::Current().isPlaying; }, 5));
  for (int lane = 0; lane < 4; ++lane) {
    SCOPED_TRACE("lane " + std::to_string(lane));
    auto* button = Find("GameplayController/groupTap/LaneCanvas/OnTouchDown" + std::to_string(lane))
                       ->GetComponent<engine::Button>();
    button->Press(7);
    // The list must hold just this lane, which also proves that the previous lane was let go.
    EXPECT_EQ(Context::Current().selectedButton, std::vector<int32_t>{lane});
    EXPECT_EQ(controller->lsButton[size_t(lane)]->CurrentName(), "action");
    button->Release(7);
    EXPECT_TRUE(Context::Current().selectedButton.empty());
  }
}

TEST_F(PlayFieldTest, AutoplayPlaysAWholeShippedChartPerfectlyAndWinsFiveSecondsAfterIt) {
  Context::Current().modePlay = MODE_PLAY::FREE_PLAY;
  Context::Current().selectedSong = KEZ_Song(1);
  Context::Current().selectedDiff = Difficult::HARD;
  // Index 2 has to stand for the same difficulty as selectedDiff above, or the expected note count
  // would come from a different chart than the one played.
  const content::Song& chart = config->GetSong(KEZ_Song(1))->Datas[2].SongData.song;
  const int playerNotes = content::PlayerNoteCount(chart);
  // Keeps the test from passing on a nearly empty chart, where a perfect result would mean little.
  ASSERT_GT(playerNotes, 50);
  auto* autoplay = engine::FindObjectOfType<Autoplay>(true);
  ASSERT_NE(autoplay, nullptr);
  autoplay->SetEnabled(true);

  EventGlobalManager::Instance()->OnStartPlay.Dispatch();
  ASSERT_TRUE(RunUntil([] { return Context::Current().isPlaying; }, 5));
  bool shot = false, holdShot = false;
  // -1 means that the chart is not over yet.
  double overAt = -1;
  // The condition runs before every frame and doubles as an observer: it takes two pictures on the
  // way and notes when the chart ends. Only its return value, the first recorded win, stops the
  // run.
  const bool won = RunUntil(
      [&] {
        // Waits until a third of the notes have been hit and at least three are on their way, so
        // the picture shows a busy field. `shot` stays false if saving fails, and the next frame
        // that qualifies tries again.
        if (!shot && field->Count("move") > playerNotes / 3 && controller->lsObjectMove.size() >= 3) {
          shot = renderer.SaveScreenshot(ScreenshotDir() + "/autoplay_song1_hard.png");
          EXPECT_TRUE(shot);
        }
        if (!holdShot && shot) {
          for (const auto& h : controller->lsObjectMoveAll) {
            // A note that is no longer active but still earns bonus is a hold being played. Below
            // -3.9 it is well past the line at -3.5.
            if (h && h->object().activeSelf() && h->isBonusScore && !h->active && h->PositionY() < -3.9f) {
              holdShot = renderer.SaveScreenshot(ScreenshotDir() + "/autoplay_song1_hard_hold.png");
              EXPECT_TRUE(holdShot);
              break;
            }
          }
        }
        // Records only the first frame on which the controller has stopped and its index has
        // passed the last section. The five seconds to the win are measured from there, give or
        // take one frame.
        if (overAt < 0 && !controller->enable && controller->index >= int(chart.notes.size()))
          overAt = engine::Time::Current().time;
        return field->Count("win") > 0;
      },
      600);
  ASSERT_TRUE(won) << "no win after ten minutes of game time";
  EXPECT_EQ(field->Count("miss"), 0);
  const std::vector<int> scores = field->Values("score");
  // Hold ticks also arrive as "score" calls, so the perfect scores are counted by value and not by
  // the length of the list.
  EXPECT_EQ(std::count(scores.begin(), scores.end(), ObjectMove::kScorePerfect), playerNotes);
  EXPECT_EQ(std::count(scores.begin(), scores.end(), ObjectMove::kScoreGood), 0);
  ASSERT_GT(overAt, 0);
  EXPECT_NEAR(field->Last("win")->at - overAt, 5.0, kDt + 1e-6);
  EXPECT_TRUE(Context::Current().selectedButton.empty()) << "autoplay lets go of every lane";
}

TEST_F(PlayFieldTest, OnlyPlayerNotesShowAnArrowAStreakAndAHoldTail) {
  for (bool isHit : {true, false}) {
    SCOPED_TRACE(isHit ? "player note" : "opponent note");
    auto* note = SimplePool::Spawn<ObjectMove>(scenes::NotePrefab(), {0.7f, 4.5f, 0}, {}, true);
    // Both kinds get the same lane and a hold of 1.5, so the differences below come from isHit
    // alone. The player's tail is stretched to 1.5 in y, while the opponent's is scaled to nothing
    // even though it has a length.
    note->SetActive(controller, 2, 1.5f, 1, isHit);
    auto* streak = note->img->object().GetComponent<engine::anim::Trail>();
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->emitting, isHit);
    EXPECT_EQ(note->img->spriteName(), isHit ? "arrow_up" : "");
    EXPECT_EQ(note->transTrail->transform.localScale, isHit ? engine::Vec3(1, 1.5f, 0) : engine::Vec3(0, 0, 0));
    // Returns the note to the pool, so the opponent round may receive the same object. SetActive
    // must then clear the arrow, the streak and the tail left by the player round.
    SimplePool::Despawn(&note->object());
  }
}
