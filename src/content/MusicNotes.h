#pragma once
// A chart as music: every note with the moment it reaches the target line, in seconds of the song's music.
// The song-music synthesiser plays from this, so the melody sounds each note as it crosses the line.

#include <cstdint>
#include <vector>

#include "content/Chart.h"
#include "content/ContentIds.h"

namespace content {

struct MusicNote {
  int32_t lane = 0;  // 0 Left, 1 Down, 2 Up, 3 Right
  NoteOwner owner = NoteOwner::Opponent;
  double musicSeconds = 0.0;  // when the note reaches the target line, from the start of the music
  double holdSeconds = 0.0;   // how long its tail takes to cross the line (HoldTailSeconds); 0 for a tap note
};

// The notes of a chart in order of musicSeconds (chart order among equal times). Codes outside -7 ... 7 are
// left out: they show no lane.
[[nodiscard]] std::vector<MusicNote> MusicNotesOf(const Song& song);

// How long the music of a chart runs: all its sections (lengthInSteps sixteenths each at its bpm), and at
// least until the last note and its hold are over plus one beat.
[[nodiscard]] double MusicLengthSeconds(const Song& song);

}  // namespace content
