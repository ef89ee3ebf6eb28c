#pragma once
// Our eight sound effects, synthesised: each short, starting and ending on silence, and unlike the others.
//   CONFIRM   two bright rising bell notes          TOUCH  a soft, very short blip
//   GAME_OVER a slow falling minor line             WIN    a rising major arpeggio landing on a chord
//   THREE, TWO, ONE  countdown blips climbing an A major triad;  GO  the octave above, as a ringing chord

#include <memory>
#include <vector>

#include "core/GameConst.h"
#include "engine/audio/AudioClip.h"

class AudioClipManager;

namespace audio {

// Interleaved 48 kHz stereo; empty for NONE.
[[nodiscard]] std::vector<float> RenderSoundEffect(TYPE_SOUND type);
// nullptr for NONE.
[[nodiscard]] std::shared_ptr<engine::AudioClip> MakeSoundEffect(TYPE_SOUND type);
// The hit sound: a dry 30 ms click, loud at its first frame so that it marks the press exactly.
[[nodiscard]] std::vector<float> RenderHitClick();
[[nodiscard]] std::shared_ptr<engine::AudioClip> MakeHitClick();
// A registry with one entry per effect the game triggers.
[[nodiscard]] std::shared_ptr<AudioClipManager> MakeSoundLibrary();

}  // namespace audio
