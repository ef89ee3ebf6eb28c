// lanebeat_chartgen ASSET_DIR: writes the shipped song catalogue (catalogue/songs.json, catalogue/weeks.json)
// and every source chart (charts/<song>-<difficulty>.json). Deterministic: the same program writes the same
// bytes on every machine (own random generator, no library distributions, integer-only decisions).
//
// A chart is written bar by bar, one section per bar (16 steps). Songs are built from a few rhythmic motifs
// arranged into a form (verses and choruses); each phrase is called by the opponent and answered by the
// player with the same rhythm and a varied melody, so sections trade sides the way a sing-off does.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/ContentIds.h"

namespace {

// [SECTION] Deterministic randomness

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0xD1B54A32D192ED03ull) { Next(); }
  uint64_t Next() {  // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 ... n-1
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  // true with probability percent/100
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  uint64_t state_;
};

// [SECTION] The catalogue

struct SongInfo {
  const char* display;
};

constexpr std::array<const char*, kSongCount> kSongDisplay = {
    "First Steps",
    "Copper Skies", "Lantern Run", "Sugar Static",
    "Tin Roof Stomp", "Velvet Gears", "Hollow Pines",
    "Midnight Kiln", "Glass Orchard", "Rust Bucket Boogie",
    "Cloud Ledger", "Pepper Comet", "Marble Drift",
    "Thimble Storm", "Orbit Cafe", "Saltwater Dash",
    "Brass Beetle", "Foxfire Lane", "Kettle Drum Parade",
    "Quartz Quarrel", "Mossy Machine", "Zephyr Zone",
    "Pixel Picnic", "Cinder Waltz", "Mango Monsoon",
    "Tundra Tango", "Goblin Garage", "Starling Step",
    "Basalt Bounce", "Jelly Junction", "Willow Wire",
    "Cobalt Carnival", "Honeycomb Heist", "Ferris Fever",
    "Lunar Laundry", "Prism Patrol", "Acorn Arcade",
    "Volcano Velour", "Nimbus Noodle", "Sprocket Spree",
    "Toffee Thunder", "Ember Echo", "Puddle Party",
    "Garnet Gallop", "Whistle Wharf", "Cactus Circuit",
    "Ivory Ignition", "Raccoon Riot", "Final Flare",
    "Bonus Blender", "Tangerine Tide", "Meteor Marmalade", "Spiral Sprint", "Echo Engine",
};

constexpr std::array<const char*, kWeekCount> kWeekDisplay = {
    "Warm-Up",          "Harbor Lights",   "Foundry Fire",      "Orchard Breeze", "Skyline Rush",
    "Bazaar Bustle",    "Glacier Glide",   "Carnival Night",    "Jungle Drums",   "Observatory",
    "Dockyard Shuffle", "Canyon Echoes",   "Greenhouse Groove", "Citadel Siege",  "Lagoon Drift",
    "Tramline Express", "Summit Showdown",
};

constexpr const char* kDiffName[3] = {"EASY", "NORMAL", "HARD"};
constexpr const char* kDiffFile[3] = {"easy", "normal", "hard"};

std::string Lower(std::string_view name) {
  std::string s(name);
  if (!s.empty()) s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}

std::string ChartFile(int song, int diff) {
  return "charts/" + Lower(ToString(static_cast<KEZ_Song>(song))) + "-" + kDiffFile[diff] + ".json";
}

// Week of a song (0 for the tutorial, -1 for the free-play-only songs).
int WeekOf(int song) {
  if (song == 0) return 0;
  if (song <= 48) return (song + 2) / 3;
  return -1;
}

int EnemyOf(int song) {
  if (song == 0) return 0;
  const int week = WeekOf(song);
  if (week > 0) return song % 3 == 0 ? 17 + (week - 1) % 14 : week;
  return 20 + (song - 49) * 2;  // the free-play songs bring back a few of the week finalists
}

int RoundTo(double v, int step) { return static_cast<int>(std::lround(v / step)) * step; }

int PriceOf(int song) {
  if (song == 0) return 0;
  const int base = RoundTo(150.0 * std::pow(song, 1.2), 50);
  return song >= 49 ? base + 1000 : base;
}

int RewardOf(int song, int diff) {
  static constexpr double kScale[3] = {1.0, 1.6, 2.4};
  const double base = song == 0 ? 20.0 : 60.0 + 4.0 * song;
  return RoundTo(base * kScale[diff], 5);
}

// Tempo rises gently through the catalogue, with each song's own lean.
int BpmOf(int song) {
  if (song == 0) return 100;
  Rng rng(1000 + static_cast<uint64_t>(song));
  const int bpm = 92 + song * 2 + rng.Below(41) - 20;
  return std::clamp(bpm, 80, 200);
}

// Scroll speed in hundredths: 1.00 ... 3.00, faster on harder charts and later songs.
int SpeedHundredths(int song, int diff) {
  if (song == 0) return 100 + diff * 20;
  Rng rng(2000 + static_cast<uint64_t>(song) * 3 + static_cast<uint64_t>(diff));
  static constexpr int kBase[3] = {100, 140, 190};
  const int v = kBase[diff] + song * (diff + 1) * 10 / 12 + rng.Below(21);
  return std::clamp(v, 100, 300);
}

// Song length in bars: about 60-150 s of music (the tutorial about 40 s).
int BarsOf(int song, int bpm) {
  const double barSeconds = 240.0 / bpm;
  double seconds = 40.0;
  if (song > 0) {
    Rng rng(3000 + static_cast<uint64_t>(song));
    seconds = 72.0 + rng.Below(60) + song * 0.3;
  }
  int bars = static_cast<int>(std::lround(seconds / barSeconds));
  return std::max(bars, 8);
}

// [SECTION] Charts

struct Row {
  int step;  // from the start of the music, in sixteenth notes
  int code;  // lane code as written
  int holdSteps;
};

struct Section {
  bool mustHit = false;
  std::vector<Row> rows;
};

// One bar's rhythm: 16 steps, 'x' a note.
using Pattern = const char*;

constexpr Pattern kEasyPatterns[] = {
    "x...x...x...x...", "x.......x.......", "x...x...x.......", "x.......x...x...",
    "x...x.......x...", "x...............", "x.......x...x.x.", "x...x.x.x.......",
};
constexpr Pattern kNormalPatterns[] = {
    "x...x.x.x...x...", "x..x..x.x...x...", "x.x.x...x.x.x...", "x...x..xx...x...",
    "x..x..x...x.x...", "x.x...x.x.x.....", "x...x.x...x.x.x.", "x..x....x..x..x.",
};
constexpr Pattern kHardPatterns[] = {
    "x.xxx.x.x.xxx.x.", "x.x.x.xxx.x.x...", "x..x..x.xxxx.x..", "xx..x.x.xx..x.x.",
    "x.x.xx.xx.x.x.x.", "x..x..x.x.x.xxx.", "x.xx.xx.x.xx.x..", "xxx.x...xxx.x.x.",
};

struct Tier {
  const Pattern* patterns;
  int patternCount;
  double minGapSeconds;  // closest two notes of one side may come
  int chordPercent;      // on strong beats
  int holdPercent;       // on a note followed by room
  int autoPerPhrasePercent;
  int interjectPerPhrasePercent;
  bool holdAcrossTaps;
};

Tier TierOf(int diff, int song) {
  // Later songs lean a little harder within their difficulty.
  const int lean = song / 12;
  switch (diff) {
    case 0: return {kEasyPatterns, 8, 0.34, 2 + lean, 18 + lean, 18, 12, false};
    case 1: return {kNormalPatterns, 8, 0.19, 10 + lean * 2, 16 + lean, 25, 18, true};
    default: return {kHardPatterns, 8, 0.115, 22 + lean * 3, 20 + lean, 30, 24, true};
  }
}

// A motif: the rhythm and melody of a phrase of `bars` bars, as (step within phrase, lane).
struct Motif {
  int bars = 2;
  std::vector<std::pair<int, int>> notes;
};

constexpr double kRepeatSeconds = 0.3;

// The tutorial: never more than a note a beat, a little more of them at each difficulty.
constexpr Pattern kGentlePatterns[3][2] = {
    {"x.......x.......", "x.......x......."},
    {"x...x...x.......", "x.......x......."},
    {"x...x...x...x...", "x...x...x......."},
};

Motif MakeMotif(Rng& rng, const Tier& tier, int bars, double stepSeconds, bool gentle, int gentleLevel) {
  Motif motif;
  motif.bars = bars;
  int lane = rng.Below(4);
  int direction = rng.Chance(50) ? 1 : -1;
  double lastTime = -1e9;
  for (int bar = 0; bar < bars; ++bar) {
    // The last bar of a phrase breathes: a lighter pattern from the same tier, often the first ones.
    const int patternIndex = gentle ? bar % 2 : (bar == bars - 1 ? rng.Below(4) : rng.Below(tier.patternCount));
    Pattern pattern = gentle ? kGentlePatterns[gentleLevel][bar % 2] : tier.patterns[patternIndex];
    for (int step = 0; step < 16; ++step) {
      if (pattern[step] != 'x') continue;
      const int at = bar * 16 + step;
      const double time = at * stepSeconds;
      if (time - lastTime < tier.minGapSeconds - 1e-9) continue;
      const double previousTime = lastTime;
      lastTime = time;
      if (gentle) {
        lane = (at / 4) % 4;  // walk Left, Down, Up, Right on the beat
      } else {
        // Melody: mostly steps to the next lane, sometimes a leap or a repeat, turning at the edges.
        const int previousLane = lane;
        const int roll = rng.Below(100);
        if (roll < 55) lane += direction;
        else if (roll < 75) lane += 2 * direction;
        else if (roll < 85) direction = -direction;
        else lane = rng.Below(4);
        if (lane > 3) { lane = 6 - lane; direction = -1; }
        if (lane < 0) { lane = -lane; direction = 1; }
        lane = std::clamp(lane, 0, 3);
        // The same lane twice in quick succession is hard on a phone: only at a comfortable distance.
        if (lane == previousLane && time - previousTime < kRepeatSeconds) lane = previousLane + (previousLane < 3 ? 1 : -1);
      }
      motif.notes.push_back({at, lane});
    }
  }
  return motif;
}

// The player's answer: the same rhythm, the melody kept, mirrored or shifted.
int Answer(int lane, int variant) {
  switch (variant) {
    case 1: return 3 - lane;
    case 2: return (lane + 1) % 4;
    default: return lane;
  }
}

// Keeps charts playable: per side and lane, when the lane is free again (in steps).
class LaneBook {
 public:
  bool Free(int owner, int lane, int step) const { return busyUntil_[owner][lane] < step; }
  void Take(int owner, int lane, int step, int holdSteps) { busyUntil_[owner][lane] = step + holdSteps; }
  // Holds leave at least one free step before the next note of the lane.
  int RoomAfter(const std::vector<int>& nextSteps, int step) const {
    for (int s : nextSteps)
      if (s > step) return s - step - 1;
    return 1 << 20;
  }

 private:
  std::array<std::array<int, 4>, 3> busyUntil_{{{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}};
};

enum Owner { kPlayer = 0, kOpponent = 1, kAuto = 2 };

struct ChartBuilder {
  Rng rng;
  Tier tier;
  double stepSeconds;
  std::vector<Section> sections;
  LaneBook book;

  // Adds a phrase's notes for one side, starting at bar `firstBar`, and fills its sections.
  void Phrase(const Motif& motif, int firstBar, bool player, int variant, bool gentle, bool duet) {
    const Owner owner = player ? kPlayer : kOpponent;
    const int base = firstBar * 16;
    // Steps of the phrase's notes per lane, to size holds.
    std::array<std::vector<int>, 4> laneSteps;
    for (auto [at, lane] : motif.notes) laneSteps[Answer(lane, player ? variant : 0)].push_back(base + at);
    for (std::size_t i = 0; i < motif.notes.size(); ++i) {
      const int at = base + motif.notes[i].first;
      const int lane = Answer(motif.notes[i].second, player ? variant : 0);
      const int nextAny = i + 1 < motif.notes.size() ? base + motif.notes[i + 1].first : base + motif.bars * 16;
      const bool strong = (at % 8) == 0;
      Section& section = sections[static_cast<std::size_t>(at / 16)];
      if (!book.Free(owner, lane, at)) continue;
      int hold = 0;
      // EASY holds end before the next note of any lane; harder charts may hold one lane while tapping others.
      const int phraseEnd = base + motif.bars * 16;
      const int laneRoom = std::min(book.RoomAfter(laneSteps[lane], at), phraseEnd - at - 1);
      const int room = tier.holdAcrossTaps ? laneRoom : std::min(laneRoom, nextAny - at - 1);
      if (!gentle && room >= 3 && rng.Chance(tier.holdPercent)) hold = std::min(room - 1, 2 + rng.Below(6));
      if (gentle && room >= 6 && rng.Chance(30)) hold = 4;
      book.Take(owner, lane, at, hold);
      section.rows.push_back({at, lane, hold});
      if (!gentle && strong && rng.Chance(tier.chordPercent)) {
        // A second lane at the same time, away from the first.
        const int other = (lane + 2 + rng.Below(2)) % 4;
        if (book.Free(owner, other, at) && book.RoomAfter(laneSteps[other], at) >= 1) {
          book.Take(owner, other, at, 0);
          section.rows.push_back({at, other, 0});
        }
      }
    }
    // Opponent harmony under a chorus answer: the opponent joins the player on some off-beats.
    if (duet) {
      for (std::size_t i = 0; i + 1 < motif.notes.size(); ++i) {
        const int at = base + motif.notes[i].first + 2;
        if (at >= base + motif.notes[i + 1].first || !rng.Chance(35)) continue;
        const int lane = rng.Below(4);
        if (!book.Free(kOpponent, lane, at)) continue;
        book.Take(kOpponent, lane, at, 0);
        sections[static_cast<std::size_t>(at / 16)].rows.push_back({at, lane + 4, 0});
      }
    }
    // A few notes that nobody taps: the player's character sings along in the opponent's phrase (-1 ... -7),
    // or the opponent throws in a line of its own in the player's phrase (-4).
    if (!gentle || !player) {
      const int percent = player ? tier.interjectPerPhrasePercent : tier.autoPerPhrasePercent;
      if (rng.Chance(percent)) {
        const int at = base + (motif.bars - 1) * 16 + 14;
        if (player) {
          if (book.Free(kOpponent, 0, at)) {
            book.Take(kOpponent, 0, at, 0);
            sections[static_cast<std::size_t>(at / 16)].rows.push_back({at, -4, 0});
          }
        } else {
          const int lane = 1 + rng.Below(3);
          const int code = rng.Chance(50) ? -lane : -(lane + 4);
          if (book.Free(kAuto, lane, at)) {
            book.Take(kAuto, lane, at, 0);
            sections[static_cast<std::size_t>(at / 16)].rows.push_back({at, code, 0});
          }
        }
      }
    }
  }
};

struct Chart {
  int bpm;
  int speedHundredths;
  std::vector<Section> sections;
};

Chart MakeChart(int song, int diff) {
  const int bpm = BpmOf(song);
  const int bars = BarsOf(song, bpm);
  const double stepSeconds = 15.0 / bpm;
  ChartBuilder b{Rng(static_cast<uint64_t>(song) * 7919 + static_cast<uint64_t>(diff) * 104729 + 17),
                 TierOf(diff, song), stepSeconds, {}, {}};
  b.sections.resize(static_cast<std::size_t>(bars));
  const bool gentle = song == 0;

  // Phrases of two bars; one on slow EASY charts, where a bar is already long enough to remember.
  const int phraseBars = (!gentle && diff == 0 && bpm < 110) ? 1 : 2;
  Motif motifs[3];
  for (int i = 0; i < 3; ++i) motifs[i] = MakeMotif(b.rng, b.tier, phraseBars, stepSeconds, gentle, diff);
  // The chorus leans harder than the verses, as a later song of the same difficulty would.
  const Tier chorusTier = diff == 0 ? b.tier : TierOf(diff, song + 12);
  Motif chorus = MakeMotif(b.rng, chorusTier, phraseBars, stepSeconds, gentle, diff);

  // Form: verse A A B A, chorus C C, with a breather bar between parts.
  const int form[] = {0, 0, 1, 0, 3, 3, -1, 2, 1, 0, 3, 3, -1};
  int bar = 1;  // bar 0 is the count-in: no notes, so the first note never has to be released early
  int part = 0;
  int variantSeed = 0;
  while (bar + 2 * phraseBars <= bars - 1) {
    const int which = form[part % std::size(form)];
    ++part;
    if (which < 0) {
      b.sections[static_cast<std::size_t>(bar)].mustHit = bar % 2 == 0;
      ++bar;  // breather
      continue;
    }
    const Motif& motif = which == 3 ? chorus : motifs[which];
    const int variant = gentle ? 0 : (variantSeed++ + song) % 3;
    for (int i = 0; i < phraseBars; ++i) b.sections[static_cast<std::size_t>(bar + i)].mustHit = false;
    b.Phrase(motif, bar, false, 0, gentle, false);
    bar += phraseBars;
    for (int i = 0; i < phraseBars; ++i) b.sections[static_cast<std::size_t>(bar + i)].mustHit = true;
    b.Phrase(motif, bar, true, variant, gentle, which == 3 && diff == 2);
    bar += phraseBars;
  }
  // Last bar: the player holds the final note.
  if (bar < bars) {
    Section& last = b.sections[static_cast<std::size_t>(bar)];
    last.mustHit = true;
    const int at = bar * 16;
    if (b.book.Free(kPlayer, 1, at)) last.rows.push_back({at, 1, gentle ? 4 : 8});
  }
  for (Section& s : b.sections)
    std::stable_sort(s.rows.begin(), s.rows.end(), [](const Row& a, const Row& c) { return a.step < c.step; });
  return {bpm, SpeedHundredths(song, diff), std::move(b.sections)};
}

// [SECTION] Writing

// Milliseconds with up to three decimals, without trailing zeros.
std::string Ms(double ms) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", ms);
  std::string s(buf);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string ChartJson(const Chart& chart) {
  const double stepMs = 15000.0 / chart.bpm;
  std::ostringstream o;
  o << "{\"song\": {\n";
  o << "  \"bpm\": " << chart.bpm << ",\n";
  o << "  \"speed\": " << chart.speedHundredths / 100 << "." << (chart.speedHundredths % 100 < 10 ? "0" : "")
    << chart.speedHundredths % 100 << ",\n";
  o << "  \"needsVoices\": false,\n";
  o << "  \"noteDelay\": 0,\n";
  o << "  \"notes\": [\n";
  for (std::size_t i = 0; i < chart.sections.size(); ++i) {
    const Section& s = chart.sections[i];
    o << "    {\"lengthInSteps\": 16, \"mustHitSection\": " << (s.mustHit ? "true" : "false") << ", \"sectionNotes\": [";
    for (std::size_t r = 0; r < s.rows.size(); ++r) {
      const Row& row = s.rows[r];
      o << (r ? ", " : "") << "[" << Ms(row.step * stepMs) << ", " << row.code << ", " << Ms(row.holdSteps * stepMs)
        << "]";
    }
    o << "]}" << (i + 1 < chart.sections.size() ? "," : "") << "\n";
  }
  o << "  ]\n}}\n";
  return o.str();
}

std::string SongsJson() {
  std::ostringstream o;
  o << "{\"songs\": [\n";
  for (int i = 0; i < kSongCount; ++i) {
    const int week = WeekOf(i);
    // The game art draws six stages; weeks take them in turn, the songs of no week the last one.
    const std::string background = "bg_stage_" + std::to_string(week >= 0 ? week % 6 : 5);
    o << "  {\"ID\": " << Quote(ToString(static_cast<KEZ_Song>(i))) << ", \"Name\": " << Quote(kSongDisplay[i])
      << ", \"Music\": \"\", \"Price\": " << PriceOf(i)
      << ", \"Enemy\": " << Quote(ToString(static_cast<KEZ_Character>(EnemyOf(i))))
      << ", \"HotIndex\": " << (i * 23) % kSongCount << ", \"Background\": " << Quote(background)
      << ", \"EnemyShakeCamera\": " << (i > 0 && i % 4 == 0 ? "true" : "false") << ",\n   \"Datas\": [";
    for (int d = 0; d < 3; ++d)
      o << (d ? ", " : "") << "{\"Diff\": \"" << kDiffName[d] << "\", \"Reward\": " << RewardOf(i, d)
        << ", \"DataFile\": " << Quote(ChartFile(i, d)) << "}";
    o << "]}" << (i + 1 < kSongCount ? "," : "") << "\n";
  }
  o << "]}\n";
  return o.str();
}

std::string WeeksJson() {
  std::ostringstream o;
  o << "{\"weeks\": [\n";
  for (int w = 0; w < kWeekCount; ++w) {
    o << "  {\"ID\": " << Quote(ToString(static_cast<KEZ_Week>(w))) << ", \"Name\": " << Quote(kWeekDisplay[w])
      << ", \"Cover\": " << Quote("week_cover_" + std::to_string(w))
      << ", \"Background\": " << Quote("bg_stage_" + std::to_string(w % 6)) << ", \"ListSongs\": [";
    if (w == 0) o << Quote(ToString(KEZ_Song::Tutorial));
    else
      for (int k = 0; k < 3; ++k) o << (k ? ", " : "") << Quote(ToString(static_cast<KEZ_Song>(3 * w - 2 + k)));
    o << "]}" << (w + 1 < kWeekCount ? "," : "") << "\n";
  }
  o << "]}\n";
  return o.str();
}

bool Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lanebeat_chartgen ASSET_DIR   (writes catalogue/songs.json, weeks.json, charts/)\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  bool ok = Write(root / "catalogue/songs.json", SongsJson()) && Write(root / "catalogue/weeks.json", WeeksJson());
  for (int song = 0; song < kSongCount && ok; ++song)
    for (int diff = 0; diff < 3 && ok; ++diff) ok = Write(root / ChartFile(song, diff), ChartJson(MakeChart(song, diff)));
  if (!ok) {
    std::fprintf(stderr, "lanebeat_chartgen: cannot write under %s\n", argv[1]);
    return 1;
  }
  return 0;
}
