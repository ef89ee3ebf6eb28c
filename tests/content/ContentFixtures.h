/*
 * Builds test content from the inside out: Section makes one bar, SmallChart joins two bars, and
 * SmallCatalogue puts such a chart under every difficulty of every song. Everything is returned by
 * value, so a test may damage its copy freely. The values are chosen to pass CheckCatalogue, and
 * other tests rely on exact times, names and paths, so a change here can shift their expectations.
 */
#pragma once
// Small catalogues built in code, so each test can break exactly one thing.

#include <string>

#include "content/ContentLoad.h"
#include "content/NoteTiming.h"

namespace content_test {

inline content::Notes Section(bool mustHit, std::vector<content::SectionNotes> notes) {
  content::Notes section;
  section.mustHitSection = mustHit;
  // Keeps the same notes in both forms, row for row: {1.5 s, code 1} becomes {1500 ms, 1, length}.
  // The length is already in milliseconds and is copied as it is. This has to run before the move
  // below empties notes.
  for (const content::SectionNotes& n : notes) section.sectionNotes.push_back({n.timeStart * 1000.f, float(n.pos), n.length});
  section.sectionData = std::move(notes);
  return section;
}

// A sound chart: an opponent bar then a player bar, with one hold.
inline content::Song SmallChart() {
  content::Song song;
  song.bpm = 120.f;
  song.speed = 1.5f;
  song.notes.push_back(Section(false, {{1.0f, 0, 0.f}, {1.5f, 1, 0.f}, {2.0f, -2, 0.f}}));
  // The two notes at 3.0 s are in different lanes, so they form a chord and not a clash. The hold
  // in lane 1 lasts from 3.5 to 3.9 s.
  song.notes.push_back(Section(true, {{3.0f, 0, 0.f}, {3.0f, 3, 0.f}, {3.5f, 1, 400.f}, {4.0f, 2, 0.f}}));
  return song;
}

// Four songs (values 0-3), two weeks (0: song 0; 1: songs 1-3), two characters.
inline content::Catalogue SmallCatalogue() {
  content::Catalogue c;
  for (int i = 0; i < 2; ++i) {
    CharacterConfig ch;
    ch.ID = static_cast<KEZ_Character>(i);
    ch.Avatar = "avatar" + std::to_string(i);
    // Each character has either a skeleton or frame animation, not both.
    ch.SkeletonData = i == 0 ? "skel0" : "";
    ch.AnimData = i == 0 ? "" : "anim1";
    ch.Name = "Character " + std::to_string(i);
    c.Characters.push_back(ch);
  }
  for (int i = 0; i < 4; ++i) {
    SongConfig song;
    song.ID = static_cast<KEZ_Song>(i);
    song.Name = "Song " + std::to_string(i);
    song.Price = 100 * i;
    song.Enemy = static_cast<KEZ_Character>(i % 2);
    // Runs 3, 2, 1, 0, against the list order, so sorting by it gives a visibly different result.
    song.HotIndex = 3 - i;
    song.EnemyShakeCamera = i == 2;
    for (int d = 0; d < 3; ++d) {
      SongDiff diff;
      diff.Diff = static_cast<Difficult>(d);
      diff.Reward = 10 * (d + 1);
      diff.DataFile = "charts/song" + std::to_string(i) + "-" + std::to_string(d) + ".json";
      diff.SongData.song = SmallChart();
      song.Datas.push_back(diff);
    }
    c.Songs.push_back(song);
  }
  WeekConfig w0;
  w0.ID = KEZ_Week::Warmup;
  w0.Name = "Week 0";
  w0.ListSongs = {KEZ_Song::Tutorial};
  WeekConfig w1;
  w1.ID = static_cast<KEZ_Week>(1);
  w1.Name = "Week 1";
  // The check expects week 1 to list songs 1 to 3 in this order.
  w1.ListSongs = {KEZ_Song(1), KEZ_Song(2), KEZ_Song(3)};
  c.Weeks = {w0, w1};
  return c;
}

}  // namespace content_test
