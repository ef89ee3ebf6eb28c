/*
 * Turns a command-line request into a running game without a tap in the menus. Parse makes a
 * Request from the words, Check tests one against a catalogue, and Update waits for a screen to be
 * up before it hands the pending request to StartGame. That pending request lives in the current
 * run's context, shared by whoever sets it and the component that uses it up once. StartGame does
 * not call Check; it only makes sure that the week and song it needs can be found.
 */
#include "screens/QuickStart.h"

#include "audio/AudioAssistant.h"
#include "core/ConfigManager.h"
#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/object/Time.h"
#include "screens/PlayScreen.h"
#include "services/AnalyticManager.h"
#include "ui/GUIManager.h"

namespace {

// The run's request, given by the game run when it starts.
struct QuickStartRequest {
  std::optional<QuickStart::Request> request;
};

}  // namespace

// The reference points into the run's context, so writing or resetting it changes what Update sees
// next.
std::optional<QuickStart::Request>& QuickStart::requested() {
  return engine::Engine::Current().ctx().ensure<QuickStartRequest>().request;
}

bool QuickStart::Parse(const std::string& mode, int song, int week, const std::string& diff,
                       std::optional<Request>& requested, std::string& error) {
  // Cleared first, so that a failing return leaves no request even when the caller passed one
  // already filled.
  requested.reset();
  // Without a mode the remaining arguments are ignored, and the result is success with no request.
  if (mode.empty()) return true;
  Request r;
  if (mode == "free") r.mode = MODE_PLAY::FREE_PLAY;
  else if (mode == "story") r.mode = MODE_PLAY::STORY_MODE;
  else if (mode == "endless") r.mode = MODE_PLAY::ENDLESS_MODE;
  else {
    error = "--mode wants free, story or endless, not '" + mode + "'";
    return false;
  }
  if (diff.empty() || diff == "easy") r.diff = Difficult::EASY;
  else if (diff == "normal") r.diff = Difficult::NORMAL;
  else if (diff == "hard") r.diff = Difficult::HARD;
  else {
    error = "--diff wants easy, normal or hard, not '" + diff + "'";
    return false;
  }
  // Song and week are copied as given, -1 included; Check is where they are compared with the
  // catalogue.
  r.song = song;
  r.week = week;
  requested = r;
  return true;
}

// Uses the same defaults as StartGame, so that what is tested is what would be started: free play
// without a song tests song 1, story without a week tests week 0 and its first listed song. Stops
// at the first problem, so `error` names one at a time.
bool QuickStart::Check(const Request& r, const content::Catalogue& catalogue, std::string& error) {
  // Songs are matched by their ID, not by their position in the list.
  auto findSong = [&](int value) -> const SongConfig* {
    for (const SongConfig& s : catalogue.Songs)
      if (int(s.ID) == value) return &s;
    return nullptr;
  };
  auto hasWeek = [&](int value) {
    for (const WeekConfig& w : catalogue.Weeks)
      if (int(w.ID) == value) return true;
    return false;
  };
  // Free play does not play a week, but the selection keeps it: one the catalogue lacks is refused all the same.
  if (r.mode == MODE_PLAY::FREE_PLAY && r.week >= 0 && !hasWeek(r.week)) {
    error = "the catalogue has no week " + std::to_string(r.week) + "; pass --week with a value from 0 to " +
            std::to_string(int(catalogue.Weeks.size()) - 1);
    return false;
  }
  const SongConfig* song = nullptr;
  switch (r.mode) {
    case MODE_PLAY::FREE_PLAY: {
      const int value = r.song < 0 ? 1 : r.song;
      song = findSong(value);
      if (!song) {
        error = "the catalogue has no song " + std::to_string(value) + "; pass --song with a value from 0 to " +
                std::to_string(int(catalogue.Songs.size()) - 1);
        return false;
      }
      break;
    }
    case MODE_PLAY::STORY_MODE: {
      const int value = r.week < 0 ? 0 : r.week;
      const WeekConfig* week = nullptr;
      for (const WeekConfig& w : catalogue.Weeks)
        if (int(w.ID) == value) week = &w;
      if (!week || week->ListSongs.empty()) {
        error = "the catalogue has no week " + std::to_string(value) + " with songs; pass --week with a value from 0 to " +
                std::to_string(int(catalogue.Weeks.size()) - 1);
        return false;
      }
      // A song given with the week must be in the week's list; one left out becomes the list's
      // first entry, which the loop below then finds.
      const int songValue = r.song >= 0 ? r.song : int(week->ListSongs.front());
      bool inWeek = false;
      for (KEZ_Song s : week->ListSongs) inWeek = inWeek || int(s) == songValue;
      if (!inWeek) {
        error = "song " + std::to_string(songValue) + " is not one of week " + std::to_string(value) +
                "'s songs; leave --song out to start the week from its first song";
        return false;
      }
      song = findSong(songValue);
      if (!song) {
        error = "the catalogue has no song " + std::to_string(songValue) + ", which week " + std::to_string(value) +
                " lists";
        return false;
      }
      break;
    }
    case MODE_PLAY::ENDLESS_MODE:
      if (r.song >= 0 || r.week >= 0) {
        error = "endless mode plays every song in turn; leave out --song and --week";
        return false;
      }
      song = findSong(int(KEZ_Song::Tutorial));
      if (!song) {
        error = "the catalogue has no song 0, where endless mode starts";
        return false;
      }
      break;
  }
  // Datas is indexed by difficulty, so a song with two entries has charts for the values 0 and 1
  // only. `song` is set here, because each of the three modes either finds one or returns.
  if (size_t(r.diff) >= song->Datas.size()) {
    error = "song " + std::to_string(int(song->ID)) + " has no chart at " + std::string(ToString(r.diff));
    return false;
  }
  return true;
}

// An error return leaves the mode, difficulty and week already written to the context, but shows
// no screen and dispatches no event.
void QuickStart::StartGame(const Request& r) {
  ConfigManager* config = ConfigManager::Instance();
  Context::Current().modePlay = r.mode;
  Context::Current().selectedDiff = r.diff;
  Context::Current().selectedWeek = KEZ_Week(r.week < 0 ? 0 : r.week);
  switch (r.mode) {
    case MODE_PLAY::FREE_PLAY: Context::Current().selectedSong = KEZ_Song(r.song < 0 ? 1 : r.song); break;
    case MODE_PLAY::STORY_MODE: {
      const WeekConfig* week = config->GetWeek(Context::Current().selectedWeek);
      if (!week || week->ListSongs.empty()) {
        engine::log::Error("QuickStart: the catalogue has no week " +
                           std::to_string(int(Context::Current().selectedWeek)) +
                           " with songs; pass --week with one of its weeks");
        return;
      }
      // A given song is taken as it is; that the week lists it is tested in Check, not here.
      Context::Current().selectedSong = r.song >= 0 ? KEZ_Song(r.song) : week->ListSongs.front();
      break;
    }
    case MODE_PLAY::ENDLESS_MODE: Context::Current().selectedSong = KEZ_Song::Tutorial; break;
  }
  const SongConfig* song = config->GetSong(Context::Current().selectedSong);
  if (!song) {
    engine::log::Error("QuickStart: the catalogue has no song " + std::to_string(int(Context::Current().selectedSong)) +
                       "; pass --song with a song value from assets/catalogue/songs.json");
    return;
  }
  PlayScreen::Show(true);
  EventGlobalManager::Instance()->OnStartPlay.Dispatch();
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->StopBackgroundMusic();
  LogStartAsTheMenusDo(r.mode, *song);
}

// Reads the difficulty and the week from the context, so the selection must be set before the
// call. Story mode logs the week's ID, and `song` matters to free play only.
void QuickStart::LogStartAsTheMenusDo(MODE_PLAY mode, const SongConfig& song) {
  // The events of the free-play Play button, the story Start button and the main screen's endless button.
  switch (mode) {
    case MODE_PLAY::FREE_PLAY:
      AnalyticManager::LogPlaySong(ToString(song.ID), mode, Context::Current().selectedDiff);
      break;
    case MODE_PLAY::STORY_MODE: {
      const ConfigManager* config = ConfigManager::Instance();
      const WeekConfig* week = config ? config->GetWeek(Context::Current().selectedWeek) : nullptr;
      if (week) AnalyticManager::LogPlaySong(ToString(week->ID), mode, Context::Current().selectedDiff);
      break;
    }
    case MODE_PLAY::ENDLESS_MODE: AnalyticManager::LogEvent(AnalyticManager::EVENT_PLAY_ENDLESS); break;
  }
}

void QuickStart::Update() {
  std::optional<Request>& requested = QuickStart::requested();
  if (!requested) {
    SetEnabled(false);
    return;
  }
  // Start-up shows the main screen once this scene is in; the game goes on top of it.
  waited_ += engine::Time::Current().unscaledDeltaTime;
  GUIManager* gui = engine::FindObjectOfType<GUIManager>(true);
  const bool menusUp = gui && gui->GetCurrentScreen();
  // Either condition is enough: a current screen lets the game start at once, and after 2 seconds
  // it starts with no screen up.
  if (!menusUp && waited_ < kWaitForMenusSeconds) return;
  // Copied before the reset, because `requested` refers to the stored value itself. The request is
  // cleared and the component disabled before StartGame, so a start that fails is not tried again
  // on the next frame.
  const Request r = *requested;
  requested.reset();
  SetEnabled(false);
  StartGame(r);
}
