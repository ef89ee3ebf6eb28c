// `lanebeat gallery OUT_DIR`: every picture of the game's art (one PNG each, plus labelled contact sheets),
// then the pages of every registered gallery section (canvas widgets, character animations), for review.

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Command.h"
#include "engine/object/Engine.h"
#include "engine/anim/AnimationGallery.h"
#include "engine/object/Log.h"
#include "engine/render/Gallery.h"
#include "engine/render/Renderer.h"
#include "scenes/SceneContent.h"
#include "scenes/art/GameArt.h"
#include "content/ContentLoad.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// Renders the game's art off screen and saves it as PNG files. RunGallery sets up one headless
// renderer, fills its atlas, and passes that renderer to SaveSprite, SaveSheets and then each
// gallery section. They all draw on the same screen, so the two functions here clear it before
// drawing and read the pixels back before the next picture. Failures are gathered into one flag
// instead of stopping the run, so a single run still produces whatever else can be drawn.
bool SaveSprite(Renderer& r, const Sprite& s, const fs::path& file) {
  r.Clear(Color::Clear());
  Vec2 size = s.nativeSize();
  Vec2 screen = r.screenSize();
  // Shrinks a picture larger than the screen but never enlarges one: 2160x1920 on a 1080x1920
  // screen gives a fit of 0.5 and a 1080x960 PNG.
  float fit = std::min({1.0f, screen.x / size.x, screen.y / size.y});
  // The negative scale flips y, because sprites are placed with y up and pixels are read with y
  // down. The offset size.y * fit puts the sprite's top edge on pixel row 0.
  Affine2D toScreen{fit, 0, 0, -fit, 0, size.y * fit};
  r.DrawSprite(s, toScreen, {0, 0, size.x, size.y});
  SDL_Surface* shot = r.ReadPixels({0, 0, int(size.x * fit), int(size.y * fit)});
  if (!shot) return false;
  // PNG stores straight alpha, so without this step half-transparent edges would come out too
  // dark.
  Renderer::Unpremultiply(shot);
  bool ok = Renderer::SavePNG(shot, file.string());
  SDL_FreeSurface(shot);
  return ok;
}

// Pages of labelled cells on the night backdrop, the way a reviewer wants to see a set at a glance.
bool SaveSheets(Renderer& r, const std::vector<const Sprite*>& sprites, const fs::path& dir, const std::string& stem,
                int columns, float cellHeight) {
  Vec2 screen = r.screenSize();
  float cellW = screen.x / float(columns), labelH = 34;
  // With a 1920 high screen and 250 high cells plus the 34 label, 6 rows fit, so 4 columns give 24
  // pictures a page. The minimum of 1 keeps perPage above zero when a cell is taller than the
  // screen; otherwise the page loop would not advance.
  int rows = std::max(1, int(screen.y / (cellHeight + labelH)));
  int perPage = columns * rows, page = 0;
  bool ok = true;
  Affine2D toScreen{1, 0, 0, -1, 0, screen.y};
  TextStyle label;
  label.size = 22;
  label.color = Color::Hex(0xd8d2ee);
  for (size_t first = 0; first < sprites.size(); first += size_t(perPage), ++page) {
    r.Clear(art::palette::kNight);
    Mesh& grid = r.Scratch();
    for (int i = 0; i < perPage && first + size_t(i) < sprites.size(); ++i) {
      int cx = i % columns, cy = i / columns;
      Rect cell{cx * cellW + 6, screen.y - (cy + 1) * (cellHeight + labelH) + 6, cellW - 12, cellHeight + labelH - 12};
      shapes::RoundedRect(grid, toScreen, cell, 14, Color::Hex(0x221a45));
    }
    // All cell backgrounds go down before any sprite, so the second loop draws pictures and names
    // on top of them.
    r.DrawMesh(grid);
    for (int i = 0; i < perPage && first + size_t(i) < sprites.size(); ++i) {
      const Sprite& s = *sprites[first + size_t(i)];
      int cx = i % columns, cy = i / columns;
      float top = screen.y - cy * (cellHeight + labelH);
      Rect area{cx * cellW + 16, top - cellHeight - 6, cellW - 32, cellHeight - 16};
      Vec2 size = s.nativeSize();
      float k = std::min({area.width / size.x, area.height / size.y, 1.0f});
      Rect pic{area.x + (area.width - size.x * k) / 2, area.y + (area.height - size.y * k) / 2, size.x * k, size.y * k};
      r.DrawSprite(s, toScreen, pic);
      r.DrawText(s.name, label, toScreen, {cx * cellW, top - cellHeight - labelH, cellW, labelH});
    }
    fs::path file = dir / (stem + "_" + std::to_string(page) + ".png");
    SDL_Surface* shot = r.ReadPixels({0, 0, int(screen.x), int(screen.y)});
    // The old ok stands last so that a page is still saved after an earlier one failed.
    ok = shot && Renderer::SavePNG(shot, file.string()) && ok;
    if (shot) SDL_FreeSurface(shot);
  }
  return ok;
}

int RunGallery(const std::vector<std::string>& args, const scenes::GameContent& content) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: lanebeat gallery OUT_DIR\n");
    return 2;
  }
  fs::path out = args[0];
  std::error_code ec;
  fs::create_directories(out / "art", ec);
  if (ec) {
    std::fprintf(stderr, "lanebeat gallery: cannot create '%s': %s\n", (out / "art").string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  Engine engine;
  Renderer renderer;
  RendererConfig config;
  config.headless = true;
  config.width = 1080;
  config.height = 1920;
  if (!renderer.Init(config)) {
    std::fprintf(stderr, "lanebeat gallery: %s\n", renderer.error().c_str());
    return 1;
  }
  int drawn = art::BuildGameArt(renderer);
  // An atlas with no art drawn counts as a failure, even if every later step succeeds.
  bool ok = drawn > 0;
  std::vector<const Sprite*> all, big, small;
  for (const std::string& name : renderer.atlas().names()) {
    const Sprite* s = renderer.atlas().Find(name);
    if (!s) continue;
    all.push_back(s);
    // Saving comes before && ok, since the other order would skip every picture after the first
    // failure.
    ok = SaveSprite(renderer, *s, out / "art" / (name + ".png")) && ok;
    (s->nativeSize().x > 700 || s->nativeSize().y > 700 ? big : small).push_back(s);
  }
  ok = SaveSheets(renderer, small, out, "art_sheet", 4, 250) && ok;
  ok = SaveSheets(renderer, big, out, "art_backgrounds", 3, 700) && ok;
  // Copied because content is const and the animation section is added for this run only.
  std::vector<GallerySection> sections = content.gallery;
  sections.push_back(anim::AnimationGallerySection(content::AssetDir() + "/skeletons"));
  int pages = 0;
  for (const GallerySection& section : sections) {
    fs::path dir = out / section.name;
    fs::create_directories(dir, ec);
    if (!section.run(renderer, dir)) {
      std::fprintf(stderr, "lanebeat gallery: section '%s' failed (see the log above)\n", section.name.c_str());
      ok = false;
    }
    // Failed sections are counted too, so the printed total is of sections tried; the exit code
    // tells whether all went well.
    ++pages;
  }
  std::printf("gallery: %zu pictures, %d sections in %s\n", all.size(), pages, out.string().c_str());
  return ok ? 0 : 1;
}

}  // namespace

// The lambda holds a reference, not a copy, so the sections are read when the command runs.
Command GalleryCommand(const scenes::GameContent& content) {
  return Command{"gallery", "PNGs of every drawn picture, the widgets and the animations: gallery OUT_DIR",
                 [&content](const std::vector<std::string>& args) { return RunGallery(args, content); }};
}

}  // namespace app
