#pragma once
// The built chart records the game plays: a `Song` of sections (`Notes`) of notes (`SectionNotes`).
// Times are seconds on the chart clock, hold lengths milliseconds, lane codes as authored (-7 ... 7).

#include <cstdint>
#include <vector>

namespace content {

// One note.
struct SectionNotes {
  float timeStart = 0.f;  // seconds from the start of the chart clock: when the note is placed at the top
  int32_t pos = 0;        // lane code (see LaneOf)
  float length = 0.f;     // hold length in ms; 0 for a tap note
};

// One section.
struct Notes {
  int32_t lengthInSteps = 16;
  bool mustHitSection = false;  // true: codes 0-3 are the player's, 4-7 the opponent's; false: the reverse
  // The source's raw rows [time ms, lane code, hold ms], as the build read them; not played, and left empty by
  // LoadCatalogue (the built file keeps them).
  std::vector<std::vector<float>> sectionNotes;
  std::vector<SectionNotes> sectionData;         // ascending timeStart
};

// One chart.
struct Song {
  float noteDelay = 0.f;  // extra seconds before the music starts, on top of MusicDelaySeconds' base
  std::vector<Notes> notes;
  float bpm = 120.f;
  bool needsVoices = false;
  float speed = 1.f;
};

struct SongData {
  Song song;
};

enum class NoteOwner : int32_t { Player = 0, Opponent = 1, Automatic = 2 };

struct LaneAssignment {
  int32_t lane = -1;  // 0 Left, 1 Down, 2 Up, 3 Right; -1 for a code outside -7 ... 7
  NoteOwner owner = NoteOwner::Opponent;
};

// Which lane a code lands in and whose note it is, given its section's `mustHitSection`.
[[nodiscard]] LaneAssignment LaneOf(int32_t pos, bool mustHitSection);

// Hold length in beats, as the notes use it.
[[nodiscard]] inline float HoldBeats(float lengthMs, float bpm) { return lengthMs * bpm / 60000.f; }

// The notes the player has to tap: the progress bar's and the perfect percentage's denominator.
[[nodiscard]] int32_t PlayerNoteCount(const Song& song);

}  // namespace content
