/*
 * Turns a chart into a time-ordered list of sounding notes and measures how long its music lasts;
 * the length is worked out from that same list, so a note with no lane adds nothing to it.
 */
#include "content/MusicNotes.h"

#include <algorithm>

#include "content/NoteTiming.h"

namespace content {

std::vector<MusicNote> MusicNotesOf(const Song& song) {
  std::vector<MusicNote> out;
  for (const Notes& section : song.notes)
    for (const SectionNotes& note : section.sectionData) {
      const LaneAssignment lane = LaneOf(note.pos, section.mustHitSection);
      if (lane.lane < 0) continue;
      // A hold sounds while its tail is drawn crossing the line, not for its length in ms.
      out.push_back({lane.lane, lane.owner, MusicSecondsFor(note.timeStart, song),
                     HoldTailSeconds(note.length, song.bpm, song.speed)});
    }
  std::stable_sort(out.begin(), out.end(),
                   [](const MusicNote& a, const MusicNote& b) { return a.musicSeconds < b.musicSeconds; });
  return out;
}

double MusicLengthSeconds(const Song& song) {
  // Written as a negated test so that a bpm that is not a number also gives 0.
  if (!(song.bpm > 0.f)) return 0.0;
  // One step is a quarter of a beat: at 150 bpm it lasts 0.1 s, so a 16-step section lasts 1.6 s.
  const double stepSeconds = 15.0 / song.bpm;
  double steps = 0.0;
  for (const Notes& section : song.notes) steps += std::max(0, section.lengthInSteps);
  double length = steps * stepSeconds;
  for (const MusicNote& note : MusicNotesOf(song))
    length = std::max(length, note.musicSeconds + note.holdSeconds + 4.0 * stepSeconds);
  return length;
}

}  // namespace content
