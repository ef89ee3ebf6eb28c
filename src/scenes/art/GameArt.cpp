/*
 * Registers the game's pictures in the renderer's atlas as recipes that paint on first use.
 * BuildGameArt reads the character looks, names each picture with its size and draw function, then
 * lets PNG files of the same names take over. A recipe hashes what its picture depends on, asks
 * the disk cache, and only on a miss runs Begin, the draw function and Finish. The recipes share
 * one ArtContext, whose painter refers to the target renderer, so that renderer must outlive them.
 * The draw functions layer shapes from back to front, which makes the order of their calls part of
 * the picture.
 */
#include "scenes/art/GameArt.h"

#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/object/Log.h"
#include "engine/platform/DiskCache.h"
#include "scenes/art/ArtPainter.h"
#include "content/ContentIds.h"
#include "content/ContentLoad.h"
#include "screens/PopupLuckyWheel.h"

namespace art {

using namespace engine;
using namespace palette;

namespace {

// Degrees by lane index, counter-clockwise from the right: left, down, up, right. The order has to
// match the lane table that gives the colours and names.
constexpr float kLaneDirections[4] = {180, 270, 90, 0};
// Notes and lane pictures are drawn at this many pixels per world unit (an arrow is ~1.2 units wide).
constexpr float kWorldPixelsPerUnit = 133;

Color Mix(Color a, Color b, float t) { return Lerp(a, b, t); }
// The white or black mixed in carries the colour's own alpha, so lightening and darkening leave
// transparency unchanged.
Color Lighter(Color c, float t) { return Mix(c, Color::White().WithAlpha(c.a), t); }
Color Darker(Color c, float t) { return Mix(c, Color(0, 0, 0, c.a), t); }

Color HueColor(float hueDegrees, float saturation, float value) {
  float h = std::fmod(hueDegrees, 360.0f);
  // fmod keeps the sign, so a hue of -60 has to be lifted to 300 before the sectors are tested.
  if (h < 0) h += 360;
  float c = value * saturation, x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1)), m = value - c;
  float r = 0, g = 0, b = 0;
  if (h < 60) r = c, g = x;
  else if (h < 120) r = x, g = c;
  else if (h < 180) g = c, b = x;
  else if (h < 240) g = x, b = c;
  else if (h < 300) r = x, b = c;
  else r = c, b = x;
  return {r + m, g + m, b + m, 1};
}

// Takes exactly seven characters starting with '#'. Text of another form gives the fallback, and
// so does text on which stoul throws because it finds no digits.
Color ParseHex(const std::string& text, Color fallback) {
  if (text.size() != 7 || text[0] != '#') return fallback;
  try {
    return Color::Hex(static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16)));
  } catch (...) {
    return fallback;
  }
}

TextStyle Bold(float size, Color color, float outline = 0, Color outlineColor = kInk) {
  TextStyle s;
  s.size = size;
  s.color = color;
  s.bold = true;
  s.outlineWidth = outline;
  s.outlineColor = outlineColor;
  return s;
}

// The arrow outline every lane picture shares: a chunky, rounded block arrow.
void ArrowOutline(std::vector<Vec2>& o, Vec2 c, float dir, float size) {
  // The other lengths scale with size, so calls that differ only in size give nested arrows of the
  // same shape.
  shapes::OutlineArrow(o, c, dir, size, size * 0.92f, size * 0.52f, size * 0.42f, size * 0.07f);
}

// Draws either the flying note or, with target set, the hollow arrow it is aimed at. Both use the
// same outer size, 128 on the 160 picture, so they coincide when one covers the other. The scratch
// outline is reused, hence each arrow is filled before the next is built.
void DrawArrowNote(ArtPainter& p, int lane, bool target) {
  Color col = LaneColor(lane);
  Vec2 c = p.center();
  float size = p.width() * 0.80f;
  float dir = kLaneDirections[lane];
  if (!target) {
    p.Glow(c, p.width() * 0.5f, col.WithAlpha(0.45f));
    auto& shadow = p.Outline();
    ArrowOutline(shadow, c + Vec2{0, -6}, dir, size);
    // A feather of 3 instead of the default 1 softens the edge of the shadow.
    p.Fill(shadow, kInk.WithAlpha(0.55f), 3);
    auto& outer = p.Outline();
    ArrowOutline(outer, c, dir, size);
    p.Fill(outer, kInk);
    auto& body = p.Outline();
    // The body is 22 shorter than the ink below it, which leaves about 11 of dark rim at either
    // end.
    ArrowOutline(body, c, dir, size - 22);
    // The gradient runs down the picture whatever way the arrow points, so the light comes from
    // above in each lane.
    p.Fill(body, Paint::Linear({0, c.y + size / 2}, Lighter(col, 0.45f), {0, c.y - size / 2}, Darker(col, 0.12f)));
    // Gloss on the upper half.
    auto& gloss = p.Outline();
    ArrowOutline(gloss, c + Vec2{0, 4}, dir, size - 50);
    p.Fill(gloss, Paint::Linear({0, c.y + size * 0.4f}, Color::White().WithAlpha(0.55f), {0, c.y},
                                Color::White().WithAlpha(0.0f)));
  } else {
    auto& outer = p.Outline();
    ArrowOutline(outer, c, dir, size);
    p.Fill(outer, kInk.WithAlpha(0.55f));
    auto& ring = p.Outline();
    ArrowOutline(ring, c, dir, size - 12);
    p.Stroke(ring, 8, Lighter(kDusk, 0.55f).WithAlpha(0.95f));
    auto& inner = p.Outline();
    ArrowOutline(inner, c, dir, size - 40);
    p.Fill(inner, kDusk.WithAlpha(0.7f));
  }
}

// Both states share the same circles and arrow and differ only in colours and glow, so swapping
// the pictures does not make the button jump. On 240 pixels r is 110.4; the shadow, 8 lower,
// reaches 118.4 and still fits the half size of 120.
void DrawLaneButton(ArtPainter& p, int lane, bool pressed) {
  Color col = LaneColor(lane);
  Vec2 c = p.center();
  float r = p.width() * 0.46f;
  if (pressed) p.Glow(c, p.width() * 0.5f, col.WithAlpha(0.7f));
  p.Circle(c + Vec2{0, -8}, r, kInk.WithAlpha(0.6f));
  p.Circle(c, r, pressed ? Lighter(col, 0.2f) : Darker(col, 0.35f));
  p.Circle(c, r - 14, Paint::Linear({0, c.y + r}, pressed ? Lighter(col, 0.5f) : Mix(kDusk, col, 0.35f),
                                    {0, c.y - r}, pressed ? col : kNight));
  p.Ring(c, r - 14, r - 22, Color::White().WithAlpha(pressed ? 0.7f : 0.25f));
  auto& arrow = p.Outline();
  ArrowOutline(arrow, c, kLaneDirections[lane], r * 1.05f);
  p.Fill(arrow, pressed ? Color::White() : Lighter(col, 0.25f));
}

void DrawHoldBody(ArtPainter& p, int lane) {
  Color col = LaneColor(lane);
  float w = float(p.width()), h = float(p.height());
  p.RoundRect({4, 0, w - 8, h}, (w - 8) / 2, kInk.WithAlpha(0.8f));
  // The colour runs across the width, so rows are shaded alike and stretching the middle
  // lengthwise shows no bands.
  p.RoundRect({12, 8, w - 24, h - 16}, (w - 24) / 2,
              Paint::Linear({0, 0}, Darker(col, 0.1f), {w, 0}, Lighter(col, 0.35f)));
  p.RoundRect({w * 0.5f, 14, w * 0.14f, h - 28}, w * 0.07f, Color::White().WithAlpha(0.4f));
}

// Layered from the outside in: glow, two rings, rays, then the bright core over the inner ends of
// the rays. The sizes are shares of r, which is 128 for the 256 picture.
void DrawHitEffect(ArtPainter& p, int lane) {
  Color col = LaneColor(lane);
  Vec2 c = p.center();
  float r = p.width() * 0.5f;
  p.Glow(c, r, Lighter(col, 0.3f).WithAlpha(0.85f));
  p.Ring(c, r * 0.8f, r * 0.74f, Lighter(col, 0.25f).WithAlpha(0.95f));
  p.Ring(c, r * 0.92f, r * 0.895f, col.WithAlpha(0.5f));
  // Twelve thin rays of two lengths, fading outwards.
  for (int i = 0; i < 12; ++i) {
    // Rays stand 30 degrees apart and start at 0.26 radians, about 15 degrees, so none lies on an
    // axis.
    float a = i * 30.0f * kDeg2Rad + 0.26f;
    Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
    float len = (i % 2 == 0) ? r * 0.98f : r * 0.7f;
    float half = (i % 2 == 0) ? 5.0f : 3.5f;
    auto& ray = p.Outline();
    // Each ray is a thin triangle: two base points either side of its direction at 0.22 r, about
    // 28 pixels out, and a tip at len. The glow painted later reaches 0.45 r, about 58, and covers
    // the bases.
    ray.push_back(c + d * (r * 0.22f) + n * half);
    ray.push_back(c + d * len);
    ray.push_back(c + d * (r * 0.22f) - n * half);
    p.Fill(ray, Paint::Linear(c + d * (r * 0.22f), Color::White(), c + d * len, Lighter(col, 0.4f).WithAlpha(0.0f)));
  }
  p.Glow(c, r * 0.45f, Color::White().WithAlpha(0.9f));
  p.Star(c, r * 0.36f, r * 0.07f, Color::White(), 4, 90);
  p.Star(c, r * 0.22f, r * 0.06f, Color::White().WithAlpha(0.85f), 4, 45);
  // Sparkles caught in the ring.
  for (int i = 0; i < 4; ++i) {
    float a = (40.0f + i * 90.0f) * kDeg2Rad;
    // 0.77 r is the middle of the inner ring, which spans 0.74 to 0.8 r, so the sparkles sit on
    // its line.
    p.Star(c + Vec2{std::cos(a), std::sin(a)} * (r * 0.77f), r * 0.1f, r * 0.025f, Color::White(), 4, 90);
  }
}

void DrawRating(ArtPainter& p, const std::string& word, Color top, Color glow, bool sparkle) {
  Vec2 c = p.center();
  float w = float(p.width()), h = float(p.height());
  // A flattened glow: a round one squashed to the word's shape.
  Affine2D squash{1, 0, 0, 0.42f, 0, c.y * (1 - 0.42f)};
  // The squash keeps y at the centre and shrinks distances from it to 42 percent: with a height of
  // 200, y = 100 maps to 42 + 58 = 100. Built straight into the mesh because the painter's own
  // Glow takes no extra transform.
  shapes::Glow(p.mesh(), p.local() * squash, c, w * 0.5f, glow.WithAlpha(0.8f));
  p.Flush();
  TextStyle shadow = Bold(h * 0.6f, kInk.WithAlpha(0.7f), h * 0.07f, kInk.WithAlpha(0.7f));
  p.Text(word, shadow, {0, -8, w, h});
  TextStyle outline = Bold(h * 0.6f, top, h * 0.07f, kInk);
  p.Text(word, outline, {0, 0, w, h});
  // A light sheen over the top half of the letters.
  TextStyle sheen = Bold(h * 0.6f, Color::White().WithAlpha(0.4f));
  p.Text(word, sheen, {0, 4, w, h});
  TextStyle fill = Bold(h * 0.6f, top);
  // The plain letters go last at the unshifted place and cover the sheen, leaving just the part
  // that sticks out 4 above them.
  p.Text(word, fill, {0, 0, w, h});
  if (sparkle) {
    p.Star({w * 0.06f, h * 0.74f}, h * 0.15f, h * 0.035f, Color::White(), 4, 90);
    p.Star({w * 0.95f, h * 0.28f}, h * 0.12f, h * 0.03f, Color::White(), 4, 90);
    p.Star({w * 0.9f, h * 0.84f}, h * 0.08f, h * 0.02f, Color::Hex(0xfff0a0), 4, 90);
  }
}

// grade indexes both seven-entry tables, so it must lie in 0 to 6; BuildGameArt uses 1 to 6.
// Decoration grows with it: spikes from 4, glow and sparkles from 5.
void DrawGrade(ArtPainter& p, int grade) {
  static constexpr const char* kLetters[7] = {"", "D", "C", "B", "A", "S", "SS"};
  const Color kColors[7] = {Color::White(), Color::Hex(0x8c86a8), Color::Hex(0xc98a4b), Color::Hex(0x9fc3e8),
                            kLime, kGold, kPink};
  Color col = kColors[grade];
  Vec2 c = p.center();
  float r = p.width() * 0.44f;
  if (grade >= 5) p.Glow(c, p.width() * 0.5f, col.WithAlpha(0.6f));
  if (grade >= 4) {
    for (int i = 0; i < 12; ++i) {
      float a = i * 30.0f;
      auto& spike = p.Outline();
      // Each sector covers 12 degrees centred on its angle. It is drawn before the disc, so only
      // the part between r and 1.08 r shows, about 8 pixels on the 220 picture.
      shapes::OutlineSector(spike, c, r * 1.08f, a - 6, 12, 4);
      p.Fill(spike, Darker(col, 0.15f));
    }
  }
  p.Circle(c + Vec2{0, -5}, r, kInk.WithAlpha(0.6f));
  p.Circle(c, r, kInk);
  p.Circle(c, r - 8, Paint::Linear({0, c.y + r}, Lighter(col, 0.45f), {0, c.y - r}, Darker(col, 0.2f)));
  p.Ring(c, r - 20, r - 26, Color::White().WithAlpha(0.45f));
  // The last grade has two letters and is set smaller to fit the disc: about 92 instead of 116.
  float size = grade == 6 ? r * 0.95f : r * 1.2f;
  p.Text(kLetters[grade], Bold(size, Color::White(), size * 0.09f, kInk), {0, 0, float(p.width()), float(p.height())});
  if (grade >= 5) {
    p.Star({c.x - r * 0.72f, c.y + r * 0.72f}, r * 0.24f, r * 0.06f, Color::White(), 4, 90);
    p.Star({c.x + r * 0.75f, c.y - r * 0.6f}, r * 0.18f, r * 0.045f, Color::White(), 4, 90);
  }
}

void DrawCoin(ArtPainter& p) {
  Vec2 c = p.center();
  float r = p.width() * 0.46f;
  p.Circle(c + Vec2{0, -4}, r, kInk.WithAlpha(0.5f));
  p.Circle(c, r, Color::Hex(0xb87514));
  // The face has a radius 5 smaller and sits 3 higher, so the dark rim is 2 wide at the top and 8
  // at the bottom, which reads as thickness.
  p.Circle(c + Vec2{0, 3}, r - 5, Paint::Linear({0, c.y + r}, Color::Hex(0xffe58a), {0, c.y - r}, kGold));
  p.Ring(c + Vec2{0, 3}, r * 0.74f, r * 0.66f, Color::Hex(0xd9971f));
  p.Star(c + Vec2{0, 3}, r * 0.5f, r * 0.22f, Color::Hex(0xfff3c4));
  auto& shine = p.Outline();
  shapes::OutlineEllipse(shine, {c.x - r * 0.42f, c.y + r * 0.42f}, {r * 0.13f, r * 0.08f}, 24);
  p.Fill(shine, Color::White().WithAlpha(0.7f));
}

// Four layers, back to front: shadow, dark rim, shaded heart, shine. The lighter heart is 12
// smaller and 2 higher, so more of the rim shows below it.
void DrawLife(ArtPainter& p) {
  Vec2 c = p.center();
  float s = p.width() * 0.9f;
  p.Heart(c + Vec2{0, -4}, s, kInk.WithAlpha(0.5f));
  p.Heart(c, s, Color::Hex(0x9c1140));
  p.Heart(c + Vec2{0, 2}, s - 12, Paint::Linear({0, c.y + s / 2}, Color::Hex(0xff8fb8), {0, c.y - s / 2}, kRed));
  auto& shine = p.Outline();
  shapes::OutlineEllipse(shine, {c.x - s * 0.2f, c.y + s * 0.18f}, {s * 0.1f, s * 0.07f}, 20);
  p.Fill(shine, Color::White().WithAlpha(0.75f));
}

// The shared disc under the pause, close, play, back and settings icons. Call it first, since it
// would cover a symbol drawn before it.
void DrawRoundIcon(ArtPainter& p, Color base) {
  Vec2 c = p.center();
  float r = p.width() * 0.46f;
  p.Circle(c + Vec2{0, -5}, r, kInk.WithAlpha(0.5f));
  p.Circle(c, r, kInk);
  p.Circle(c, r - 7, Paint::Linear({0, c.y + r}, Lighter(base, 0.35f), {0, c.y - r}, Darker(base, 0.15f)));
}

// Lit and unlit stars have the same outline, so switching between them changes only the colours,
// the glow and the small glint.
void DrawStar(ArtPainter& p, bool lit) {
  Vec2 c = p.center() + Vec2{0, -3};
  float r = p.width() * 0.48f;
  if (lit) p.Glow(c, p.width() * 0.5f, kGold.WithAlpha(0.45f));
  p.Star(c + Vec2{0, -4}, r, r * 0.48f, kInk.WithAlpha(lit ? 0.5f : 0.3f));
  p.Star(c, r, r * 0.48f, lit ? Color::Hex(0xb0620e) : Color::Hex(0x3a3060));
  p.Star(c, r - 9, (r - 9) * 0.48f,
         lit ? Paint::Linear({0, c.y + r}, Color::Hex(0xfff0a0), {0, c.y - r}, Color::Hex(0xffaa1d))
             : Paint(Color::Hex(0x544a80)));
  if (lit) p.Star(c + Vec2{-r * 0.18f, r * 0.2f}, r * 0.2f, r * 0.05f, Color::White().WithAlpha(0.9f), 4, 90);
}

// The knob and the word take opposite ends of the track. On the 200 by 100 picture the inner track
// spans x 11 to 189 and the knob has a radius of 31, so its centre is at 154 when on and 46 when
// off.
void DrawToggle(ArtPainter& p, bool on) {
  float w = float(p.width()), h = float(p.height());
  Rect track{6, 10, w - 12, h - 20};
  p.RoundRect({track.x, track.y - 4, track.width, track.height}, track.height / 2, kInk.WithAlpha(0.5f));
  p.RoundRect(track, track.height / 2, kInk);
  Rect in{track.x + 5, track.y + 5, track.width - 10, track.height - 10};
  p.RoundRect(in, in.height / 2,
              on ? Paint::Linear({0, in.y + in.height}, Lighter(kLime, 0.3f), {0, in.y}, Darker(kLime, 0.15f))
                 : Paint::Linear({0, in.y + in.height}, Color::Hex(0x6d6690), {0, in.y}, Color::Hex(0x4a4468)));
  TextStyle label = Bold(in.height * 0.42f, Color::White().WithAlpha(0.95f));
  float knobR = in.height / 2 - 4;
  Vec2 knob = on ? Vec2{in.x + in.width - knobR - 4, in.y + in.height / 2} : Vec2{in.x + knobR + 4, in.y + in.height / 2};
  // The box takes 55 percent of the track on the side away from the knob: for ON it ends near x
  // 117, short of the knob's left edge at 123.
  if (on) p.Text("ON", label, {in.x + 8, in.y, in.width * 0.55f, in.height});
  else p.Text("OFF", label, {in.x + in.width * 0.42f, in.y, in.width * 0.55f, in.height});
  p.Circle(knob + Vec2{0, -3}, knobR, kInk.WithAlpha(0.45f));
  p.Circle(knob, knobR, Paint::Linear({0, knob.y + knobR}, Color::White(), {0, knob.y - knobR}, Color::Hex(0xd8d2ee)));
}

// The wheel's own segments and prizes; segment k is centred at 90 + 60k degrees, so a turn of −60·k brings it to
// the top pointer.
void DrawWheel(ArtPainter& p) {
  constexpr int kSegments = PopupLuckyWheel::kSegments;
  constexpr float kDegrees = PopupLuckyWheel::kSegmentDegrees;
  static_assert(kSegments * kDegrees == 360.0f, "the segments go once round the wheel");
  // One colour per segment in the wheel's own order; a longer wheel would need more entries here.
  const Color kSegment[kSegments] = {kPink, kViolet, kCyan, kOrange, kLime, Color::Hex(0x4f6bff)};
  Vec2 c = p.center();
  float r = p.width() * 0.48f;
  p.Circle(c + Vec2{0, -8}, r, kInk.WithAlpha(0.5f));
  p.Circle(c, r, kInk);
  p.Circle(c, r - 10, Paint::Linear({0, c.y + r}, Color::Hex(0xffe58a), {0, c.y - r}, Color::Hex(0xd08a1a)));
  // Everything outside this radius is rim: on the 840 picture r is 403 and the segments end at
  // 369, leaving room for the studs at r - 17.
  float inner = r - 34;
  for (int k = 0; k < kSegments; ++k) {
    float mid = 90.0f + kDegrees * k;
    auto& seg = p.Outline();
    // A sector is given by its start angle, so half a segment is taken off the middle: segment 1,
    // centred at 150, runs from 120 to 180.
    shapes::OutlineSector(seg, c, inner, mid - kDegrees / 2, kDegrees, 48);
    Color col = kSegment[k];
    p.Fill(seg, Paint::Radial(c, inner, Lighter(col, 0.35f), col));
  }
  // The dividers are a second pass, since a segment filled later would cover half of a line drawn
  // along its edge. Each k draws just the edge where its segment starts, which covers the edges
  // all round once.
  for (int k = 0; k < kSegments; ++k) {
    float a = (90.0f - kDegrees / 2 + kDegrees * k) * kDeg2Rad;
    auto& line = p.Outline();
    line.push_back(c);
    line.push_back(c + Vec2{std::cos(a), std::sin(a)} * inner);
    p.Stroke(line, 8, Color::Hex(0xfff4e0), false);
  }
  // Studs on the rim.
  for (int i = 0; i < 24; ++i) {
    // Twenty-four studs at 15 degree steps close the circle, alternating in colour.
    float a = (i * 15.0f) * kDeg2Rad;
    Vec2 s = c + Vec2{std::cos(a), std::sin(a)} * (r - 17);
    p.Circle(s, 6, i % 2 ? Color::White() : Color::Hex(0xfff3b0));
  }
  // Prize labels, reading outwards from the centre.
  for (int k = 0; k < kSegments; ++k) {
    float mid = 90.0f + kDegrees * k;
    float rad = mid * kDeg2Rad;
    Vec2 at = c + Vec2{std::cos(rad), std::sin(rad)} * (inner * 0.66f);
    // Moves the label into its segment and turns it by mid - 90, so its top points away from the
    // centre. Segment 0 is not turned at all, and a segment brought to the pointer has its label
    // upright.
    Affine2D place = Affine2D::TRS(at, mid - 90, {1, 1});
    const bool life = k == PopupLuckyWheel::kLifeSegment;
    TextStyle label = Bold(life ? 68 : 54, Color::White(), 6, kInk);
    const std::string prize = std::to_string(PopupLuckyWheel::kPrizes[size_t(k)]);
    if (life) {
      // These shapes need the label's own transform, which the painter's shape methods do not
      // take, so they go into the mesh directly and are flushed before the text.
      shapes::Heart(p.mesh(), p.local() * place, {0, 44}, 92, kInk);
      shapes::Heart(p.mesh(), p.local() * place, {0, 44}, 76, kRed);
      p.Flush();
      p.Text("+" + prize, label, {-90, -60, 180, 70}, place);
    } else {
      shapes::Circle(p.mesh(), p.local() * place, {0, 52}, 30, kInk);
      shapes::Circle(p.mesh(), p.local() * place, {0, 52}, 24, kGold);
      shapes::Star(p.mesh(), p.local() * place, {0, 52}, 15, 7, Color::Hex(0xfff3c4));
      p.Flush();
      p.Text(prize, label, {-100, -40, 200, 70}, place);
    }
  }
  // The hub is painted after the dividers and hides the point where they meet.
  p.Circle(c, r * 0.16f, kInk);
  p.Circle(c, r * 0.16f - 7, Paint::Linear({0, c.y + r * 0.16f}, Color::Hex(0xfff0a0), {0, c.y - r * 0.16f}, kOrange));
  p.Star(c, r * 0.09f, r * 0.04f, Color::White());
}

void DrawWheelPointer(ArtPainter& p) {
  float w = float(p.width()), h = float(p.height());
  auto& o = p.Outline();
  // A rounded drop pointing down.
  Vec2 top{w / 2, h * 0.66f};
  float r = w * 0.42f;
  // Twenty-five points from -30 to 210 degrees make the round top; the single point added after
  // the loop closes the drop at its tip, 6 above the lower edge.
  for (int i = 0; i <= 24; ++i) {
    float a = (-30.0f + 240.0f * i / 24.0f) * kDeg2Rad;
    o.push_back(top + Vec2{std::cos(a), std::sin(a)} * r);
  }
  o.push_back({w / 2, 6});
  std::vector<Vec2> shape = o;
  p.Fill(shape, kInk);
  std::vector<Vec2> inner;
  // Shrinks the outline to 80 percent about the centre of the round part and lifts it by 4. On the
  // 150 high picture the tip moves from y 6 to about 29, so the ink is thickest there.
  for (Vec2 v : shape) inner.push_back(top + (v - top) * 0.8f + Vec2{0, 4});
  p.Fill(inner, Paint::Linear({0, h}, Color::Hex(0xff8fb8), {0, 0}, kPink));
  p.Circle(top + Vec2{0, 6}, r * 0.32f, Color::White().WithAlpha(0.9f));
}

// Used for the digits and for the final word alike; the number of characters decides the letter
// size.
void DrawCountdown(ArtPainter& p, const std::string& text, Color col) {
  Vec2 c = p.center();
  float w = float(p.width()), h = float(p.height());
  p.Glow(c, w * 0.5f, col.WithAlpha(0.5f));
  for (int i = 0; i < 16; ++i) {
    auto& ray = p.Outline();
    // Sixteen rays at 22.5 degree steps, each 8 degrees wide and centred on its step by the -4.
    shapes::OutlineSector(ray, c, w * 0.46f, i * 22.5f - 4, 8, 4);
    p.Fill(ray, Paint::Radial(c, w * 0.46f, col.WithAlpha(0.5f), col.WithAlpha(0.0f)));
  }
  // A single digit gets 0.62 of the height, 260 on the 420 picture; a longer text gets 0.42, about
  // 176, so that it fits the width.
  float size = text.size() > 1 ? h * 0.42f : h * 0.62f;
  p.Text(text, Bold(size, kInk.WithAlpha(0.6f), size * 0.1f, kInk.WithAlpha(0.6f)), {0, -10, w, h});
  p.Text(text, Bold(size, col, size * 0.1f, kInk), {0, 0, w, h});
  // This light copy sits 5 higher and the next line covers the rest of it, which leaves a bright
  // upper edge on the letters.
  p.Text(text, Bold(size, Lighter(col, 0.6f)), {0, 5, w, h});
  p.Text(text, Bold(size, col), {0, 0, w, h});
}

// Meant to be sliced: the outer corner radius of 40 lies inside the 48 border that BuildGameArt
// sets, so the corners keep their shape when the panel is stretched.
void DrawPanel(ArtPainter& p, Color top, Color bottom, Color border) {
  float w = float(p.width()), h = float(p.height());
  p.RoundRect({0, 0, w, h}, 40, kInk);
  p.RoundRect({6, 6, w - 12, h - 12}, 34, Paint::Linear({0, h}, top, {0, 0}, bottom));
  p.RoundRectStroke({14, 14, w - 28, h - 28}, 28, 4, border);
}

void DrawButton(ArtPainter& p, Color col) {
  float w = float(p.width()), h = float(p.height());
  p.RoundRect({0, 0, w, h}, 34, kInk);
  p.RoundRect({6, 6, w - 12, h - 12}, 28, Darker(col, 0.35f));
  // The face starts at 14 while the darker base starts at 6, so 8 of the base show below it as the
  // button's lip.
  p.RoundRect({6, 14, w - 12, h - 20}, 28, Paint::Linear({0, h}, Lighter(col, 0.3f), {0, 14}, col));
  // On the 110 high button the gloss lies between y 76 and 90, inside the 40 top border, so it
  // keeps its height when the button grows taller.
  p.RoundRect({20, h - 34, w - 40, 14}, 7, Color::White().WithAlpha(0.35f));
}

void DrawLock(ArtPainter& p) {
  Vec2 c = p.center();
  float w = float(p.width());
  auto& shackle = p.Outline();
  shapes::OutlineCircle(shackle, {c.x, c.y + w * 0.1f}, w * 0.24f, 48);
  std::vector<Vec2> arc;
  // The shackle is a half circle from right to left; the two points added afterwards at the front
  // and the back are the ends of its straight legs.
  for (int i = 0; i <= 24; ++i) {
    float a = kPi * i / 24.0f;
    arc.push_back({c.x + std::cos(a) * w * 0.22f, c.y + w * 0.08f + std::sin(a) * w * 0.22f});
  }
  arc.insert(arc.begin(), {c.x + w * 0.22f, c.y - w * 0.05f});
  arc.push_back({c.x - w * 0.22f, c.y - w * 0.05f});
  // Stroked twice as an open line: the wide ink first, then the lighter metal at half the width,
  // which leaves an outline on both sides.
  p.Stroke(arc, w * 0.12f, kInk, false);
  p.Stroke(arc, w * 0.06f, Color::Hex(0xd8d2ee), false);
  // The body's top edge is above the ends of the legs, at +0.08 w against -0.05 w, and being drawn
  // later it hides them.
  Rect body{c.x - w * 0.34f, c.y - w * 0.42f, w * 0.68f, w * 0.5f};
  p.RoundRect(body, w * 0.1f, kInk);
  Rect in{body.x + 6, body.y + 6, body.width - 12, body.height - 12};
  p.RoundRect(in, w * 0.08f, Paint::Linear({0, in.y + in.height}, Color::Hex(0xffe58a), {0, in.y}, Color::Hex(0xe39a1c)));
  p.Circle({c.x, c.y - w * 0.14f}, w * 0.07f, kInk);
  p.RoundRect({c.x - w * 0.025f, c.y - w * 0.3f, w * 0.05f, w * 0.14f}, w * 0.02f, kInk);
}

// Places four points per tooth, 32 in all: two at the full radius, then two at 0.78 of it, which
// gives flat teeth and flat gaps. The fixed 0.1 radians only turns the whole wheel a little.
void DrawGear(ArtPainter& p, Vec2 c, float r, Color col) {
  auto& o = p.Outline();
  int teeth = 8;
  for (int i = 0; i < teeth * 4; ++i) {
    float a = (i / float(teeth * 4)) * 2 * kPi;
    float rr = (i % 4 == 0 || i % 4 == 1) ? r : r * 0.78f;
    o.push_back(c + Vec2{std::cos(a + 0.1f), std::sin(a + 0.1f)} * rr);
  }
  p.Fill(o, col);
  p.Circle(c, r * 0.34f, kInk);
}

// The position is the centre of the note's head, not of the whole note: the stem rises 0.95 of
// size above it and the flag reaches 0.7 to the right.
void DrawMusicNote(ArtPainter& p, Vec2 at, float size, Color col) {
  auto& head = p.Outline();
  shapes::OutlineEllipse(head, at, {size * 0.32f, size * 0.24f}, 24);
  p.Fill(head, col);
  p.RoundRect({at.x + size * 0.2f, at.y, size * 0.1f, size * 0.95f}, size * 0.04f, col);
  auto& flag = p.Outline();
  flag.push_back({at.x + size * 0.26f, at.y + size * 0.95f});
  flag.push_back({at.x + size * 0.7f, at.y + size * 0.62f});
  flag.push_back({at.x + size * 0.62f, at.y + size * 0.52f});
  flag.push_back({at.x + size * 0.3f, at.y + size * 0.7f});
  p.Fill(flag, col);
}

// Works in design units of 1080 by 1920 and is painted from far to near, so the floor hides the
// foot of the hills and the speakers stand in front. The random places come from one sequence
// seeded by variant: adding a rnd() call shifts everything drawn from it afterwards.
void DrawStageBackground(ArtPainter& p, float hue, int variant, bool menu) {
  float w = float(p.width()), h = float(p.height());
  // Hues may pass 360 here, as HueColor wraps them: hue 330 has its horizon at 370, which is 10.
  Color sky = HueColor(hue, 0.75f, 0.22f), horizon = HueColor(hue + 40, 0.65f, 0.55f);
  p.RoundRect({0, 0, w, h}, 0, Paint::Linear({0, h}, Darker(sky, 0.35f), {0, h * 0.3f}, horizon));
  // Stars in a fixed scatter.
  uint32_t seed = 1234u + static_cast<uint32_t>(variant) * 7919u;
  // A fixed integer sequence, so a variant looks the same each time it is painted. The unsigned
  // arithmetic wraps on purpose. The upper 24 bits divided by 2^24 give a value from 0 to just
  // below 1, which a float holds exactly.
  auto rnd = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24);
  };
  for (int i = 0; i < 70; ++i) {
    // Braces evaluate from left to right, so x takes the first number and y the second. Stars stay
    // in the upper 55 percent of the picture.
    Vec2 s{rnd() * w, h * 0.45f + rnd() * h * 0.55f};
    float r = 2 + rnd() * 4;
    p.Circle(s, r, Color::White().WithAlpha(0.35f + rnd() * 0.5f));
  }
  for (int i = 0; i < 5; ++i) {
    Vec2 s{rnd() * w, h * 0.6f + rnd() * h * 0.35f};
    p.Glow(s, 30, Color::White().WithAlpha(0.35f));
    p.Star(s, 16 + rnd() * 8, 3.5f, Color::White().WithAlpha(0.9f), 4, 90);
  }
  // Moon or disco sun.
  Vec2 moon{w * (variant % 2 ? 0.78f : 0.22f), h * 0.82f};
  // Odd variants have the moon on the right and even ones on the left: bg_stage_0 passes variant
  // 1, so its moon is at x 842 of 1080.
  p.Glow(moon, 260, HueColor(hue + 60, 0.4f, 1).WithAlpha(0.4f));
  Color moonColor = HueColor(hue + 60, 0.22f, 1);
  p.Circle(moon, 118, moonColor.WithAlpha(0.35f));
  p.Circle(moon, 110, Paint::Radial(moon + Vec2{-30, 30}, 140, Color::White(), moonColor));
  const Vec2 craters[3] = {{-35, -20}, {30, 35}, {40, -40}};
  const float craterSizes[3] = {22, 15, 11};
  for (int i = 0; i < 3; ++i) p.Circle(moon + craters[i], craterSizes[i], Darker(moonColor, 0.12f).WithAlpha(0.5f));
  // City / hills silhouette.
  auto& hills = p.Outline();
  // The base at 0.28 h is lower than the floor's top at 0.3 h, so the floor painted later leaves
  // no gap under the hills.
  hills.push_back({0, h * 0.28f});
  for (int i = 0; i <= 12; ++i) {
    float x = w * i / 12.0f;
    // variant shifts the sine, which gives each stage another skyline; each third point is raised
    // by a further 5 percent of the height.
    float y = h * 0.36f + std::sin(i * 1.7f + variant) * h * 0.03f + (i % 3 == 0 ? h * 0.05f : 0);
    hills.push_back({x, y});
  }
  hills.push_back({w, h * 0.28f});
  // The points were collected clockwise; reversed, they run counter-clockwise like the beams
  // below.
  std::reverse(hills.begin(), hills.end());
  p.Fill(hills, Darker(sky, 0.2f).WithAlpha(0.9f));
  // Spotlights.
  for (int i = 0; i < 3; ++i) {
    float x = w * (0.2f + 0.3f * i);
    auto& beam = p.Outline();
    beam.push_back({x, h});
    beam.push_back({x - 40, h});
    // Each beam is 40 wide at the top and spreads downwards; the terms with i make the three lean
    // differently.
    beam.push_back({x - 220 + i * 80.0f, h * 0.2f});
    beam.push_back({x + 120 + i * 60.0f, h * 0.2f});
    p.Fill(beam, Paint::Linear({0, h}, Color::White().WithAlpha(0.22f), {0, h * 0.2f}, Color::White().WithAlpha(0.0f)), 6);
  }
  // The stage floor.
  float floorTop = h * 0.3f;
  p.RoundRect({0, 0, w, floorTop}, 0, Paint::Linear({0, floorTop}, HueColor(hue + 10, 0.5f, 0.35f), {0, 0}, kNight));
  // Eleven lines, 70 apart at the back of the floor and 260 apart at the front, give it
  // perspective. The outer ones end 1300 from the middle and simply run out of the picture.
  for (int i = 0; i <= 10; ++i) {
    auto& line = p.Outline();
    line.push_back({w / 2 + (i - 5) * 70.0f, floorTop});
    line.push_back({w / 2 + (i - 5) * 260.0f, 0});
    p.Stroke(line, 3, Color::White().WithAlpha(0.08f), false);
  }
  p.RoundRect({0, floorTop - 10, w, 14}, 0, HueColor(hue + 20, 0.6f, 0.8f).WithAlpha(0.8f));
  // A string of party lights sagging across the top.
  {
    std::vector<Vec2> wire;
    // The wire hangs by half a sine wave: 1834 high at both ends and 96 lower in the middle.
    for (int i = 0; i <= 40; ++i) {
      float t = i / 40.0f;
      wire.push_back({t * w, h * 0.955f - std::sin(t * kPi) * h * 0.05f});
    }
    p.Stroke(wire, 4, kInk.WithAlpha(0.9f), false);
    for (int i = 1; i < 12; ++i) {
      float t = i / 12.0f;
      // The same curve as the wire, 16 lower. Change both formulas together or the bulbs come off
      // the wire.
      Vec2 at{t * w, h * 0.955f - std::sin(t * kPi) * h * 0.05f - 16};
      Color bulb = LaneColor(i % 4);
      p.Glow(at, 46, bulb.WithAlpha(0.55f));
      p.Circle(at, 11, Lighter(bulb, 0.35f));
      p.Circle(at + Vec2{-3, 4}, 4, Color::White().WithAlpha(0.8f));
    }
  }
  for (int i = 0; i < 9; ++i) {
    // One footlight in the middle of each ninth of the width, along the front edge of the floor
    // strip.
    Vec2 at{w * (i + 0.5f) / 9.0f, floorTop - 3};
    p.Glow(at, 26, LaneColor(i % 4).WithAlpha(0.6f));
    p.Circle(at, 6, Lighter(LaneColor(i % 4), 0.5f));
  }
  // Comes after the stars have taken their numbers, so the notes do not change the star scatter.
  if (menu) {
    for (int i = 0; i < 7; ++i) {
      Vec2 at{rnd() * w * 0.9f, h * 0.35f + rnd() * h * 0.5f};
      DrawMusicNote(p, at, 60 + rnd() * 50, Color::White().WithAlpha(0.12f + rnd() * 0.12f));
    }
  }
  // Speakers at both sides.
  for (int side = 0; side < 2; ++side) {
    // The right speaker starts at 880; with a width of 170 it leaves the same margin of 30 as the
    // left one.
    float x = side == 0 ? 30 : w - 200;
    Rect box{x, floorTop - 20, 170, 300};
    p.RoundRect(box, 18, kInk);
    p.RoundRect({box.x + 8, box.y + 8, box.width - 16, box.height - 16}, 12, Color::Hex(0x2a2244));
    p.Circle({box.x + 85, box.y + 90}, 58, kInk);
    p.Ring({box.x + 85, box.y + 90}, 58, 48, HueColor(hue + 20, 0.6f, 0.8f).WithAlpha(0.7f));
    p.Circle({box.x + 85, box.y + 225}, 34, kInk);
    p.Ring({box.x + 85, box.y + 225}, 34, 27, HueColor(hue + 20, 0.6f, 0.8f).WithAlpha(0.7f));
  }
}

void DrawWeekCover(ArtPainter& p, int week) {
  float w = float(p.width()), h = float(p.height());
  // A step of 47 degrees per week sets neighbouring covers well apart in colour: week 3 gives 260
  // + 141 = 401, which wraps to 41.
  float hue = std::fmod(260.0f + week * 47.0f, 360.0f);
  Color a = HueColor(hue, 0.7f, 0.85f), b = HueColor(hue + 35, 0.8f, 0.35f);
  p.RoundRect({0, 0, w, h}, 30, kInk);
  p.RoundRect({6, 6, w - 12, h - 12}, 25, Paint::Linear({0, h}, a, {w, 0}, b));
  // Seeded by the week, so a cover repainted later shows the same pattern.
  uint32_t seed = 99u + static_cast<uint32_t>(week) * 31u;
  auto rnd = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24);
  };
  // Motif: rings, stars or notes, by week.
  int motif = week % 3;
  for (int i = 0; i < 9; ++i) {
    Vec2 at{30 + rnd() * (w - 60), 30 + rnd() * (h - 60)};
    Color c = Color::White().WithAlpha(0.12f + rnd() * 0.18f);
    if (motif == 0) p.Ring(at, 30 + rnd() * 40, 20 + rnd() * 10, c);
    else if (motif == 1) p.Star(at, 20 + rnd() * 30, 9, c);
    else DrawMusicNote(p, at, 40 + rnd() * 40, c);
  }
  p.Glow({w * 0.5f, h * 0.55f}, h * 0.6f, Color::White().WithAlpha(0.25f));
  std::string label = "WEEK " + std::to_string(week);
  // Week 0 carries a name instead of a number.
  if (week == 0) label = "WARM-UP";
  p.Text(label, Bold(h * 0.2f, Color::White(), h * 0.025f, kInk), {0, h * 0.35f, w, h * 0.3f});
  for (int i = 0; i < 3; ++i) p.Star({w * 0.5f + (i - 1) * 46.0f, h * 0.24f}, 18, 8, kGold);
  p.RoundRectStroke({12, 12, w - 24, h - 24}, 20, 4, Color::White().WithAlpha(0.5f));
}

// What is needed to draw one avatar, as read from the character catalogue. The initial values
// stand in for a missing or unreadable colour and for an entry without a look.
struct Look {
  std::string avatar;
  std::string skeleton;  // key in the skeleton folder; empty for a picture opponent
  Color body = kPink, accent = kCyan;
  std::string shape = "round";
};

// Fills `shape` with an ink rim of `rim` pixels around it, then the paint: the outlined look of every figure.
void InkedFill(ArtPainter& p, const std::vector<Vec2>& shape, const Paint& paint, float rim = 5) {
  // The rim is made by pushing each point away from the average of the points, not by a true
  // offset: it is even on round shapes and thinner where an edge runs slanted to that direction. A
  // point 40 from the centre moves to 45 with the default rim.
  Vec2 c{};
  for (Vec2 v : shape) c += v;
  c = c / float(shape.size());
  std::vector<Vec2> grown;
  grown.reserve(shape.size());
  for (Vec2 v : shape) {
    Vec2 d = v - c;
    float l = d.Length();
    // A point exactly on the centre has no direction and stays where it is, which avoids a
    // division by zero.
    grown.push_back(l > 0 ? v + d / l * rim : v);
  }
  p.Fill(grown, kInk);
  p.Fill(shape, paint);
}

// Collects its points in a vector of its own, so an outline the caller holds in the painter's
// scratch vector survives.
void InkedEllipse(ArtPainter& p, Vec2 c, Vec2 r, const Paint& paint, float rim = 5) {
  std::vector<Vec2> o;
  shapes::OutlineEllipse(o, c, r, 48);
  InkedFill(p, o, paint, rim);
}

// A limb with round ends: a stroked line plus a circle at each end. The ink parts all come first,
// because an ink circle drawn after the colour would cut across it. The extra 10 gives a rim of 5
// per side, the same as InkedFill's default.
void Capsule(ArtPainter& p, Vec2 a, Vec2 b, float width, Color color) {
  std::vector<Vec2> line{a, b};
  p.Stroke(line, width + 10, kInk, false);
  p.Circle(a, (width + 10) / 2, kInk);
  p.Circle(b, (width + 10) / 2, kInk);
  p.Stroke(line, width, color, false);
  p.Circle(a, width / 2, color);
  p.Circle(b, width / 2, color);
}

// A whole figure on a clear background, in the family of the skeletal characters: used for the opponents
// drawn as one picture, and as the avatar of any character without a skeleton to draw from.
void DrawFigure(ArtPainter& p, const Look& look) {
  // Sizes are shares of the picture's width and height. Parts that should look attached are tucked
  // under ones painted later: legs under the body, ears under the head.
  float w = float(p.width()), h = float(p.height());
  Color body = look.body, accent = look.accent;
  Color dark = Darker(body, 0.3f), light = Lighter(body, 0.45f);
  // Shadow and feet.
  auto& shadow = p.Outline();
  shapes::OutlineEllipse(shadow, {w / 2, h * 0.07f}, {w * 0.26f, h * 0.035f}, 40);
  p.Fill(shadow, kInk.WithAlpha(0.45f));
  for (int s = -1; s <= 1; s += 2) {
    // The leg starts at 0.22 h, above the body's lowest point at 0.17 h, so the body covers its
    // upper end.
    Capsule(p, {w / 2 + s * w * 0.09f, h * 0.22f}, {w / 2 + s * w * 0.09f, h * 0.12f}, w * 0.08f, dark);
    InkedEllipse(p, {w / 2 + s * w * 0.1f, h * 0.09f}, {w * 0.075f, h * 0.04f},
                 Paint::Linear({0, h * 0.13f}, Lighter(accent, 0.2f), {0, h * 0.05f}, Darker(accent, 0.2f)));
  }
  // Arms: one raised in a singing gesture, one at the side.
  Capsule(p, {w * 0.36f, h * 0.42f}, {w * 0.22f, h * 0.3f}, w * 0.07f, dark);
  Capsule(p, {w * 0.64f, h * 0.44f}, {w * 0.8f, h * 0.56f}, w * 0.07f, dark);
  // Body and belly.
  InkedEllipse(p, {w / 2, h * 0.34f}, {w * 0.19f, h * 0.17f},
               Paint::Linear({0, h * 0.5f}, Lighter(body, 0.1f), {0, h * 0.17f}, Darker(body, 0.2f)));
  auto& belly = p.Outline();
  shapes::OutlineEllipse(belly, {w / 2, h * 0.32f}, {w * 0.11f, h * 0.11f}, 40);
  p.Fill(belly, light);
  // Hands.
  InkedEllipse(p, {w * 0.21f, h * 0.29f}, {w * 0.05f, w * 0.05f}, Lighter(body, 0.6f), 4);
  InkedEllipse(p, {w * 0.81f, h * 0.57f}, {w * 0.05f, w * 0.05f}, Lighter(body, 0.6f), 4);
  // Head by style.
  Vec2 head{w / 2, h * 0.64f};
  float hr = w * 0.2f;
  std::vector<Vec2> o;
  // Only collects the head's points; they are filled further down. A shape name not listed here
  // falls through to the plain circle.
  if (look.shape == "tall") shapes::OutlineEllipse(o, head, {hr * 0.82f, hr * 1.08f}, 48);
  else if (look.shape == "boxy") shapes::OutlineRoundedRect(o, {head.x - hr, head.y - hr * 0.9f, hr * 2, hr * 1.8f}, hr * 0.3f, 6);
  else if (look.shape == "spiky") shapes::OutlineStar(o, head, hr * 1.16f, hr * 0.94f, 11, 90);
  else if (look.shape == "blob") {
    for (int i = 0; i < 48; ++i) {
      float a = 2 * kPi * i / 48;
      // Two waves, with three and five bumps, vary the radius by at most 11 percent.
      float rr = hr * (1 + 0.07f * std::sin(a * 3) + 0.04f * std::cos(a * 5));
      o.push_back(head + Vec2{std::cos(a) * rr * 1.05f, std::sin(a) * rr * 0.92f});
    }
  } else {
    shapes::OutlineCircle(o, head, hr, 48);
  }
  // Ears or a crest behind the head.
  if (look.shape == "round" || look.shape == "blob") {
    // Drawn before the head is filled, so the head covers their inner halves.
    for (int s = -1; s <= 1; s += 2) InkedEllipse(p, head + Vec2{s * hr * 0.8f, hr * 0.8f}, {hr * 0.3f, hr * 0.3f}, accent);
  }
  InkedFill(p, o, Paint::Linear({0, head.y + hr}, Lighter(body, 0.25f), {0, head.y - hr}, Darker(body, 0.05f)), 6);
  // Face.
  float eye = hr * 0.24f;
  // s is -1 for the left eye and 1 for the right, which mirrors the offsets multiplied by it.
  for (int s = -1; s <= 1; s += 2) {
    Vec2 e = head + Vec2{s * hr * 0.36f, hr * 0.14f};
    p.Circle(e, eye + 3, kInk);
    p.Circle(e, eye, Color::White());
    // The pupil is shifted outwards through s; the highlight below has no s, so both eyes catch
    // the light on the same side.
    p.Circle(e + Vec2{s * eye * 0.12f, -eye * 0.1f}, eye * 0.55f, kInk);
    p.Circle(e + Vec2{eye * 0.18f, eye * 0.22f}, eye * 0.2f, Color::White());
    auto& brow = p.Outline();
    // The end of the brow next to the nose is at 1.75 eye radii and the outer end at 1.25 on
    // either side, so the brows rise towards the middle.
    brow.push_back(e + Vec2{-eye * 0.9f, eye * (1.5f + 0.25f * s)});
    brow.push_back(e + Vec2{eye * 0.9f, eye * (1.5f - 0.25f * s)});
    p.Stroke(brow, eye * 0.32f, kInk, false);
    auto& blush = p.Outline();
    shapes::OutlineEllipse(blush, e + Vec2{s * eye * 0.8f, -eye * 1.5f}, {eye * 0.55f, eye * 0.32f}, 20);
    p.Fill(blush, kPink.WithAlpha(0.4f));
  }
  Vec2 mouth = head + Vec2{0, -hr * 0.42f};
  auto& m = p.Outline();
  shapes::OutlineEllipse(m, mouth, {hr * 0.2f, hr * 0.16f}, 28);
  p.Fill(m, kInk);
  auto& tongue = p.Outline();
  shapes::OutlineEllipse(tongue, mouth + Vec2{0, -hr * 0.07f}, {hr * 0.11f, hr * 0.06f}, 20);
  p.Fill(tongue, kPink);
  // Headwear in the accent colour.
  if (look.shape == "tall") {
    // The brim starts at 0.9 hr while this head reaches up to 1.08 hr, so the hat sits on the head
    // rather than floating above it.
    Rect brim{head.x - hr * 0.95f, head.y + hr * 0.9f, hr * 1.9f, hr * 0.2f};
    p.RoundRect({brim.x - 5, brim.y - 5, brim.width + 10, brim.height + 10}, 8, kInk);
    p.RoundRect(brim, 6, Darker(accent, 0.3f));
    Rect crown{head.x - hr * 0.55f, brim.y + brim.height, hr * 1.1f, hr * 0.75f};
    p.RoundRect({crown.x - 5, crown.y - 2, crown.width + 10, crown.height + 7}, 8, kInk);
    p.RoundRect(crown, 6, Paint::Linear({0, crown.y + crown.height}, Lighter(accent, 0.25f), {0, crown.y}, accent));
  } else if (look.shape == "boxy") {
    auto& stem = p.Outline();
    stem.push_back(head + Vec2{0, hr * 0.9f});
    stem.push_back(head + Vec2{0, hr * 1.35f});
    p.Stroke(stem, 8, kInk, false);
    InkedEllipse(p, head + Vec2{0, hr * 1.42f}, {hr * 0.17f, hr * 0.17f}, accent, 4);
  } else if (look.shape == "spiky") {
    for (int i = -2; i <= 2; ++i) {
      auto& spike = p.Outline();
      Vec2 base = head + Vec2{i * hr * 0.32f, hr * 0.75f};
      spike.push_back(base + Vec2{-hr * 0.2f, 0});
      spike.push_back(base + Vec2{hr * 0.2f, 0});
      // The spikes lean outwards and shrink with their distance from the middle: 0.65, 0.57 and
      // 0.49 of hr.
      spike.push_back(base + Vec2{i * hr * 0.1f, hr * (0.65f - 0.08f * std::abs(i))});
      InkedFill(p, spike, accent, 4);
    }
  } else {
    auto& band = p.Outline();
    // The headband is for round and blob heads, and for the circle that an unknown shape gets.
    shapes::OutlineRoundedRect(band, {head.x - hr * 0.85f, head.y + hr * 0.55f, hr * 1.7f, hr * 0.22f}, hr * 0.1f, 4);
    InkedFill(p, band, accent, 4);
  }
  // A microphone in the raised hand.
  Capsule(p, {w * 0.81f, h * 0.6f}, {w * 0.84f, h * 0.7f}, w * 0.025f, Color::Hex(0x3a3060));
  InkedEllipse(p, {w * 0.845f, h * 0.72f}, {w * 0.04f, w * 0.04f}, Color::Hex(0xb9b3d6), 4);
}

// The figure's rest pose framed in the picture, so a list row shows the same character as the stage.
void DrawSkeletonAvatar(ArtPainter& p, const std::shared_ptr<const anim::SkeletonData>& data) {
  // A fresh skeleton is posed here, so drawing an avatar does not disturb a figure that is being
  // animated from the same data.
  anim::Skeleton skeleton(data);
  skeleton.SetToSetupPose();
  skeleton.UpdateWorldTransform();
  Rect b = data->bounds;
  float margin = 0.06f;
  // The smaller of the two ratios lets the whole figure fit with 6 percent to spare. On 384
  // pixels, bounds of 300 by 600 give min(1.203, 0.602), so the height decides.
  float k = std::min(p.width() * (1 - margin) / b.width, p.height() * (1 - margin) / b.height);
  Vec2 centre = p.center();
  // Scales, then shifts the middle of the bounds onto the middle of the picture, wherever the
  // skeleton's own origin lies.
  Affine2D place{k, 0, 0, k, centre.x - (b.x + b.width / 2) * k, centre.y - (b.y + b.height / 2) * k};
  // The skeleton is drawn through the renderer and not through the mesh, so waiting shapes are
  // sent out first.
  p.Flush();
  anim::DrawSkeleton(p.painter(), skeleton, p.local() * place, Color::White());
}

void DrawPause(ArtPainter& p) {
  DrawRoundIcon(p, kViolet);
  Vec2 c = p.center();
  float w = float(p.width());
  // The two bars run from -0.17 to -0.05 and from 0.05 to 0.17 of the width, mirrored about the
  // centre.
  p.RoundRect({c.x - w * 0.17f, c.y - w * 0.2f, w * 0.12f, w * 0.4f}, w * 0.04f, Color::White());
  p.RoundRect({c.x + w * 0.05f, c.y - w * 0.2f, w * 0.12f, w * 0.4f}, w * 0.04f, Color::White());
}

void DrawClose(ArtPainter& p) {
  DrawRoundIcon(p, kRed);
  Vec2 c = p.center();
  float w = float(p.width());
  // The sign swaps the slope, so the two passes draw the two strokes of the cross.
  for (int s = -1; s <= 1; s += 2) {
    auto& line = p.Outline();
    line.push_back(c + Vec2{-w * 0.17f, -s * w * 0.17f});
    line.push_back(c + Vec2{w * 0.17f, s * w * 0.17f});
    p.Stroke(line, w * 0.1f, Color::White(), false);
  }
}

void DrawPlay(ArtPainter& p) {
  DrawRoundIcon(p, kLime);
  Vec2 c = p.center();
  float w = float(p.width());
  auto& tri = p.Outline();
  // The arrow outline doubles as a triangle: its head is as long as the whole arrow and its shaft
  // next to nothing. The small shift to the right makes it look centred in the disc.
  shapes::OutlineArrow(tri, c + Vec2{w * 0.03f, 0}, 0, w * 0.4f, w * 0.44f, w * 0.4f, 0.01f, w * 0.04f);
  p.Fill(tri, Color::White());
}

void DrawBack(ArtPainter& p) {
  DrawRoundIcon(p, kCyan);
  Vec2 c = p.center();
  float w = float(p.width());
  auto& chevron = p.Outline();
  chevron.push_back(c + Vec2{w * 0.08f, w * 0.2f});
  chevron.push_back(c + Vec2{-w * 0.1f, 0});
  chevron.push_back(c + Vec2{w * 0.08f, -w * 0.2f});
  // An open stroke: a closed one would join the two right-hand ends and turn the chevron into a
  // triangle.
  p.Stroke(chevron, w * 0.11f, Color::White(), false);
}

void DrawSettings(ArtPainter& p) {
  DrawRoundIcon(p, Color::Hex(0x8c86a8));
  DrawGear(p, p.center(), p.width() * 0.3f, Color::White());
}

void DrawBadge(ArtPainter& p) {
  Vec2 c = p.center();
  float r = p.width() * 0.45f;
  p.Circle(c, r, Color::White());
  p.Circle(c, r - 4, kRed);
  p.Text("!", Bold(r * 1.3f, Color::White()), {0, 0, float(p.width()), float(p.height())});
}

// Trough and fill use the same inset of 4, so the fill stays within the trough's ink rim when both
// cover the same rectangle.
void DrawProgress(ArtPainter& p, bool fill) {
  float w = float(p.width()), h = float(p.height());
  if (!fill) {
    p.RoundRect({0, 0, w, h}, h / 2, kInk);
    p.RoundRect({4, 4, w - 8, h - 8}, (h - 8) / 2, Color::Hex(0x2a2244));
  } else {
    p.RoundRect({4, 4, w - 8, h - 8}, (h - 8) / 2, Paint::Linear({0, 0}, kPink, {w, 0}, kGold));
    p.RoundRect({14, h * 0.58f, w - 28, h * 0.18f}, h * 0.09f, Color::White().WithAlpha(0.4f));
  }
}

// A missing catalogue gives a warning and an empty list. A JSON error stops the reading, but the
// looks collected before it are still returned.
std::vector<Look> ReadLooks(const std::string& path) {
  std::vector<Look> looks;
  std::ifstream in(path);
  if (!in) {
    log::Warning("[Art] no character catalogue at '" + path + "': no avatars drawn");
    return looks;
  }
  try {
    nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& c : doc.at("characters")) {
      Look l;
      l.avatar = c.value("Avatar", "");
      l.skeleton = c.value("SkeletonData", "");
      // The avatar name becomes the picture's name in the atlas, so an entry without one cannot be
      // drawn.
      if (l.avatar.empty()) continue;
      if (c.contains("look")) {
        const auto& k = c["look"];
        // Absent or unreadable colours fall back to the Look's own defaults.
        l.body = ParseHex(k.value("body", ""), l.body);
        l.accent = ParseHex(k.value("accent", ""), l.accent);
        l.shape = k.value("shape", "round");
      }
      looks.push_back(std::move(l));
    }
  } catch (const std::exception& e) {
    log::Error("[Art] '" + path + "': " + e.what() + " (avatars skipped; fix the JSON)");
  }
  return looks;
}

// Replaces drawn pictures with the PNG files of the art folder (NAME.png → NAME).
int LoadOverrides(Renderer& renderer, const std::string& artDir) {
  std::error_code ec;
  // The error_code form reports a missing folder as false instead of throwing, so having no art
  // folder simply means no replacements.
  if (!std::filesystem::is_directory(artDir, ec)) return 0;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(artDir, ec)) {
    // The comparison is case-sensitive: a file ending in .PNG is passed over.
    if (entry.path().extension() != ".png") continue;
    std::string name = entry.path().stem().string();
    SDL_Surface* loaded = IMG_Load(entry.path().string().c_str());
    if (!loaded) {
      log::Error("[Art] '" + entry.path().string() + "': " + IMG_GetError() + " (the drawn picture is kept)");
      continue;
    }
    // Brings each file to one 32-bit format with alpha, whatever the PNG holds.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) continue;
    TexturePtr texture = renderer.CreateTexture(rgba);
    SDL_FreeSurface(rgba);
    if (!texture) continue;
    Sprite s;
    s.name = name;
    // Takes over the drawn picture's pivot and borders. A file whose name matches no drawn picture
    // is added as a new sprite with the default ones.
    if (const Sprite* drawn = renderer.atlas().Find(name)) {
      s.pivot = drawn->pivot;
      s.borderLeft = drawn->borderLeft, s.borderRight = drawn->borderRight;
      s.borderTop = drawn->borderTop, s.borderBottom = drawn->borderBottom;
      // Keep the world size of the drawn one so a bigger file does not change the layout.
      s.pixelsPerUnit = drawn->pixelsPerUnit;
    }
    renderer.atlas().Add(std::move(s), std::move(texture));
    ++count;
  }
  return count;
}

// Bump when any drawing below changes what it paints: pictures kept in the disk cache are keyed by it.
constexpr std::string_view kArtVersion = "lanebeat-art-1";

// Hashes the whole content of the file on top of seed. A missing file is hashed by its path, so
// the key changes once the file appears.
uint64_t FileKey(const std::string& path, uint64_t seed) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return cache::HashText("missing " + path, seed);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return cache::Hash(bytes.data(), bytes.size(), seed);
}

// What every picture depends on: the drawing code (its version, and the program's own file: a rebuilt game
// paints again rather than trust a version someone forgot to bump) and the fonts its text is set in.
uint64_t ArtKey(const Renderer& painter) {
  // Each hash is the seed of the next, so the order of these steps is part of the key.
  uint64_t key = cache::HashText(kArtVersion);
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // The link exists only where Linux's /proc does; without it the key rests on the version text
  // and the fonts.
  if (!error) {
    const uintmax_t bytes = std::filesystem::file_size(program, error);
    const auto written = std::filesystem::last_write_time(program, error).time_since_epoch().count();
    key = cache::Hash(&bytes, sizeof bytes, key);
    key = cache::Hash(&written, sizeof written, key);
  }
  // Fonts count by path and size, not by content, which spares reading them at each start.
  for (const std::string& font : {painter.regularFontFile(), painter.boldFontFile()}) {
    const uintmax_t bytes = std::filesystem::file_size(font, error);
    key = cache::HashText(font, key);
    key = cache::Hash(&bytes, sizeof bytes, key);
  }
  return key;
}

// An avatar is its look, and for a skeleton figure the skeleton's file too.
uint64_t LookKey(const Look& look, const std::string& skeletonDir) {
  // The avatar's name is left out because the recipe already hashes the picture's name.
  uint64_t key = cache::HashText(look.skeleton);
  key = cache::HashText(look.shape, key);
  const float colors[8] = {look.body.r, look.body.g, look.body.b, look.body.a,
                           look.accent.r, look.accent.g, look.accent.b, look.accent.a};
  key = cache::Hash(colors, sizeof colors, key);
  // Hashing the skeleton's file makes an edited figure repaint its avatar even though the look is
  // the same.
  if (!look.skeleton.empty()) key = FileKey((std::filesystem::path(skeletonDir) / (look.skeleton + ".json")).string(), key);
  return key;
}

// What the recipes share. The 1024 square page has to hold each picture at its stored size:
// backgrounds are 540 by 960 there, though designed at 1080 by 1920, and the wheel is 840 square.
struct ArtContext {
  // The skeletons are the run's (the same the play field shows), kept as long as the recipes that draw them.
  ArtContext(Renderer& target, const std::string& skeletonDir)
      : painter(target, 1024, 1024), skeletons(anim::AnimationLibrary::ForRun(skeletonDir)) {}
  ArtPainter painter;
  std::shared_ptr<anim::AnimationLibrary> skeletons;
};

}  // namespace

// The lane goes straight to the table, so it must be a valid lane index.
Color LaneColor(int lane) { return lanes::At(lane).color; }

// The table's names are string literals, so the view's data ends in a null.
const char* LaneName(int lane) { return lanes::At(lane).assetName.data(); }

// Registers recipes and then loads the replacement files. The result is how many names the atlas
// has gained, so a file that replaces a drawn picture does not raise it.
int BuildGameArt(Renderer& renderer, const std::string& artDir, const std::string& charactersJson,
                 const std::string& skeletonDir) {
  std::vector<Look> looks = ReadLooks(charactersJson);
  int before = static_cast<int>(renderer.atlas().names().size());
  {
    // Every picture is a recipe drawn the first time it is shown; the painter lives as long as the recipes.
    auto ctx = std::make_shared<ArtContext>(renderer, skeletonDir);
    // Without a working painter nothing is registered and the replacement files are not read
    // either.
    if (!ctx->painter.ok()) return 0;
    const uint64_t artKey = ArtKey(ctx->painter.painter());
    // `inputs`: a hash of what the picture's drawing reads besides its name and size (an avatar's look).
    auto add = [&renderer, ctx, artKey](const std::string& name, int w, int h, const PictureOptions& options,
                                        std::function<void(ArtPainter&)> draw, float scale = 1.0f,
                                        std::function<uint64_t()> inputs = nullptr) {
      Sprite s;
      s.name = name;
      // The size is known before anything is painted, so the sprite can be measured without
      // running its recipe. The rounding must stay the same as in ArtPainter::Begin, or the stored
      // size would not match and the cache would miss each time.
      s.region = {0, 0, std::max(1, int(std::lround(w * scale))), std::max(1, int(std::lround(h * scale)))};
      // Pivot, borders and units are set on the sprite and are not part of the cached pixels, so
      // changing them needs no repaint.
      options.ApplyTo(s);
      // Copied out here because the sprite is moved away in the next statement.
      const int pixelW = s.region.w, pixelH = s.region.h;
      renderer.atlas().AddRecipe(std::move(s), [ctx, artKey, name, w, h, pixelW, pixelH, scale, draw = std::move(draw),
                                                inputs = std::move(inputs)]() {
        // A picture painted on an earlier run is read back from the data folder's cache: painting them all
        // takes a first start-up about a tenth of a second.
        uint64_t key = cache::HashText(name, artKey);
        // Both pixel sizes share one number: 540 by 960 becomes 540 * 65536 + 960 = 35390400. The
        // scale is hashed separately below.
        const int32_t size[3] = {w, h, pixelW * 65536 + pixelH};
        key = cache::Hash(size, sizeof size, key);
        key = cache::Hash(&scale, sizeof scale, key);
        // Evaluated when the recipe runs, not at registration, so a skeleton file is read only
        // once its avatar is needed.
        if (inputs) {
          const uint64_t more = inputs();
          key = cache::Hash(&more, sizeof more, key);
        }
        const std::string cacheName = "art_" + name;
        if (TexturePtr kept = ctx->painter.Cached(cacheName, key, pixelW, pixelH)) return kept;
        ctx->painter.Begin(w, h, scale);
        draw(ctx->painter);
        // The key used for the lookup is also the key for storing, so the next run finds this
        // picture.
        return ctx->painter.Finish(cacheName, key);
      });
    };
    PictureOptions world;
    // At 133 pixels per unit the 160 pixel arrow picture is about 1.2 world units wide.
    world.pixelsPerUnit = kWorldPixelsPerUnit;
    for (int lane = 0; lane < lanes::kCount; ++lane) {
      const std::string n(lanes::At(lane).assetName);
      // The draw lambdas capture by value because they run long after this loop and its lane
      // variable are gone.
      add("arrow_" + n, 160, 160, world, [=](ArtPainter& p) {
        DrawArrowNote(p, lane, false);
      });
      add("arrow_target_" + n, 160, 160, world, [=](ArtPainter& p) {
        DrawArrowNote(p, lane, true);
      });
      add("lane_button_" + n, 240, 240, {}, [=](ArtPainter& p) {
        DrawLaneButton(p, lane, false);
      });
      add("lane_button_" + n + "_pressed", 240, 240, {}, [=](ArtPainter& p) {
        DrawLaneButton(p, lane, true);
      });
      PictureOptions hold = world;
      // The upper and lower 24 of the 96 rows keep their height; the 48 between them stretch to
      // the length of the hold.
      hold.borderTop = hold.borderBottom = 24;
      add("hold_body_" + n, 64, 96, hold, [=](ArtPainter& p) {
        DrawHoldBody(p, lane);
      });
      add("hit_effect_" + n, 256, 256, world, [=](ArtPainter& p) {
        DrawHitEffect(p, lane);
      });
    }
    PictureOptions rating;
    // 640 pixels at 160 per unit make the word picture 4 world units wide.
    rating.pixelsPerUnit = 160;
    add("rating_miss", 640, 200, rating, [=](ArtPainter& p) {
      DrawRating(p, "MISS", Color::Hex(0xb9b3d6), kViolet, false);
    });
    add("rating_good", 640, 200, rating, [=](ArtPainter& p) {
      DrawRating(p, "GOOD", kCyan, kCyan, false);
    });
    add("rating_perfect", 640, 200, rating, [=](ArtPainter& p) {
      DrawRating(p, "PERFECT", kGold, kPink, true);
    });
    // Starts at 1 because entry 0 of DrawGrade's tables has no letter.
    for (int g = 1; g <= 6; ++g) {
      add("grade_" + std::to_string(g), 220, 220, {}, [=](ArtPainter& p) {
        DrawGrade(p, g);
      });
    }
    add("icon_gold", 128, 128, {}, [=](ArtPainter& p) {
      DrawCoin(p);
    });
    add("icon_life", 128, 128, {}, [=](ArtPainter& p) {
      DrawLife(p);
    });
    add("icon_lock", 128, 128, {}, [=](ArtPainter& p) {
      DrawLock(p);
    });
    add("icon_pause", 128, 128, {}, [=](ArtPainter& p) {
      DrawPause(p);
    });
    add("icon_settings", 128, 128, {}, [=](ArtPainter& p) {
      DrawSettings(p);
    });
    add("icon_close", 128, 128, {}, [=](ArtPainter& p) {
      DrawClose(p);
    });
    add("icon_play", 128, 128, {}, [=](ArtPainter& p) {
      DrawPlay(p);
    });
    add("icon_back", 128, 128, {}, [=](ArtPainter& p) {
      DrawBack(p);
    });
    const char* counts[4][2] = {{"count_three", "3"}, {"count_two", "2"}, {"count_one", "1"}, {"count_go", "GO!"}};
    const Color countColors[4] = {kPink, kCyan, kLime, kGold};
    for (int i = 0; i < 4; ++i) {
      // The lambda copies both small arrays along with i, so it does not depend on these locals;
      // the texts themselves are string literals and stay valid.
      add(counts[i][0], 420, 420, {}, [=](ArtPainter& p) {
        DrawCountdown(p, counts[i][1], countColors[i]);
      });
    }
    add("star_on", 128, 128, {}, [=](ArtPainter& p) {
      DrawStar(p, true);
    });
    add("star_off", 128, 128, {}, [=](ArtPainter& p) {
      DrawStar(p, false);
    });
    add("toggle_on", 200, 100, {}, [=](ArtPainter& p) {
      DrawToggle(p, true);
    });
    add("toggle_off", 200, 100, {}, [=](ArtPainter& p) {
      DrawToggle(p, false);
    });
    add("wheel", 840, 840, {}, [=](ArtPainter& p) {
      DrawWheel(p);
    });
    PictureOptions pointer;
    // The pivot is 15 pixels above the lower edge, close to the tip, so placing the sprite places
    // its point.
    pointer.pivot = {0.5f, 0.1f};
    add("wheel_pointer", 120, 150, pointer, [=](ArtPainter& p) {
      DrawWheelPointer(p);
    });
    // A cover for every week there can be in the catalogue.
    for (int week = 0; week < kWeekCount; ++week) {
      add("week_cover_" + std::to_string(week), 480, 300, {}, [=](ArtPainter& p) {
        DrawWeekCover(p, week);
      });
    }
    // Backgrounds are soft: half-size textures stretched to the screen look the same and draw 4× faster.
    PictureOptions background;
    background.pixelsPerUnit = 96;  // 540 × 960 pixels = the camera's 5.625 × 10 world units
    add("bg_menu", 1080, 1920, background, [=](ArtPainter& p) {
      DrawStageBackground(p, 265, 0, true);
    }, 0.5f);
    const float stageHues[6] = {265, 300, 200, 330, 160, 20};
    // Stages pass variants 1 to 6, which keeps their star scatter different from the menu's
    // variant 0 even though stage 0 shares its hue.
    for (int i = 0; i < 6; ++i) {
      add("bg_stage_" + std::to_string(i), 1080, 1920, background, [=](ArtPainter& p) {
        DrawStageBackground(p, stageHues[i], i + 1, false);
      }, 0.5f);
    }
    for (const Look& look : looks) {
      // The skeleton is looked up when the avatar is painted. If none is named, or it cannot be
      // had, the figure is drawn from the look's colours and shape.
      add(look.avatar, 384, 384, {}, [look, ctx](ArtPainter& p) {
        std::shared_ptr<const anim::SkeletonData> data =
            look.skeleton.empty() ? nullptr : ctx->skeletons->Skeleton(look.skeleton);
        if (data) DrawSkeletonAvatar(p, data);
        else DrawFigure(p, look);
      }, 1.0f, [look, skeletonDir] { return LookKey(look, skeletonDir); });
    }
    PictureOptions sliced;
    sliced.Slice(48);
    add("panel", 160, 160, sliced, [=](ArtPainter& p) {
      DrawPanel(p, Color::Hex(0x3b2d7a), Color::Hex(0x251b52), Color::White().WithAlpha(0.25f));
    });
    add("panel_dark", 160, 160, sliced, [=](ArtPainter& p) {
      DrawPanel(p, Color::Hex(0x1f1840), Color::Hex(0x15102c), Color::White().WithAlpha(0.12f));
    });
    add("panel_light", 160, 160, sliced, [=](ArtPainter& p) {
      DrawPanel(p, Color::Hex(0xfff8ec), Color::Hex(0xf1e2c8), Color::Hex(0xd9c4a0));
    });
    PictureOptions button;
    // The button's corner radius is 34, so a border of 40 keeps the round corners out of the
    // stretched part.
    button.Slice(40);
    const std::pair<const char*, Color> buttons[5] = {{"button_green", kLime}, {"button_blue", kCyan},
                                                      {"button_red", kRed},     {"button_yellow", kGold},
                                                      {"button_grey", Color::Hex(0x8c86a8)}};
    for (const auto& entry : buttons) {
      // A plain copy: clang before 16 cannot capture a structured binding.
      const Color color = entry.second;
      add(entry.first, 160, 110, button, [=](ArtPainter& p) {
        DrawButton(p, color);
      });
    }
    add("badge", 64, 64, {}, [=](ArtPainter& p) {
      DrawBadge(p);
    });
    PictureOptions bar;
    // 24 is half the bar's height of 48, so the round ends stay outside the stretched middle.
    bar.borderLeft = bar.borderRight = 24;
    add("progress_back", 480, 48, bar, [=](ArtPainter& p) {
      DrawProgress(p, false);
    });
    add("progress_fill", 480, 48, bar, [=](ArtPainter& p) {
      DrawProgress(p, true);
    });
    add("white", 8, 8, {}, [=](ArtPainter& p) {
      p.RoundRect({0, 0, 8, 8}, 0, Color::White());
    });
    add("circle_soft", 128, 128, {}, [=](ArtPainter& p) {
      p.Glow(p.center(), 64, Color::White());
    });
  }
  // Has to come after the recipes: a file takes its pivot and borders from the drawn sprite of the
  // same name, which must already be in the atlas.
  LoadOverrides(renderer, artDir);
  return static_cast<int>(renderer.atlas().names().size()) - before;
}

// The same build with the paths laid out under the game's asset folder.
int BuildGameArt(Renderer& renderer) {
  const std::string assets = content::AssetDir();
  return BuildGameArt(renderer, assets + "/art", assets + "/catalogue/characters.json", assets + "/skeletons");
}

}  // namespace art
