#pragma once
// The game's colours: deep violet night stage, lanes in pink / cyan / lime / orange, warm gold for rewards. The
// drawn art (scenes/art) paints with them, and panels that tint text at run time use the same ones.

#include "core/Lanes.h"
#include "engine/object/Math.h"

namespace art {
namespace palette {
inline constexpr engine::Color kNight = engine::Color::Hex(0x14102a);
inline constexpr engine::Color kDusk = engine::Color::Hex(0x2b1f5c);
inline constexpr engine::Color kViolet = engine::Color::Hex(0x5b3cc4);
// The lanes' own colours, which the rest of the art takes up.
inline constexpr engine::Color kPink = lanes::kLanes[0].color;
inline constexpr engine::Color kCyan = lanes::kLanes[1].color;
inline constexpr engine::Color kLime = lanes::kLanes[2].color;
inline constexpr engine::Color kOrange = lanes::kLanes[3].color;
inline constexpr engine::Color kGold = engine::Color::Hex(0xffc93c);
inline constexpr engine::Color kRed = engine::Color::Hex(0xff4a5a);
inline constexpr engine::Color kCream = engine::Color::Hex(0xfff4e0);
inline constexpr engine::Color kInk = engine::Color::Hex(0x1a1433);
}  // namespace palette

}  // namespace art
