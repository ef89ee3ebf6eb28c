#pragma once
// The menu music: gentle looping tracks (pad, arpeggio, soft beat). Each loop is rendered round a circle, so
// whatever rings past its end is already sounding at its start and the loop joins without a click.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audio {

// The track name the menus ask for.
inline constexpr std::string_view kMenuTrackName = "menu";
inline constexpr int kMenuTrackVariants = 2;

// Interleaved 48 kHz stereo of one loop of variant `variant` (0 … kMenuTrackVariants − 1).
[[nodiscard]] std::vector<float> RenderMenuTrack(int variant);
// A clip of the loop, rendered off the main thread on its first load request.
[[nodiscard]] std::shared_ptr<engine::AudioClip> MakeMenuTrack(int variant);

}  // namespace audio
