// Drawing cost of a busy play field on the headless renderer: 300 note sprites, a dozen cached texts and a
// few shapes per frame, plus the start-up cost of drawing the game's art.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/render/Renderer.h"
#include "scenes/art/GameArt.h"

namespace {

using namespace engine;

struct Field : Drawable {
  std::vector<const Sprite*> arrows;
  std::vector<std::string> labels;
  void Draw(Renderer& r) override {
    Affine2D world = r.WorldToScreen();
    for (int i = 0; i < 300; ++i) {
      const Sprite& s = *arrows[size_t(i % 4)];
      Vec2 size = s.worldSize();
      float x = -2.1f + 1.4f * float(i % 4), y = -3.5f + 0.027f * float(i);
      r.DrawSprite(s, world, {x - size.x / 2, y - size.y / 2, size.x, size.y});
    }
    Affine2D canvas = r.CanvasToScreen();
    TextStyle style;
    style.size = 56;
    style.outlineWidth = 4;
    for (size_t i = 0; i < labels.size(); ++i) r.DrawText(labels[i], style, canvas, {0, 1700 - 120.0f * float(i), 1080, 100});
    Mesh& m = r.Scratch();
    shapes::RoundedRect(m, canvas, {40, 1800, 1000, 60}, 30, Color(0.1f, 0.1f, 0.2f, 0.8f));
    shapes::Ring(m, canvas, {540, 200}, 120, 100, Color::White(), 90, 270);
    r.DrawMesh(m);
  }
};

void BM_DrawBusyField(benchmark::State& state) {
  Engine engine;
  Renderer renderer;
  RendererConfig config;
  config.headless = true;
  if (!renderer.Init(config)) {
    state.SkipWithError(renderer.error().c_str());
    return;
  }
  art::BuildGameArt(renderer);
  Field field;
  for (const char* lane : {"arrow_left", "arrow_down", "arrow_up", "arrow_right"})
    field.arrows.push_back(renderer.atlas().Find(lane));
  for (int i = 0; i < 12; ++i) field.labels.push_back("Score " + std::to_string(1000 * i));
  field.Register();
  for (auto _ : state) renderer.DrawNow();
}
BENCHMARK(BM_DrawBusyField)->Unit(benchmark::kMillisecond);

// Registering the art is cheap (pictures are recipes); drawing every one of them is the real cost.
void BM_DrawAllArt(benchmark::State& state) {
  Engine engine;
  Renderer renderer;
  RendererConfig config;
  config.headless = true;
  if (!renderer.Init(config)) {
    state.SkipWithError(renderer.error().c_str());
    return;
  }
  for (auto _ : state) {
    renderer.atlas().Clear();
    benchmark::DoNotOptimize(art::BuildGameArt(renderer));
    renderer.atlas().RealiseAll();
  }
}
BENCHMARK(BM_DrawAllArt)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
