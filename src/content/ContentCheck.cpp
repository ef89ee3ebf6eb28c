/*
 * Checks a whole catalogue and returns what is wrong with it as a list of problems, so one run can
 * report many faults at once. The walk goes characters, then songs with their charts, then weeks,
 * and that order matters: a song's enemy and a week's songs are looked up among the IDs gathered
 * by the earlier passes. Each chart gets its own pass, which tests the header values, then the
 * size limits, then the notes one by one in playing order. The yes-or-no limit test at the end
 * uses the same limits and the same length measurement as the full check, so the two must be
 * changed together.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "content/ContentLoad.h"
#include "content/NoteTiming.h"

namespace content {

namespace {

// How long a chart's music runs, as MusicLengthSeconds measures it (every section's steps, and at least until
// the last note's hold is over plus one beat), without building its note list: the check runs on every load.
double ChartSeconds(const Song& song) {
  // Written as a negated comparison so that a NaN tempo returns 0 as well, along with zero and
  // negative ones, before the division below.
  if (!(song.bpm > 0.f)) return 0.0;
  // A step is a quarter of a beat: 60 / bpm / 4. At bpm 120 that is 0.125 s, so a 16-step section
  // lasts 2 s.
  const double stepSeconds = 15.0 / song.bpm;
  double steps = 0.0;
  double length = 0.0;
  for (const Notes& section : song.notes) {
    // A negative section length counts as zero here, so it cannot shorten the total; CheckChart
    // reports it separately.
    steps += std::max(0, section.lengthInSteps);
    for (const SectionNotes& note : section.sectionData) {
      if (note.pos < -7 || note.pos > 7) continue;
      // Hold lengths are in ms, everything else in seconds, and 4 steps make the closing beat.
      // With a NaN sum std::max keeps its first argument, so such a note leaves the length
      // unchanged, while an infinite one makes the chart infinitely long and so over the limit.
      length = std::max(length, MusicSecondsFor(note.timeStart, song) + note.length / 1000.0 + 4.0 * stepSeconds);
    }
  }
  return std::max(length, steps * stepSeconds);
}

// Gives "song 7 (MidnightKiln)" for a known value and "song 99 (no such value)" for one that
// ToString has no name for, so a record with a bad ID can still be identified by its number.
template <class Id>
std::string Label(const char* kind, Id id) {
  const auto value = static_cast<int32_t>(id);
  std::string name(ToString(id));
  return std::string(kind) + " " + std::to_string(value) + (name.empty() ? " (no such value)" : " (" + name + ")");
}

std::string DiffName(std::size_t index) { return std::string(ToString(static_cast<Difficult>(index))); }

// Shortens the six decimals of std::to_string: "1.500000" becomes "1.5" and "120.000000" first
// "120." and then "120". The zeros of a whole number survive because trimming stops at the point,
// and "nan" or "inf" pass through unchanged.
std::string Num(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// `source`: the chart came from source text, so problems speak of its rows ([time ms, lane code, hold ms]).
void CheckChart(const Song& song, const std::string& file, const std::string& record, bool source,
                std::vector<Problem>& out) {
  const std::string noteWord = source ? " row " : " note ";
  const std::string timeField = source ? "sectionNotes time" : "timeStart";
  const std::string posField = source ? "sectionNotes lane code" : "pos";
  const std::string lengthField = source ? "sectionNotes hold" : "length";
  // Turns a stored start time back into what the author wrote: source rows hold music time in ms,
  // so the value goes through MusicSecondsFor and is rounded to a whole ms. Otherwise the stored
  // seconds are shown as they are.
  auto shown = [&](float t) {
    if (!source) return Num(t) + " s";
    return Num(std::round(MusicSecondsFor(t, song) * 1000.0)) + " ms";
  };
  auto add = [&](const std::string& where, const std::string& field, const std::string& message) {
    out.push_back({file, record + where, field, message});
  };
  // Both tests are needed: the negated comparison catches NaN, zero and negatives, and isfinite
  // catches infinity, which is greater than 0.
  if (!(song.bpm > 0.f) || !std::isfinite(song.bpm)) add("", "bpm", "must be a positive tempo, got " + Num(song.bpm));
  if (!(song.speed > 0.f) || !std::isfinite(song.speed))
    add("", "speed", "must be a positive scroll speed, got " + Num(song.speed));
  if (!std::isfinite(song.noteDelay) || song.noteDelay < 0.f)
    add("", "noteDelay", "must be 0 or more seconds, got " + Num(song.noteDelay));

  // Only the section sizes are added up, so even a huge chart is measured without visiting its
  // notes.
  std::size_t noteCount = 0;
  for (const Notes& section : song.notes) noteCount += section.sectionData.size();
  if (song.notes.size() > ContentLimits::kSectionsPerChart)
    add("", "notes", "has " + std::to_string(song.notes.size()) + " sections; a chart may have at most " +
                         std::to_string(ContentLimits::kSectionsPerChart) + " (split the song)");
  if (noteCount > ContentLimits::kNotesPerChart)
    add("", "sectionNotes", "the chart has " + std::to_string(noteCount) + " notes; a chart may have at most " +
                                std::to_string(ContentLimits::kNotesPerChart));
  // Such a chart is refused whole; checking each of its notes would only bury that in a line per note.
  if (noteCount > ContentLimits::kNotesPerChart || song.notes.size() > ContentLimits::kSectionsPerChart) return;
  for (std::size_t s = 0; s < song.notes.size(); ++s) {
    const int32_t steps = song.notes[s].lengthInSteps;
    if (steps < 0 || steps > ContentLimits::kStepsPerSection)
      add(" section " + std::to_string(s), "lengthInSteps",
          "is " + std::to_string(steps) + "; a section runs 0 to " + std::to_string(ContentLimits::kStepsPerSection) +
              " steps (16 is one bar)");
  }
  // The length means nothing without a usable tempo and speed, and those already have their own
  // problems by now. WithinLimits uses the same condition.
  if (song.bpm > 0.f && std::isfinite(song.bpm) && song.speed > 0.f && std::isfinite(song.speed)) {
    const double seconds = ChartSeconds(song);
    // Negated so that a length that is not a number would be reported too, not just one above the
    // limit.
    if (!(seconds <= ContentLimits::kSongSeconds))
      add("", "notes", "the song runs " + Num(std::round(seconds)) + " s; a song may run at most " +
                           Num(ContentLimits::kSongSeconds) + " s (check bpm, lengthInSteps and the note times)");
  }

  // Positions are kept as indices and only spelled out for a problem: the whole catalogue is checked on
  // every load, so the sound path must not build strings per note.
  struct At {
    std::size_t section = 0, note = 0;
  };
  auto whereOf = [&](At at) { return " section " + std::to_string(at.section) + noteWord + std::to_string(at.note); };
  // The latest note seen in one lane, with its end including the hold. Each new note is compared
  // with this one alone, so a hold that covers several later notes is reported once, against the
  // first of them.
  struct LaneTail {
    bool used = false;
    float start = 0.f;
    float end = 0.f;
    At at;
  };
  LaneTail lastInLane[3][4];
  // Starts below every finite time, so the first note can never count as out of order and
  // previousAt is not read before it has been set.
  float previous = -INFINITY;
  At previousAt;
  for (std::size_t s = 0; s < song.notes.size(); ++s) {
    const Notes& section = song.notes[s];
    for (std::size_t n = 0; n < section.sectionData.size(); ++n) {
      const SectionNotes& note = section.sectionData[n];
      const At at{s, n};
      // Skipped before it can become `previous` or a lane's tail: comparisons with NaN are false,
      // so it would silently switch off the order and overlap tests for the notes after it.
      if (!std::isfinite(note.timeStart)) {
        add(whereOf(at), timeField, "is " + Num(note.timeStart) + ", not a finite number of ms");
        continue;
      }
      if (note.timeStart < previous)
        add(whereOf(at), timeField,
            shown(note.timeStart) + " comes before the previous note (" + shown(previous) + " at" +
                whereOf(previousAt) + "); sections and their notes must be in playing order");
      if (note.timeStart < 0.f)
        add(whereOf(at), timeField,
            "is " + shown(note.timeStart) + ": the note would have to be released " + Num(-note.timeStart) +
                " s before the chart starts, so it would reach the target line late; start the first notes "
                "later or raise noteDelay");
      // Only moves forward, so one misplaced late note does not lower the bar. With starts 1, 3, 2
      // and 2.5 s, both 2 and 2.5 are reported as coming before the note at 3.
      if (note.timeStart >= previous) {
        previous = note.timeStart;
        previousAt = at;
      }
      // Comes after the time tests, so a note with a bad lane code still takes part in the playing
      // order but never reaches LaneOf, whose result indexes lastInLane directly.
      if (note.pos < -7 || note.pos > 7) {
        add(whereOf(at), posField, "lane code " + std::to_string(note.pos) + " is outside -7 ... 7");
        continue;
      }
      if (!std::isfinite(note.length) || note.length < 0.f)
        add(whereOf(at), lengthField, "hold length must be 0 or more ms, got " + Num(note.length));
      const LaneAssignment lane = LaneOf(note.pos, section.mustHitSection);
      LaneTail& tail = lastInLane[static_cast<int>(lane.owner)][lane.lane];
      // A negative or NaN hold, already reported above, counts as 0 here, since std::max returns
      // its first argument for both. The lane test can then go on with a plain tap.
      const float end = note.timeStart + std::max(0.f, note.length) / 1000.f;
      if (tail.used) {
        // Half a millisecond of tolerance, in seconds. A hold from 1.0 to 1.5 s clashes with a
        // next note at 1.5, since merely touching counts, but not with one at 1.501. Starts closer
        // than this are a duplicate, blamed on the later note; an overlapping hold is blamed on
        // the earlier one, whose length has to change.
        constexpr float kSameTime = 0.0005f;
        if (std::fabs(note.timeStart - tail.start) < kSameTime)
          add(whereOf(at), posField,
              "lane " + std::to_string(lane.lane) + " already has a note at this time (" + whereOf(tail.at).substr(1) +
                  "); move or remove one");
        else if (tail.end >= note.timeStart - kSameTime)
          add(whereOf(tail.at), lengthField,
              "the hold runs into the next note of lane " + std::to_string(lane.lane) + " (" + whereOf(at).substr(1) +
                  "); shorten it");
      }
      tail = {true, note.timeStart, end, at};
    }
  }
}

}  // namespace

std::vector<Problem> CheckCatalogue(const Catalogue& catalogue, const std::string& file) {
  // With the last flag false, chart problems name this one file and speak of notes and seconds,
  // not of source rows.
  return CheckCatalogue(catalogue, CheckFiles{file, file, file, false});
}

std::vector<Problem> CheckCatalogue(const Catalogue& c, const CheckFiles& files) {
  std::vector<Problem> out;

  // Maps each ID to the first position that uses it. emplace leaves an existing entry alone, so
  // with the same ID at positions 4, 9 and 12 both later records are reported as clashing with 4.
  std::map<int32_t, std::size_t> characterAt;
  for (std::size_t i = 0; i < c.Characters.size(); ++i) {
    const CharacterConfig& ch = c.Characters[i];
    const std::string record = Label("character", ch.ID);
    if (ToString(ch.ID).empty())
      out.push_back({files.characters, record, "ID",
                     "is not a KEZ_Character value (0 ... " + std::to_string(kCharacterCount - 1) + ")"});
    if (auto [it, added] = characterAt.emplace(static_cast<int32_t>(ch.ID), i); !added)
      out.push_back({files.characters, record, "ID",
                     "is also used by the character at position " + std::to_string(it->second) +
                         " of the list; give each character its own value"});
  }

  std::map<int32_t, std::size_t> songAt;
  for (std::size_t i = 0; i < c.Songs.size(); ++i) {
    const SongConfig& song = c.Songs[i];
    const std::string record = Label("song", song.ID);
    if (auto [it, added] = songAt.emplace(static_cast<int32_t>(song.ID), i); !added)
      out.push_back({files.songs, record, "ID",
                     "is also used by the song at position " + std::to_string(it->second) +
                         " of the list; give each song its own value"});
    // A single gap shifts all that follows: a list holding 0 to 4, then 6 and 7, is reported at
    // positions 5 and 6, though only value 5 is absent.
    if (static_cast<int32_t>(song.ID) != static_cast<int32_t>(i))
      out.push_back({files.songs, record, "ID",
                     "is at position " + std::to_string(i) +
                         " of the song list; songs must carry the values 0, 1, 2 ... in list order, since saved "
                         "per-song lists are indexed by value"});
    if (ToString(song.ID).empty())
      out.push_back({files.songs, record, "ID",
                     "is not a KEZ_Song value (0 ... " + std::to_string(kSongCount - 1) + ")"});
    if (!characterAt.count(static_cast<int32_t>(song.Enemy)))
      out.push_back({files.songs, record, "Enemy",
                     Label("character", song.Enemy) + " has no record; add it to the characters or pick another"});
    if (song.Datas.size() != 3)
      out.push_back({files.songs, record, "Datas",
                     "has " + std::to_string(song.Datas.size()) + " entries; a song needs exactly three (EASY, NORMAL, HARD)"});
    for (std::size_t d = 0; d < song.Datas.size(); ++d) {
      const SongDiff& diff = song.Datas[d];
      // Entries past the third have no difficulty name, so they are labelled by index, as in
      // "Datas 3". Their charts are still checked.
      const std::string diffRecord = record + " " + (d < 3 ? DiffName(d) : "Datas " + std::to_string(d));
      if (d < 3 && static_cast<std::size_t>(diff.Diff) != d)
        out.push_back({files.songs, diffRecord, "Diff",
                       "entry " + std::to_string(d) + " says " + std::string(ToString(diff.Diff)) +
                           "; Datas is indexed by difficulty, so entry " + std::to_string(d) + " must be " + DiffName(d)});
      // A chart without a DataFile falls back to the songs file, so a problem always has a file to
      // point to.
      const std::string& chartFile = files.chartsByDataFile && !diff.DataFile.empty() ? diff.DataFile : files.songs;
      CheckChart(diff.SongData.song, chartFile, diffRecord, files.chartsByDataFile, out);
    }
  }

  std::map<int32_t, std::size_t> weekAt;
  for (std::size_t i = 0; i < c.Weeks.size(); ++i) {
    const WeekConfig& week = c.Weeks[i];
    const std::string record = Label("week", week.ID);
    const auto value = static_cast<int32_t>(week.ID);
    if (auto [it, added] = weekAt.emplace(value, i); !added)
      out.push_back({files.weeks, record, "ID",
                     "is also used by the week at position " + std::to_string(it->second) +
                         " of the list; give each week its own value"});
    if (ToString(week.ID).empty())
      out.push_back({files.weeks, record, "ID",
                     "is not a KEZ_Week value (0 ... " + std::to_string(kWeekCount - 1) + ")"});
    for (std::size_t k = 0; k < week.ListSongs.size(); ++k)
      if (!songAt.count(static_cast<int32_t>(week.ListSongs[k])))
        out.push_back({files.weeks, record, "ListSongs",
                       "entry " + std::to_string(k) + ": " + Label("song", week.ListSongs[k]) + " has no record"});
    // Week 0 is exempt from the fixed grouping. Week 1 must hold 1, 2, 3 and week 16 must hold 46,
    // 47, 48; comparing whole vectors catches a wrong count, a wrong song and a wrong order
    // together.
    if (value > 0) {
      // The win screen moves on to the next week by song value, so week n must be songs 3n-2, 3n-1, 3n.
      std::vector<KEZ_Song> expected;
      for (int32_t k = 3 * value - 2; k <= 3 * value; ++k) expected.push_back(static_cast<KEZ_Song>(k));
      if (week.ListSongs != expected) {
        std::string list;
        for (KEZ_Song s : week.ListSongs) list += (list.empty() ? "" : ", ") + std::to_string(static_cast<int32_t>(s));
        out.push_back({files.weeks, record, "ListSongs",
                       "is [" + list + "]; week " + std::to_string(value) + " must hold exactly the songs " +
                           std::to_string(3 * value - 2) + ", " + std::to_string(3 * value - 1) + ", " +
                           std::to_string(3 * value) + " in that order"});
      }
    }
  }
  return out;
}

}  // namespace content

namespace content {

bool WithinLimits(const Song& song) {
  if (song.notes.size() > ContentLimits::kSectionsPerChart) return false;
  std::size_t noteCount = 0;
  for (const Notes& section : song.notes) {
    noteCount += section.sectionData.size();
    if (section.lengthInSteps < 0 || section.lengthInSteps > ContentLimits::kStepsPerSection) return false;
  }
  // Tested before ChartSeconds, which visits each note, so an oversized chart is turned down on
  // its counts alone.
  if (noteCount > ContentLimits::kNotesPerChart) return false;
  // A tempo or speed that is no number is its own problem; the length is only measured with usable ones.
  if (!(song.bpm > 0.f) || !std::isfinite(song.bpm) || !(song.speed > 0.f) || !std::isfinite(song.speed)) return true;
  return ChartSeconds(song) <= ContentLimits::kSongSeconds;
}

}  // namespace content
