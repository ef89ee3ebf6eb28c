#pragma once
// QuickStart: starts the game the command line asked for (--mode, --song, --week, --diff) as the menus
// would — the selection set, the play screen shown fresh, the game started, the menu music stopped — once
// start-up has reached the main screen.

#include <optional>
#include <string>

#include "content/ContentIds.h"
#include "content/ContentLoad.h"
#include "core/GameConst.h"
#include "engine/object/Component.h"

struct SongConfig;

class QuickStart : public engine::Component {
 public:
  struct Request {
    MODE_PLAY mode = MODE_PLAY::FREE_PLAY;
    int song = -1;  // -1: the mode's default (free play: song 1; story: the week's first song)
    int week = -1;  // -1: week 0
    Difficult diff = Difficult::EASY;
  };
  // What this run was asked for (the game run sets it when it starts); none: the menus.
  [[nodiscard]] static std::optional<Request>& requested();

  // From the command line's words ("free", "story", "endless"; "easy", "normal", "hard"; -1 for not
  // given) into `request`. False with `error` set for a word it does not know (`request` then none); an empty
  // mode asks for nothing.
  static bool Parse(const std::string& mode, int song, int week, const std::string& diff,
                    std::optional<Request>& request, std::string& error);

  // Whether the catalogue can start the request: its song and week exist, a story song is one of its week's, and
  // the song has a chart at the difficulty. False with `error` naming what is missing and what to pass instead.
  static bool Check(const Request& request, const content::Catalogue& catalogue, std::string& error);

  // Sets the selection and starts the game now.
  static void StartGame(const Request& request);
  // The analytics event the menus send when they start `mode` with the selection now in the context.
  static void LogStartAsTheMenusDo(MODE_PLAY mode, const SongConfig& song);

  // Seconds start-up may take to show its main screen before the game starts anyway.
  static constexpr float kWaitForMenusSeconds = 2.0f;

 protected:
  void Update() override;

 private:
  float waited_ = 0;
};
