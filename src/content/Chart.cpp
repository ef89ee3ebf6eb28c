/*
 * Decodes a note's lane code into a lane and an owner, and counts the player's notes through that
 * same decoding, so the two cannot disagree.
 */
#include "content/Chart.h"

namespace content {

LaneAssignment LaneOf(int32_t pos, bool mustHitSection) {
  if (pos >= 0 && pos <= 3) return {pos, mustHitSection ? NoteOwner::Player : NoteOwner::Opponent};
  if (pos >= 4 && pos <= 7) return {pos - 4, mustHitSection ? NoteOwner::Opponent : NoteOwner::Player};
  if (pos == -4) return {0, NoteOwner::Opponent};
  if (pos >= -3 && pos <= -1) return {-pos, NoteOwner::Automatic};
  // Codes -5 to -7 repeat lanes 1 to 3: -6 gives -(-6 + 4) = 2, the same lane as -2.
  if (pos >= -7 && pos <= -5) return {-(pos + 4), NoteOwner::Automatic};
  return {-1, NoteOwner::Opponent};
}

int32_t PlayerNoteCount(const Song& song) {
  int32_t count = 0;
  for (const Notes& section : song.notes)
    for (const SectionNotes& note : section.sectionData)
      // Automatic moves (negative codes) play themselves, so they never count, whatever the section's side.
      if (LaneOf(note.pos, section.mustHitSection).owner == NoteOwner::Player) ++count;
  return count;
}

}  // namespace content
