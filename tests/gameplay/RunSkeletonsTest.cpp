#include <gtest/gtest.h>

#include "content/ContentLoad.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/SkeletonAnimation.h"
#include "screens/PlayScreen.h"
#include "screens/PanelFixture.h"

namespace {

using RunSkeletonsTest = panel_test::PanelTest;

// The play screen's figures read the game's skeleton folder through the run's one library (the one the play
// field's notes and the art use too), not a copy of their own.
TEST_F(RunSkeletonsTest, ThePlayScreensFiguresComeFromTheRunsOneLibrary) {
  Context::Current().modePlay = MODE_PLAY::FREE_PLAY;
  Context::Current().selectedSong = KEZ_Song(1);
  PlayScreen* screen = PlayScreen::Show(true);
  ASSERT_NE(screen, nullptr);
  auto run = engine::anim::AnimationLibrary::ForRun(content::AssetDir() + "/skeletons");
  EXPECT_EQ(screen->characterLibrary.get(), run.get());
  ASSERT_TRUE(screen->skePlayer && screen->skePlayer->skeletonData);
  EXPECT_EQ(run->Skeleton(screen->skePlayer->skeletonData->name).get(), screen->skePlayer->skeletonData.get())
      << "the player's skeleton is the run's, read once";
}

}  // namespace
