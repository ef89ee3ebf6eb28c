/*
 * Renders still sheets of skeletal and frame-based animations and saves each as a PNG.
 * RenderAnimationGallery loads the data by key, and each sheet function clears the shared
 * renderer, lays out a grid, draws it and reads the screen back through Save. Layout is computed
 * with y up and turned into screen coordinates by ScreenUp at drawing time. Failures add up in one
 * flag, so a bad figure doesn't stop the remaining sheets.
 */
#include "engine/anim/AnimationGallery.h"

#include <algorithm>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/object/Log.h"

namespace engine::anim {

namespace fs = std::filesystem;

namespace {

constexpr Color kBackdrop = Color::Hex(0x14102a);
constexpr Color kCell = Color::Hex(0x221a45);
constexpr Color kStage = Color::Hex(0x2e2360);
constexpr Color kLabel = Color::Hex(0xd8d2ee);

// Screen space with y up: (0, 0) is the lower-left pixel.
Affine2D ScreenUp(Vec2 screen) { return {1, 0, 0, -1, 0, screen.y}; }

void Label(Renderer& r, const std::string& text, Rect box, float size = 24, bool bold = false) {
  TextStyle style;
  style.size = size;
  style.bold = bold;
  style.color = kLabel;
  r.DrawText(text, style, ScreenUp(r.screenSize()), box);
}

void CellBackground(Renderer& r, Rect cell, bool stage) {
  Mesh& m = r.Scratch();
  shapes::RoundedRect(m, ScreenUp(r.screenSize()), cell, 14, kCell);
  // The stage strip is inset 8 from the cell's edges and covers its lowest fifth, as y points up
  // here.
  if (stage) shapes::FillRect(m, ScreenUp(r.screenSize()), {cell.x + 8, cell.y + 8, cell.width - 16, cell.height * 0.2f}, kStage);
  r.DrawMesh(m);
}

bool Save(Renderer& r, const fs::path& file) {
  Vec2 s = r.screenSize();
  // Reads the whole screen, so the sheet must be completely drawn before Save is called. The
  // surface belongs to this function and is freed whether or not the write worked.
  SDL_Surface* shot = r.ReadPixels({0, 0, int(s.x), int(s.y)});
  if (!shot) return false;
  bool ok = Renderer::SavePNG(shot, file.string());
  SDL_FreeSurface(shot);
  if (!ok) log::Error("animation gallery: cannot write " + file.string());
  return ok;
}

// Skeleton space → screen so that the data's bounds fit `cell` (standing on its lower part).
Affine2D FitInto(const SkeletonData& data, Rect cell, Vec2 screen, float margin = 0.12f) {
  Rect b = data.bounds;
  // The tighter direction sets one scale for both axes, so the figure isn't stretched. For a 200
  // by 100 cell, bounds of 100 by 200 and a margin of 0.12, the candidates are 1.76 and 0.44, and
  // 0.44 is used.
  float k = std::min(cell.width * (1 - margin) / b.width, cell.height * (1 - margin) / b.height);
  Vec2 centre = cell.Center();
  float bx = b.x + b.width / 2, by = b.y + b.height / 2;
  // Moves the middle of the bounds onto the middle of the cell: bx * k plus the offset leaves
  // centre.x. The skeleton's origin may therefore lie anywhere relative to its bounds.
  Affine2D place{k, 0, 0, k, centre.x - bx * k, centre.y - by * k};
  return ScreenUp(screen) * place;
}

// The pose of `animation` at `seconds` after it starts.
void PoseAt(Skeleton& skeleton, AnimationState& state, const std::string& animation, bool loop, float seconds) {
  // FigureSheet reuses one state for all its cells, so the previous animation is dropped and
  // mixing is set to zero before the new one starts. Otherwise the pose could be blended with the
  // one before it.
  state.ClearTracks();
  state.defaultMix = 0;
  state.SetAnimation(0, animation, loop);
  state.Update(seconds);
  state.Apply(skeleton);
}

bool FigureSheet(Renderer& r, const std::shared_ptr<const SkeletonData>& data, const fs::path& file) {
  Vec2 screen = r.screenSize();
  r.Clear(kBackdrop);
  Skeleton skeleton(data);
  AnimationState state(data);
  const int columns = 4;
  float header = 70;
  // At least one row, so a figure without animations doesn't cause a division by zero below.
  size_t rows = std::max<size_t>(1, data->animations.size());
  // The left 160 pixels hold the animation names. On a 1280 by 720 screen with five animations,
  // cells are (1280 - 160) / 4 = 280 wide and (720 - 70) / 5 = 130 high.
  float cellH = (screen.y - header) / float(rows), cellW = (screen.x - 160) / columns;
  Label(r, data->name, {0, screen.y - header, screen.x, header}, 40, true);
  for (size_t row = 0; row < data->animations.size(); ++row) {
    const Animation& a = data->animations[row];
    // The row's lower edge; row 0 sits right under the header, at 720 - 70 - 130 = 520 in that
    // example.
    float y = screen.y - header - float(row + 1) * cellH;
    Label(r, a.name, {0, y, 160, cellH}, 30, true);
    for (int col = 0; col < columns; ++col) {
      Rect cell{160 + col * cellW + 4, y + 4, cellW - 8, cellH - 8};
      CellBackground(r, cell, false);
      // Moments through the animation: the start, the pose being reached, held, and the end (the blink of
      // "idle" sits just before its end).
      static constexpr float kMoments[columns] = {0.0f, 0.2f, 0.5f, 0.88f};
      // A 2 second animation is shown at 0, 0.4, 1 and 1.76 seconds.
      float t = a.duration * kMoments[col];
      PoseAt(skeleton, state, a.name, true, t);
      DrawSkeleton(r, skeleton, FitInto(*data, cell, screen), Color::White());
      char when[32];
      std::snprintf(when, sizeof when, "%.2fs", t);
      Label(r, when, {cell.x, cell.y, cell.width, 28}, 18);
    }
  }
  return Save(r, file);
}

bool LineUp(Renderer& r, const std::vector<std::shared_ptr<const SkeletonData>>& figures, const fs::path& file,
            const char* pose, float seconds) {
  Vec2 screen = r.screenSize();
  r.Clear(kBackdrop);
  int columns = 5;
  // Rounds up to whole rows: 7 figures give (7 + 4) / 5 = 2. An empty list gives 0, which is
  // raised to 1 to keep cellH finite.
  int rows = std::max(1, int((figures.size() + columns - 1) / columns));
  float cellW = screen.x / columns, cellH = screen.y / rows;
  for (size_t i = 0; i < figures.size(); ++i) {
    const auto& data = figures[i];
    int cx = int(i) % columns, cy = int(i) / columns;
    Rect cell{cx * cellW + 4, screen.y - (cy + 1) * cellH + 4, cellW - 8, cellH - 8};
    CellBackground(r, cell, true);
    Skeleton skeleton(data);
    AnimationState state(data);
    // A figure lacking this animation is still drawn, in the pose its new skeleton starts with.
    if (data->FindAnimation(pose)) PoseAt(skeleton, state, pose, true, seconds);
    // Keeps the lowest 30 pixels free for the name.
    Rect area{cell.x, cell.y + 30, cell.width, cell.height - 30};
    DrawSkeleton(r, skeleton, FitInto(*data, area, screen, 0.08f), Color::White());
    Label(r, data->name, {cell.x, cell.y + 2, cell.width, 30}, 22, true);
  }
  return Save(r, file);
}

bool FramesSheet(Renderer& r, const std::vector<std::shared_ptr<const AnimatorData>>& all, const fs::path& file) {
  Vec2 screen = r.screenSize();
  r.Clear(kBackdrop);
  size_t rows = std::max<size_t>(1, all.size());
  int columns = 5;
  float labelW = 170;
  float cellH = screen.y / float(rows), cellW = (screen.x - labelW) / columns;
  Affine2D up = ScreenUp(screen);
  for (size_t row = 0; row < all.size(); ++row) {
    const AnimatorData& d = *all[row];
    float y = screen.y - float(row + 1) * cellH;
    Label(r, d.name, {0, y, labelW, cellH}, 20, true);
    // Only the first five states get a cell; further ones are left out of the sheet.
    for (int col = 0; col < columns && col < int(d.states.size()); ++col) {
      const AnimatorState& s = d.states[col];
      Rect cell{labelW + col * cellW + 3, y + 3, cellW - 6, cellH - 6};
      CellBackground(r, cell, false);
      // The singing states at their strongest moment, the idle at mid-breath.
      AnimatorSample sample = SampleState(d, s, s.loop ? s.length * 0.5f : 0.06f);
      // Pixels per picture unit: the longer side takes 72% of the smaller free cell side, after 24
      // pixels for the label. A 200 by 124 cell and a 2 by 1 picture give 100 * 0.72 / 2 = 36.
      float k = std::min(cell.width, cell.height - 24) * 0.72f / std::max(d.size.x, d.size.y);
      Vec2 c{cell.x + cell.width / 2, cell.y + 24 + (cell.height - 24) / 2};
      // The sampled offset is in picture units, so it is scaled by k like the picture itself.
      Affine2D place = up * Affine2D::TRS({c.x + sample.offset.x * k, c.y + sample.offset.y * k}, sample.rotation,
                                          {sample.scale.x * k, sample.scale.y * k});
      // Centred on the origin, so that rotation and scale act about the picture's middle.
      Rect pic{-d.size.x / 2, -d.size.y / 2, d.size.x, d.size.y};
      if (const Sprite* sprite = r.atlas().Find(sample.picture)) {
        r.DrawSprite(*sprite, place, pic, sample.tint);
      } else {
        // Without a sprite in the atlas, a tinted rounded box stands in, so the motion can still
        // be seen.
        Mesh& m = r.Scratch();
        shapes::RoundedRect(m, place, pic, 0.3f, Color::Hex(0x5b3cc4) * sample.tint);
        r.DrawMesh(m);
      }
      Label(r, s.name, {cell.x, cell.y, cell.width, 24}, 18);
    }
  }
  return Save(r, file);
}

}  // namespace

bool RenderAnimationGallery(Renderer& r, const fs::path& outDir, const std::string& skeletonDir) {
  AnimationLibrary library(skeletonDir);
  bool ok = true;
  std::vector<std::shared_ptr<const SkeletonData>> characters, pieces;
  for (const std::string& key : library.SkeletonKeys()) {
    auto data = library.Skeleton(key);
    if (!data) {
      ok = false;
      continue;
    }
    // Characters are the figures that sing; the rest are play field pieces.
    (data->FindAnimation("iii") ? characters : pieces).push_back(data);
    // The call comes before `&& ok`, so the sheet is drawn even after an earlier failure; the
    // other way round, short-circuiting would skip it.
    ok = FigureSheet(r, data, outDir / ("skeleton_" + key + ".png")) && ok;
  }
  if (characters.empty()) {
    log::Error("animation gallery: no character skeletons in " + skeletonDir + "; run tools/skelgen/skelgen.py");
    ok = false;
  }
  // With no characters this still writes a sheet, showing just the backdrop.
  ok = LineUp(r, characters, outDir / "characters_idle.png", "idle", 0.6f) && ok;
  for (const char* pose : {"iii", "ooo", "aaa", "eee", "sad"})
    ok = LineUp(r, characters, outDir / (std::string("characters_") + pose + ".png"), pose, 0.3f) && ok;
  std::vector<std::shared_ptr<const AnimatorData>> frames;
  for (const std::string& key : library.FramesKeys()) {
    if (auto d = library.Frames(key)) frames.push_back(d);
    else ok = false;
  }
  // Skipped when no frame data loaded, so no empty sheet is written.
  if (!frames.empty()) ok = FramesSheet(r, frames, outDir / "frame_opponents.png") && ok;
  return ok;
}

GallerySection AnimationGallerySection(std::string skeletonDir) {
  // The folder name is captured by value, because the section runs after this function has
  // returned.
  return {"animations", [skeletonDir](Renderer& r, const fs::path& dir) {
            return RenderAnimationGallery(r, dir, skeletonDir);
          }};
}

}  // namespace engine::anim
