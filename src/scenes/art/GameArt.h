#pragma once
// The game's pictures, drawn from shapes and text into the renderer's atlas the first time each is shown, and
// kept in the disk cache (when the game has set its folder) so a later run reads them instead. A PNG at
// assets/art/NAME.png replaces the drawn picture of that name (same name, its own size).
//
// Names (SpriteAtlas::Get):
//   arrow_left arrow_down arrow_up arrow_right        the falling notes, one colour per lane
//   arrow_target_left ... arrow_target_right          the outlined target arrows on the target line
//   lane_button_left ... lane_button_right            the round lane buttons (pressed look: lane_button_*_pressed)
//   hold_body_left ... hold_body_right                the tail of a hold note (stretch vertically)
//   hit_effect_left ... hit_effect_right              the burst shown where a note is hit
//   rating_miss rating_good rating_perfect            the hit-rating pictures
//   grade_1 ... grade_6                               perfect grades (D C B A S SS)
//   icon_gold icon_life icon_lock icon_pause icon_settings icon_close icon_play icon_back
//   count_three count_two count_one count_go          the countdown pictures
//   star_on star_off                                  lit and unlit stars
//   toggle_on toggle_off                              switch pictures for the settings
//   wheel wheel_pointer                               the lucky wheel with its prizes (segment k under the
//                                                     pointer after a turn of -60·k degrees) and its pointer
//   week_cover_0 ... week_cover_<kWeekCount - 1>      story week covers, one per KEZ_Week value
//   bg_menu bg_stage_0 ... bg_stage_5                 full-screen backgrounds, 540 × 960 pixels: stretch them
//                                                     over the screen (in world space exactly the camera's view)
//   avatar_NAME                                       one per character of assets/catalogue/characters.json:
//                                                     the whole figure on a clear background, 384 × 384
//   panel panel_dark panel_light                      sliced panels (48 px borders): violet and dark take light
//                                                     text, panel_light (cream) takes kInk text
//   button_green button_blue button_red button_yellow button_grey   sliced buttons (40 px borders), white text
//   badge progress_back progress_fill white circle_soft
//
// The palette (ui/Palette.h): deep violet night stage, lanes in pink / cyan / lime / orange, warm gold for rewards.

#include <string>
#include <vector>

#include "core/Lanes.h"
#include "engine/object/Math.h"
#include "ui/Palette.h"

namespace engine {
class Renderer;
}

namespace art {

// The lane table's colour and picture name of a lane (0 left, 1 down, 2 up, 3 right; others read lane 0).
[[nodiscard]] engine::Color LaneColor(int lane);
[[nodiscard]] const char* LaneName(int lane);  // "left", "down", "up", "right"

// Draws every picture into renderer.atlas(); files in `artDir` (default assets/art) replace drawn ones.
// `charactersJson`: the character catalogue for the avatars (missing file: no avatars, one log line); a
// character with a skeleton in `skeletonDir` gets its rest pose as avatar, the others a drawn figure (which
// the picture opponents also use on stage). Returns the number of pictures registered.
int BuildGameArt(engine::Renderer& renderer, const std::string& artDir, const std::string& charactersJson,
                 const std::string& skeletonDir);
// The same with the default asset folder.
int BuildGameArt(engine::Renderer& renderer);

}  // namespace art
