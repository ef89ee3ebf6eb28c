/*
 * Lets the player step through weeks and difficulties and start the week shown. The selection is
 * held in selectedWeek and selectedDiff; the arrow buttons change one of them and call LoadData,
 * which looks the week up again and redraws the panel from it. IsWeekOpen and StartWeek rely on
 * the weekConfig found there, so a change of week must be followed by LoadData. Start and Try both
 * end in StartWeek, which copies the selection into the context and opens the play screen.
 */
#include "screens/StoryModeScreen.h"

#include <set>
#include <string>

#include "audio/AudioAssistant.h"
#include "content/Catalogue.h"
#include "core/ConfigManager.h"
#include "core/Context.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/object/Log.h"
#include "engine/object/Object.h"
#include "engine/render/Sprite.h"
#include "screens/PlayScreen.h"
#include "screens/MainScreen.h"
#include "screens/ScreenLinks.h"
#include "services/AnalyticManager.h"
#include "ui/GUIManager.h"

namespace {

GameData* Data() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->Data.get() : nullptr;
}

// The entry at `index`, 0 for a list too short to hold it (a record older than the catalogue).
int32_t At(const std::vector<int32_t>& list, int32_t index) {
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : 0;
}

}  // namespace

const engine::Sprite* StoryModeScreen::Picture(const std::string& name) {
  if (name.empty()) return nullptr;
  const engine::Sprite* picture = engine::SpriteAtlas::Get(name);
  // The insert reports true only for a name not yet in the set, so redrawing the same week does
  // not repeat the warning.
  if (!picture && missingPictures_.insert(name).second) {
    engine::log::Warning("StoryModeScreen: no picture named '" + name +
                         "' in the atlas; add it to the game art or as assets/art/" + name + ".png");
  }
  return picture;
}

StoryModeScreen* StoryModeScreen::Show() {
  GUIManager* gui = GUIManager::Instance();
  StoryModeScreen* panel = gui ? gui->NewPanel<StoryModeScreen>(UI_PANEL::StoryModeScreen) : nullptr;
  if (!panel) return nullptr;
  panel->OnAppear();
  return panel;
}

void StoryModeScreen::OnAppear() {
  UIPanel::OnAppear(0);
  selectedWeek = 0;
  selectedDiff = Difficult::EASY;
  LoadData();
}

int32_t StoryModeScreen::WeekCount() const {
  ConfigManager* config = ConfigManager::Instance();
  return config ? int32_t(config->Weeks.size()) : 0;
}

void StoryModeScreen::LoadData() {
  ConfigManager* config = ConfigManager::Instance();
  weekConfig = config ? config->GetWeek(KEZ_Week(selectedWeek)) : nullptr;
  // For a week that is not found the texts and pictures stay as they were, and the null weekConfig
  // makes StartWeek do nothing.
  if (!weekConfig) return;
  const WeekConfig& week = *weekConfig;

  if (engine::Image* background = Background.get()) {
    if (const engine::Sprite* picture = Picture(week.Background)) background->sprite = picture;
  }
  if (engine::Text* name = txtStoryName.get()) name->text = week.Name;

  // Without a saved record both stay 0, which shows as score 0 and grade 0.
  int32_t score = 0, grade = 0;
  if (GameData* data = Data()) {
    score = At(data->ScoreList(MODE_PLAY::STORY_MODE, selectedDiff), selectedWeek);
    grade = At(data->PerfectList(MODE_PLAY::STORY_MODE, selectedDiff), selectedWeek);
  }
  if (engine::Text* text = txtScore.get()) text->text = std::to_string(score);
  if (engine::Image* perfect = imgPerfect.get()) {
    // A grade outside sprPerfect, such as 7 in a list of seven names, gives an empty name and is
    // drawn like no grade at all.
    const std::string& picture =
        grade >= 0 && size_t(grade) < sprPerfect.size() ? sprPerfect[size_t(grade)] : std::string();
    if (picture.empty()) {
      perfect->sprite = nullptr;
    } else {
      perfect->SetSprite(picture);
    }
    // Without a grade there is nothing to draw (an image without a picture would be a plain rectangle).
    perfect->SetEnabled(perfect->sprite != nullptr);
  }

  if (engine::Text* songs = txtSong.get()) {
    std::string lines;
    // The line break depends on the index and not on the song, so a song that is not found leaves
    // an empty line and the others keep their places.
    for (size_t i = 0; i < week.ListSongs.size(); ++i) {
      const SongConfig* song = week.GetSongConfig(int(i));
      if (i > 0) lines += "\n";
      if (song) lines += song->Name;
    }
    songs->text = lines;
  }
  if (engine::Text* diff = txtDiff.get()) diff->text = std::string(ToString(selectedDiff));

  const bool open = IsWeekOpen();
  if (engine::Object* start = btnStart.get()) start->SetActive(open);
  if (engine::Object* lock = btnLock.get()) lock->SetActive(!open);
  if (engine::Image* cover = imgStory.get()) {
    // Without a picture of its own, the cover falls back to a name built from the week's ID, such
    // as week_cover_3 for ID 3. If that is not in the atlas either, the previous cover stays.
    const engine::Sprite* picture = Picture(week.Cover);
    if (!picture) picture = Picture("week_cover_" + std::to_string(int32_t(week.ID)));
    if (picture) cover->sprite = picture;
  }
}

// Week 0 is open before the catalogue or the record is asked. For the others one locked song
// closes the whole week, and a song beyond the end of ListUnlockSong, as in a record shorter than
// the catalogue, counts as locked.
bool StoryModeScreen::IsWeekOpen() const {
  if (selectedWeek == 0) return true;
  if (!weekConfig) return false;
  GameData* data = Data();
  if (!data) return false;
  for (KEZ_Song song : weekConfig->ListSongs) {
    const auto index = size_t(song);
    if (index >= data->ListUnlockSong.size() || !data->ListUnlockSong[index]) return false;
  }
  return true;
}

void StoryModeScreen::ButtonLeftSong() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  const int32_t count = WeekCount();
  if (count <= 0) return;
  // The weeks form a ring: with 7 weeks, left from 0 goes to 6, and ButtonRightSong goes from 6 to
  // 0.
  selectedWeek = selectedWeek <= 0 ? count - 1 : selectedWeek - 1;
  LoadData();
}

void StoryModeScreen::ButtonRightSong() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  const int32_t count = WeekCount();
  if (count <= 0) return;
  selectedWeek = selectedWeek >= count - 1 ? 0 : selectedWeek + 1;
  LoadData();
}

void StoryModeScreen::ButtonLeftDiff() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  // The step of one relies on the difficulties having consecutive values with EASY lowest and HARD
  // highest; the two ends are caught first, so the cast stays in range.
  selectedDiff = selectedDiff == Difficult::EASY ? Difficult::HARD : Difficult(int32_t(selectedDiff) - 1);
  LoadData();
}

void StoryModeScreen::ButtonRightDiff() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  selectedDiff = selectedDiff == Difficult::HARD ? Difficult::EASY : Difficult(int32_t(selectedDiff) + 1);
  LoadData();
}

void StoryModeScreen::ButtonStart() {
  AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
  StartWeek();
}

void StoryModeScreen::ButtonTry() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  StartWeek();
}

void StoryModeScreen::ButtonBack() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  MainScreen::Show();
}

void StoryModeScreen::StartWeek() {
  // A week without songs is broken content (the catalogue check refuses it); nothing could be played.
  if (!weekConfig || weekConfig->ListSongs.empty()) return;
  // The selection is written before Show and the start event, so that code reading the context
  // during either finds the new week. IsWeekOpen is not asked here, which is what lets ButtonTry
  // start a closed week.
  Context::Current().modePlay = MODE_PLAY::STORY_MODE;
  Context::Current().selectedWeek = KEZ_Week(selectedWeek);
  Context::Current().selectedSong = weekConfig->ListSongs.front();
  Context::Current().selectedDiff = selectedDiff;
  PlayScreen::Show(true);
  if (EventGlobalManager* events = EventGlobalManager::Instance()) events->OnStartPlay.Dispatch();
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->StopBackgroundMusic();
  AnalyticManager::LogPlaySong(ToString(weekConfig->ID), MODE_PLAY::STORY_MODE, selectedDiff);
}
