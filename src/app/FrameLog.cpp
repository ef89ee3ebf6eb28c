// The windowed bench's record of what the screen showed: with LANEBEAT_FRAME_LOG naming a file, every frame
// of a run writes, right after it was drawn and presented, the steady clock (ns, CLOCK_MONOTONIC) and where
// each live note was drawn; each song's notes are listed once with the moment they sound in its music.
// bench/windowed/windowed_bench reads it beside the captured audio. Without the variable nothing is written.
//
//   M <lane> <owner 0 player, 1 opponent, 2 automatic> <music seconds>      once per chart
//   F <steady ns> <chart clock seconds>                                    every frame of a game
//   N <note id> <lane code> <player 0/1> <not judged 0/1> <y> <speed y/s>  every live note that frame

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/GameRun.h"
#include "content/MusicNotes.h"
#include "core/Context.h"
#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "gameplay/GameplayController.h"
#include "gameplay/ObjectMove.h"

namespace app {
namespace {

struct FrameLog {
  std::FILE* file = nullptr;
  const content::Song* listed = nullptr;

  void Write(engine::Engine& engine) {
    auto* game = engine.FindObjectOfType<GameplayController>(true);
    if (!game || !game->song || !Context::isPlaying) return;
    if (game->song != listed) {
      listed = game->song;
      for (const content::MusicNote& n : content::MusicNotesOf(*game->song))
        std::fprintf(file, "M %d %d %.6f\n", n.lane, int(n.owner), n.musicSeconds);
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(file, "F %lld %.6f\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec, double(game->time));
    for (const auto& h : game->lsObjectMoveAll) {
      const ObjectMove* n = h.get();
      if (!n || !n->object().activeSelf()) continue;
      std::fprintf(file, "N %p/%llu %d %d %d %.5f %.4f\n", static_cast<const void*>(n),
                   (unsigned long long)n->serial(), n->type, n->ishit ? 1 : 0, n->active ? 1 : 0,
                   double(n->PositionY()), double(n->speedReal));
    }
  }
};

struct Install {
  Install() {
    const char* path = std::getenv("LANEBEAT_FRAME_LOG");
    if (!path || !*path) return;
    auto log = std::make_shared<FrameLog>();
    log->file = std::fopen(path, "w");
    if (!log->file) {
      std::fprintf(stderr, "lanebeat: cannot write the frame log %s\n", path);
      return;
    }
    auto previous = GameRunSeams::afterFrame;
    GameRunSeams::afterFrame = [previous, log](engine::Engine& engine) {
      log->Write(engine);
      return previous ? previous(engine) : true;
    };
  }
};
const Install install;

}  // namespace
}  // namespace app
