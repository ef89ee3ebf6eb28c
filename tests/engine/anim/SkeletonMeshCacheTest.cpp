// Skeleton shapes are cut into triangles once, when read, and only transformed when drawn. The cached meshes must
// draw the pixels that cutting the outlines afresh every frame draws (to the rounding of a colour level), in any
// pose and under any map (turned, mirrored, squashed), on the headless renderer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/EngineTestFixture.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/render/Renderer.h"

using namespace engine;
using namespace engine::anim;

namespace {

class SkeletonMeshCache : public EngineTest {
 protected:
  static constexpr int kSize = 200;
  Renderer renderer;

  void SetUp() override {
    RendererConfig config;
    config.headless = true;
    config.width = kSize;
    config.height = kSize;
    ASSERT_TRUE(renderer.Init(config)) << renderer.error();
  }

  // What `skeleton` draws over a dark ground with `toScreen`, as ARGB pixels.
  SDL_Surface* Draw(const Skeleton& skeleton, const Affine2D& toScreen) {
    renderer.Clear(Color::Hex(0x14102a));
    DrawSkeleton(renderer, skeleton, toScreen, Color::White());
    return renderer.ReadPixels({0, 0, kSize, kSize});
  }
};

struct Case {
  const char* skeleton;
  const char* animation;
  float time;
  Affine2D map;  // skeleton units to screen pixels
};

TEST_F(SkeletonMeshCache, PosedFiguresDrawTheSamePixelsAsFreshTessellation) {
  const Case cases[] = {
      {"player", "idle", 0.4f, {60, 0, 0, -60, 100, 190}},
      {"player", "aaa", 0.15f, {-60, 0, 0, -60, 100, 190}},                                // mirrored
      {"partner", "sad", 0.3f, Affine2D{1, 0, 0, -1, 100, 180} * Affine2D::TRS({0, 0}, 23, {55, 48})},  // turned, squashed
      {"lane_button_left", "action", 0.05f, {70, 0, 0, -70, 100, 100}},                    // concave arrow, lines
      {"gusto", "idle", 0.9f, {35, 0, 0, -35, 100, 150}},                                  // small
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.skeleton) + " " + c.animation);
    SkeletonLoadResult loaded =
        LoadSkeletonFile(std::string(LANEBEAT_SOURCE_DIR) + "/assets/skeletons/" + c.skeleton + ".json");
    ASSERT_TRUE(loaded.data) << loaded.error;
    // The same figure with only its outlines, as data built in code carries: drawing it cuts them afresh.
    auto fresh = std::make_shared<SkeletonData>(*loaded.data);
    size_t shapes = 0;
    for (SlotData& slot : fresh->slots) {
      if (slot.attachment.kind != AttachmentData::Kind::Shape) continue;
      ++shapes;
      ASSERT_FALSE(slot.attachment.polygon.empty()) << slot.name << " was not tessellated when read";
      slot.attachment.polygon = {};
    }
    ASSERT_GT(shapes, 3u);

    Skeleton cached(loaded.data), uncached(fresh);
    AnimationState state(loaded.data);
    ASSERT_NE(state.SetAnimation(0, c.animation, true), nullptr);
    state.Update(c.time);
    state.Apply(cached);
    uncached.pose = cached.pose;
    uncached.UpdateWorldTransform();

    SDL_Surface* a = Draw(cached, c.map);
    SDL_Surface* b = Draw(uncached, c.map);
    ASSERT_TRUE(a && b);
    int differing = 0, largest = 0, figure = 0;
    for (int y = 0; y < kSize; ++y) {
      const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
      const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
      for (int x = 0; x < kSize; ++x) {
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8)
          d = std::max(d, std::abs(int((ra[x] >> shift) & 0xff) - int((rb[x] >> shift) & 0xff)));
        largest = std::max(largest, d);
        differing += d > 0;
        figure += (ra[x] & 0xffffff) != 0x14102a;
      }
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    EXPECT_GT(figure, 500) << "the figure is not in the picture";
    // The points are mapped in another order of float operations (the fan's centre, for one), which may round a
    // colour channel the other way at an edge: one level at most, on a few pixels.
    EXPECT_LE(largest, 1);
    EXPECT_LE(differing, figure / 50) << "largest difference " << largest;
  }
}

}  // namespace
