#pragma once
// The four lanes, left to right, in one table: what each is called, the name its pictures and skeletons carry,
// its colour and its column on the play field. Whatever names, draws or places a lane reads it here.
//
// The lanes' names and their default keys and pad buttons belong to the input system's map
// (engine::LaneKeyMap), which names the lanes in its own refusals and cannot see the game: the table takes the
// names from there, and the default bindings are that map's own (engine::LaneKeyMap{}).

#include <array>
#include <string_view>

#include "engine/input/LaneKeyMap.h"
#include "engine/object/Math.h"

namespace lanes {

inline constexpr int kCount = engine::LaneKeyMap::kLanes;

struct Lane {
  std::string_view name;       // "Left": what the player reads
  std::string_view assetName;  // "left": arrow_left, lane_button_left, hit_effect_left, ...
  engine::Color color;
  float x;  // world x of the lane's column
};

inline constexpr std::array<Lane, kCount> kLanes{{
    {engine::LaneKeyMap::kLaneNames[0], "left", engine::Color::Hex(0xff4f9a), -2.1f},
    {engine::LaneKeyMap::kLaneNames[1], "down", engine::Color::Hex(0x33d6ff), -0.7f},
    {engine::LaneKeyMap::kLaneNames[2], "up", engine::Color::Hex(0x7ee05a), 0.7f},
    {engine::LaneKeyMap::kLaneNames[3], "right", engine::Color::Hex(0xffa133), 2.1f},
}};

// Lane `lane`'s row; a number outside 0..3 reads lane 0, as the pictures of an unknown lane always have.
[[nodiscard]] constexpr const Lane& At(int lane) { return kLanes[(lane >= 0 && lane < kCount) ? size_t(lane) : 0]; }

// Each lane's x, in lane order.
[[nodiscard]] constexpr std::array<float, kCount> Xs() {
  std::array<float, kCount> out{};
  for (int lane = 0; lane < kCount; ++lane) out[size_t(lane)] = kLanes[size_t(lane)].x;
  return out;
}

// The lane a script or command names: its number or its name in any case ("2", "up", "Up"); -1 for none.
[[nodiscard]] int FromName(std::string_view text);

}  // namespace lanes
