#pragma once
// The music of a song that ships without a music file, made from its chart: drums at the chart's tempo, a bass
// line and a pad on a four-bar chord loop, and a melody that sounds each note at the moment it reaches the
// target line (player, opponent and automatic notes each in their own voice; holds sustained), then a one-bar
// ending. The same score always gives the same samples.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audio {

enum class NoteVoice : int32_t { Player = 0, Opponent = 1, Automatic = 2 };

struct ScoreNote {
  int32_t lane = 0;           // 0 Left, 1 Down, 2 Up, 3 Right; other values are not sounded
  NoteVoice voice = NoteVoice::Player;
  double musicSeconds = 0;    // when the note reaches the target line, from the start of the music
  double holdSeconds = 0;     // 0 for a tap
};

struct SongScore {
  float bpm = 120.f;
  double lengthSeconds = 0;   // the chart's part of the music; the ending follows it
  std::vector<ScoreNote> notes;
};

// Which parts to render (tools and tests listen to one at a time).
struct SongStems {
  bool drums = true;
  bool bass = true;
  bool pad = true;
  bool melody = true;
  bool echo = true;
};

// One bar of the final chord, then the ring-out.
[[nodiscard]] double SongEndingSeconds(float bpm);
[[nodiscard]] int64_t SongFrames(const SongScore& score);
// Interleaved 48 kHz stereo, SongFrames(score) frames long.
[[nodiscard]] std::vector<float> RenderSong(const SongScore& score, const SongStems& stems = {});
// The same music as 16-bit samples (AudioClip::ToPcm16 of RenderSong's), made without ever holding the whole
// song as float.
[[nodiscard]] std::vector<int16_t> RenderSong16(const SongScore& score);
// A clip of the song's music, held as 16-bit samples, rendered off the main thread on its first load request.
[[nodiscard]] std::shared_ptr<engine::AudioClip> MakeSongClip(std::string name, SongScore score);

}  // namespace audio
