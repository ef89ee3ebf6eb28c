#pragma once
// The menu music: gentle looping tracks (pad, arpeggio, soft beat). Each loop is rendered round a circle, so
// whatever rings past its end is already sounding at its start and the loop joins without a click.

#include <cstdint>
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
// Raise when the menu synthesis changes the sound of a loop: cached loops made before are then made again.
inline constexpr std::string_view kMenuSynthVersion = "menu synth 1";
// The key of a loop in the disk cache: a hash of everything that makes it.
[[nodiscard]] uint64_t MenuTrackCacheKey(int variant);
// A clip of the loop, made off the main thread on its first load request: read from the disk cache when it
// holds this loop, else synthesised (and kept there for the next run).
[[nodiscard]] std::shared_ptr<engine::AudioClip> MakeMenuTrack(int variant);

}  // namespace audio
