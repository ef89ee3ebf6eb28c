#pragma once
// The game's colours: deep violet night stage, lanes in pink / cyan / lime / orange, warm gold for rewards. The
// drawn art (scenes/art) paints with them, and panels that tint text at run time use the same ones.

#include "engine/object/Math.h"

namespace art {
namespace palette {
inline constexpr engine::Color kNight = engine::Color::Hex(0x14102a);
inline constexpr engine::Color kDusk = engine::Color::Hex(0x2b1f5c);
inline constexpr engine::Color kViolet = engine::Color::Hex(0x5b3cc4);
inline constexpr engine::Color kPink = engine::Color::Hex(0xff4f9a);
inline constexpr engine::Color kCyan = engine::Color::Hex(0x33d6ff);
inline constexpr engine::Color kLime = engine::Color::Hex(0x7ee05a);
inline constexpr engine::Color kOrange = engine::Color::Hex(0xffa133);
inline constexpr engine::Color kGold = engine::Color::Hex(0xffc93c);
inline constexpr engine::Color kRed = engine::Color::Hex(0xff4a5a);
inline constexpr engine::Color kCream = engine::Color::Hex(0xfff4e0);
inline constexpr engine::Color kInk = engine::Color::Hex(0x1a1433);
}  // namespace palette

}  // namespace art
