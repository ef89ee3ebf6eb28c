#pragma once
// Builds the audio assistant's scene object as the game ships it: five sources (the menu source looping, all at
// full volume until the settings relay reports the saved levels), the synthesised effect registry, and the menu
// tracks, all named kMenuTrackName, with the first one set on the menu source.

#include "audio/AudioAssistant.h"
#include "engine/object/Object.h"

namespace audio {

// A new object "AudioAssistant" under `parent` (a root of the active scene when nullptr).
AudioAssistant* BuildAudioAssistant(engine::Object* parent = nullptr);

}  // namespace audio
