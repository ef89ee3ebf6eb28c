// `lanebeat gallery` section "play_panels": the play screen in a story game and in an endless run, and each
// popup of a game (countdown, pause, settings, rating, message, no connection) over it, as PNGs for review.

#include <filesystem>
#include <functional>
#include <memory>

#include "core/ConfigManager.h"
#include "core/Context.h"
#include "core/GameManager.h"
#include "engine/canvas/Canvas.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"
#include "engine/object/Time.h"
#include "engine/render/Gallery.h"
#include "engine/render/Renderer.h"
#include "gameplay/ObjectMove.h"
#include "screens/PlayScreen.h"
#include "scenes/PanelLayers.h"
#include "scenes/panels/PanelGalleries.h"
#include "screens/PopupNoInternet.h"
#include "screens/PopupPause.h"
#include "screens/PopupRate.h"
#include "screens/PopupSetting.h"
#include "screens/PopupStart.h"
#include "screens/PopupWarning.h"
#include "ui/GUIManager.h"
#include "ui/PanelInstance.h"

namespace scenes::panels {
namespace {

// Every frame is given this fixed step instead of measured time, so each picture is taken after
// the same amount of game time on any machine.
constexpr float kDt = 1.0f / 60.0f;

// Rounds to the nearest whole frame. 0.1 s divided by the float step comes out just under 6, which
// plain truncation would turn into 5; 0.12 s gives 7 frames.
void Run(engine::Engine& engine, double seconds) {
  for (int i = 0; i < int(seconds / kDt + 0.5); ++i) engine.RunFrame(kDt);
}

// Plays a scripted session in a scene of its own and saves a picture at each stop. The steps build
// on each other, so moving one changes the later pictures. Returns false if the play screen or any
// picture failed.
bool Render(const PanelInstance& catalogue, engine::Renderer& renderer, const std::filesystem::path& dir) {
  engine::Engine& engine = engine::Engine::Current();
  engine::Scene* previousScene = engine.activeScene();
  engine::Scene& scene = engine.CreateScene("PlayPanels", 91);
  engine.SetActiveScene(&scene);

  GUIManager* gui = BuildPanelManager(&catalogue, false);
  gui->Init();
  engine::Object* gameObject = engine::Object::Create("GameManager");
  auto* game = gameObject->AddComponent<GameManager>();
  // The component is switched off and its data filled in by hand, so it serves as a holder of
  // values and not as a running game.
  game->SetEnabled(false);
  game->Data = std::make_unique<GameData>();
  game->Data->EndlessScore = 48250;
  ConfigManager* config = ConfigManager::Instance();

  bool ok = true;
  // A failed write is logged and remembered, but the session goes on, so one bad file does not
  // cost the remaining pictures.
  auto shot = [&](const char* file) {
    if (renderer.SaveScreenshot((dir / file).string())) return;
    engine::log::Error(std::string("play panels: could not write ") + file);
    ok = false;
  };

  // Show takes no mode or song, so the choice is put into the shared Context before the screen is
  // opened.
  Context::Current().modePlay = MODE_PLAY::STORY_MODE;
  Context::Current().selectedWeek = KEZ_Week(1);
  Context::Current().selectedSong = KEZ_Song(1);
  Context::Current().selectedDiff = Difficult::NORMAL;
  PlayScreen* screen = PlayScreen::Show(true);
  if (!screen) {
    engine::log::Error("play panels: no play screen template");
    ok = false;
  } else {
    screen->SetMaxMove(40);
    Run(engine, 0.5);
    PopupStart::Show(0, 0.5f);
    Run(engine, 0.3);
    shot("01_countdown.png");
    Run(engine, 0.5);
    // Feeds 14 of the 40 moves set above. The lanes cycle 0 to 3 with the opponent one lane ahead,
    // and i = 3, 8 and 13 score Good while the rest score Perfect.
    for (int i = 0; i < 14; ++i) {
      screen->OnAddMove(i % 4, 0);
      screen->OnAddScore(i % 5 == 3 ? ObjectMove::kScoreGood : ObjectMove::kScorePerfect);
      screen->OnEnemyHit((i + 1) % 4, 0);
      Run(engine, 0.1);
    }
    screen->OnMiss();
    Run(engine, 0.15);
    shot("02_play_screen_story.png");
    Run(engine, 1);

    PopupPause::Show();
    Run(engine, 0.6);
    shot("03_pause.png");
    // The cast gives null if the panel is absent or of another type, and closing is then skipped.
    if (auto* pause = dynamic_cast<PopupPause*>(gui->GetPanel(UI_PANEL::PopupPause))) pause->Close();
    Run(engine, 0.6);

    PopupSetting::Show();
    Run(engine, 0.6);
    shot("04_settings.png");
    gui->DismissTopPopup();
    Run(engine, 0.6);

    if (PopupRate* rate = PopupRate::Show()) {
      Run(engine, 0.6);
      rate->OnClickRate(3);
      Run(engine, 0.1);
      shot("05_rate_four_stars.png");
      rate->OnClickConfirm();
    }
    Run(engine, 0.6);
    // Outside the `if`, so this picture is written even when no rating popup was shown; normally
    // it follows the confirm click.
    shot("06_message_thanks.png");
    Run(engine, 2.5);

    PopupNointernet::Show();
    Run(engine, 0.6);
    shot("07_no_internet.png");
    Run(engine, 3);

    // An endless run against a picture opponent: no progress bar, the high score instead.
    Context::Current().modePlay = MODE_PLAY::ENDLESS_MODE;
    Context::Current().selectedSong = KEZ_Song::Tutorial;
    screen = PlayScreen::Show(true);
    int picture = -1;
    // Looks for the first song whose opponent has a config but no skeleton data. Without a config
    // the loop never starts, `picture` stays -1 and index 0 is used below.
    for (size_t i = 0; config && i < config->Songs.size(); ++i) {
      const CharacterConfig* enemy = config->GetCharacter(config->Songs[i].Enemy);
      if (enemy && enemy->SkeletonData.empty()) {
        picture = int(i);
        break;
      }
    }
    screen->ChangeEnemyEndless(picture >= 0 ? picture : 0);
    Run(engine, 0.5);
    for (int i = 0; i < 6; ++i) {
      screen->OnAddScore(ObjectMove::kScorePerfect);
      screen->OnEnemyHit(i % 4, 0);
      Run(engine, 0.12);
    }
    shot("08_play_screen_endless.png");
  }

  Context::Reset();
  engine::Destroy(&gui->object());
  engine::Destroy(gameObject);
  if (config) engine::Destroy(&config->object());
  // One more frame after the Destroy calls lets the engine deal with them while the scene still
  // exists; only then is it unloaded and the earlier scene made active again.
  engine.RunFrame(kDt);
  engine.UnloadScene(&scene);
  engine.SetActiveScene(previousScene);
  return ok;
}

}  // namespace

engine::GallerySection PlayPanelsGallerySection(const PanelInstance& catalogue) {
  // Nothing is drawn at this point; the session runs when the gallery calls the function.
  return {"play_panels", [&catalogue](engine::Renderer& renderer, const std::filesystem::path& dir) {
            return Render(catalogue, renderer, dir);
          }};
}

}  // namespace scenes::panels
