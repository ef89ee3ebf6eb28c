#pragma once
// How chart time, note travel and music time relate. The chart clock starts at 0 when a game starts; the
// music starts MusicDelaySeconds later; a note released at its timeStart falls from the spawn line to the
// target line at kNoteSpeedMoveDefault x speed, so it crosses the line exactly at its time in the music.

#include "content/Chart.h"

namespace content {

inline constexpr float kNoteSpawnY = 4.5f;
inline constexpr float kNoteTargetY = -3.5f;
// The note template's base speed in world units per second along y (down). The gameplay note template
// uses this value; the build step's timeStart depends on it.
inline constexpr float kNoteSpeedMoveDefault = -4.0f;

// Seconds from the chart clock's start to the music's start.
[[nodiscard]] inline double MusicDelaySeconds(double noteDelay, double speed) { return noteDelay + 2.0 / (speed + 0.1); }
[[nodiscard]] inline double MusicDelaySeconds(const Song& song) { return MusicDelaySeconds(song.noteDelay, song.speed); }

// Seconds a note takes from the spawn line to the target line.
[[nodiscard]] inline double TravelSeconds(double speed) {
  return (kNoteSpawnY - kNoteTargetY) / (-kNoteSpeedMoveDefault * speed);
}

// How long a hold's tail takes to pass the target line: the tail is 2 world units a beat of its `lengthMs`
// and falls at the note's speed. The hold scores for that long, and the song's music sounds it that long.
[[nodiscard]] inline double HoldTailSeconds(double lengthMs, double bpm, double speed) {
  if (!(lengthMs > 0) || !(speed > 0)) return 0.0;
  return 2.0 * (lengthMs * bpm / 60000.0) / (-kNoteSpeedMoveDefault * speed);
}

// The chart-clock release time of a note that must reach the target line `musicSeconds` into the music.
[[nodiscard]] inline double TimeStartFor(double musicSeconds, double noteDelay, double speed) {
  return MusicDelaySeconds(noteDelay, speed) + musicSeconds - TravelSeconds(speed);
}
// The inverse: when, in the music, a note released at `timeStart` reaches the target line.
[[nodiscard]] inline double MusicSecondsFor(double timeStart, const Song& song) {
  return timeStart + TravelSeconds(song.speed) - MusicDelaySeconds(song);
}

}  // namespace content
