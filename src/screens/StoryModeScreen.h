#pragma once
// StoryModeScreen: pick a week and a difficulty, see the week's songs and best result, and start the week, or
// try a week that is not open yet. A week is open when it is the first one or when every song in it has been
// unlocked.
//
// Best score and grade of a week are read at the week number, where the win screen stores them.

#include <set>
#include <string>
#include <vector>

#include "content/ContentIds.h"
#include "core/GameConst.h"
#include "engine/object/Handle.h"
#include "ui/UIPanel.h"

namespace engine {
class Image;
class Object;
class Text;
struct Sprite;
}  // namespace engine

struct WeekConfig;

class StoryModeScreen : public UIPanel {
 public:
  engine::Handle<engine::Image> Background;
  engine::Handle<engine::Text> txtStoryName;
  engine::Handle<engine::Text> txtScore;
  engine::Handle<engine::Text> txtSong;
  engine::Handle<engine::Text> txtDiff;
  engine::Handle<engine::Object> btnStart;
  engine::Handle<engine::Object> btnLock;
  engine::Handle<engine::Image> imgStory;
  engine::Handle<engine::Image> imgPerfect;
  // Picture names by saved grade value; an empty name (grade 0, none yet) hides imgPerfect.
  std::vector<std::string> sprPerfect;
  int32_t selectedWeek = 0;
  Difficult selectedDiff = Difficult::EASY;
  const WeekConfig* weekConfig = nullptr;

  static StoryModeScreen* Show();

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::StoryModeScreen; }
  // Always starts at week 0, EASY.
  void OnAppear();
  void LoadData();
  // Whether the selected week can be started without a trial.
  [[nodiscard]] bool IsWeekOpen() const;

  void ButtonLeftSong();
  void ButtonRightSong();
  void ButtonLeftDiff();
  void ButtonRightDiff();
  void ButtonStart();
  // Starts the week as Start does, without opening it.
  void ButtonTry();
  void ButtonBack();

 private:
  void StartWeek();
  // The atlas picture of that name, or nullptr (logged once per name), so that the screen keeps what it shows
  // rather than turning into a blank rectangle.
  const engine::Sprite* Picture(const std::string& name);
  std::set<std::string> missingPictures_;
  [[nodiscard]] int32_t WeekCount() const;
};
