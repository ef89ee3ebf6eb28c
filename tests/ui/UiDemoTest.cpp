#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "core/EventGlobalManager.h"
#include "core/LoadingManager.h"
#include "engine/object/Engine.h"
#include "engine/render/Renderer.h"
#include "scenes/art/GameArt.h"
#include "scenes/ui_demo/UiDemo.h"

namespace {

namespace fs = std::filesystem;

// Share of sampled pixels that differ between two pictures of the same size.
double Difference(const fs::path& a, const fs::path& b) {
  SDL_Surface* sa = IMG_Load(a.string().c_str());
  SDL_Surface* sb = IMG_Load(b.string().c_str());
  double share = -1;
  if (sa && sb && sa->w == sb->w && sa->h == sb->h) {
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_ARGB8888, 0);
    int differ = 0, total = 0;
    for (int y = 0; y < ca->h; y += 8) {
      for (int x = 0; x < ca->w; x += 8) {
        auto pa = static_cast<uint32_t*>(ca->pixels)[y * ca->pitch / 4 + x];
        auto pb = static_cast<uint32_t*>(cb->pixels)[y * cb->pitch / 4 + x];
        differ += pa != pb;
        ++total;
      }
    }
    share = double(differ) / total;
    SDL_FreeSurface(ca);
    SDL_FreeSurface(cb);
  }
  if (sa) SDL_FreeSurface(sa);
  if (sb) SDL_FreeSurface(sb);
  return share;
}

TEST(UiDemo, TheScriptedSceneShowsEveryTransitionMoment) {
  engine::Engine engine;
  engine::Renderer renderer;
  engine::RendererConfig config;
  config.headless = true;
  config.width = 270;
  config.height = 480;
  ASSERT_TRUE(renderer.Init(config)) << renderer.error();
  art::BuildGameArt(renderer);
  const fs::path dir = fs::path(LANEBEAT_BINARY_DIR) / "test_output" / "ui_demo";
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_TRUE(scenes::ui_demo::RenderUiDemo(renderer, dir));
  const auto& shots = scenes::ui_demo::Shots();
  for (const auto& shot : shots) EXPECT_TRUE(fs::exists(dir / shot.file)) << shot.file;
  // Two moments of one slide differ; a shown screen and its next moment while another slides in differ.
  EXPECT_GT(Difference(dir / shots[2].file, dir / shots[3].file), 0.05);
  EXPECT_GT(Difference(dir / shots[11].file, dir / shots[12].file), 0.05);
  // The main screen shown at first and again at the end, both at rest, look the same.
  EXPECT_LT(Difference(dir / shots[1].file, dir / shots[13].file), 0.02);
  // Nothing of the demo stays behind but the global relays, which no longer reach the destroyed manager.
  for (engine::Component* c : engine.FindObjectsOfType<engine::Component>(true)) {
    EXPECT_NE(dynamic_cast<EventGlobalManager*>(c), nullptr) << c->object().name;
  }
  EXPECT_EQ(EventGlobalManager::Instance()->OnStartLoadScene.listenerCount(), 0u);
  EXPECT_FALSE(StartupPanels::Current().guiInit);
  EXPECT_FALSE(StartupPanels::Current().loadingUI);
}

}  // namespace
