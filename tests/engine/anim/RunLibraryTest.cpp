#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimationLibrary.h"
#include "engine/object/Engine.h"

namespace fs = std::filesystem;
using engine::anim::AnimationLibrary;

namespace {

const std::string kSkeletons = std::string(LANEBEAT_SOURCE_DIR) + "/assets/skeletons";

// A folder of one skeleton, copied from the game's, whose file a test can take away.
struct OneSkeletonFolder {
  fs::path dir = fs::temp_directory_path() /
                 ("lanebeat-run-library-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  OneSkeletonFolder() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(kSkeletons) / "barnaby.json", dir / "barnaby.json");
  }
  ~OneSkeletonFolder() { fs::remove_all(dir); }
};

// Everyone in a run who asks for the folder gets the same library, so each file is read once a run; the next run
// reads the folder as it is then.
TEST(RunLibrary, OneLibraryPerFolderForTheRunAndAFreshOneForTheNext) {
  OneSkeletonFolder folder;
  const std::string dir = folder.dir.string();
  {
    engine::Engine run;
    auto first = AnimationLibrary::ForRun(dir);
    auto second = AnimationLibrary::ForRun(dir);
    ASSERT_EQ(first.get(), second.get());
    EXPECT_NE(AnimationLibrary::ForRun(kSkeletons).get(), first.get()) << "another folder, another library";
    auto skeleton = first->Skeleton("barnaby");
    ASSERT_TRUE(skeleton) << first->lastError();
    fs::remove(folder.dir / "barnaby.json");
    EXPECT_EQ(second->Skeleton("barnaby").get(), skeleton.get()) << "read once in the run, not again";
  }
  engine::Engine next;
  auto fresh = AnimationLibrary::ForRun(dir);
  EXPECT_EQ(fresh->Skeleton("barnaby"), nullptr) << "the next run reads the folder again and finds the file gone";
}

TEST(RunLibrary, WithNoEngineEachCallerHasItsOwn) {
  auto a = AnimationLibrary::ForRun(kSkeletons);
  auto b = AnimationLibrary::ForRun(kSkeletons);
  EXPECT_NE(a.get(), b.get());
  EXPECT_TRUE(a->Skeleton("barnaby"));
}

}  // namespace
