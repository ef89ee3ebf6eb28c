// The windowed bench's record of what the screen showed: with LANEBEAT_FRAME_LOG naming a file, every frame
// of a run writes, right after it was drawn and presented, the steady clock (ns, CLOCK_MONOTONIC) and where
// each live note was drawn; each song's notes are listed once with the moment they sound in its music.
// bench/windowed/windowed_bench reads it beside the captured audio. Without the variable nothing is written.
//
//   M <lane> <owner 0 player, 1 opponent, 2 automatic> <music seconds>      once per chart
//   F <steady ns> <chart clock seconds>                                    every frame of a game
//   N <note id> <lane code> <player 0/1> <not judged 0/1> <y> <speed y/s>  every live note that frame
//   J <lane> <perfect 0/1> <error ms>                                      every press judged that frame
// y is where the frame drew the note, in the chart's units (its screen y with the scroll speed taken out):
// notes are drawn ahead of the chart clock by the display lead, so the picture, not the clock, is logged.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "app/GameRun.h"
#include "app/RegisterGame.h"
#include "content/MusicNotes.h"
#include "core/Context.h"
#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "gameplay/GameplayController.h"
#include "gameplay/ObjectMove.h"

namespace app {
namespace {

float DrawnY(ObjectMove& n) {
  const float screen = n.transform().position().y;
  if (n.scroll == 1.0f || n.scroll == 0.0f) return screen;
  return ObjectMove::kTargetY + (screen - ObjectMove::kTargetY) / n.scroll;
}

struct FrameLog {
  std::FILE* file = nullptr;
  const content::Song* listed = nullptr;
  const GameplayController* heard = nullptr;
  std::vector<NoteJudgement> judged;

  void Write(engine::Engine& engine) {
    auto* game = engine.FindObjectOfType<GameplayController>(true);
    if (!game || !game->song || !Context::Current().isPlaying) return;
    if (game != heard) {
      heard = game;
      game->OnNoteJudged.AddListener(this, std::function<void(const NoteJudgement&)>(
                                               [this](const NoteJudgement& j) { judged.push_back(j); }));
    }
    if (game->song != listed) {
      listed = game->song;
      for (const content::MusicNote& n : content::MusicNotesOf(*game->song))
        std::fprintf(file, "M %d %d %.6f\n", n.lane, int(n.owner), n.musicSeconds);
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(file, "F %lld %.6f\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec, double(game->time));
    for (const auto& h : game->lsObjectMoveAll) {
      ObjectMove* n = h.get();
      if (!n || !n->object().activeSelf()) continue;
      std::fprintf(file, "N %p/%llu %d %d %d %.5f %.4f\n", static_cast<const void*>(n),
                   (unsigned long long)n->serial(), n->type, n->ishit ? 1 : 0, n->active ? 1 : 0,
                   double(DrawnY(*n)), double(n->speedReal));
    }
    for (const NoteJudgement& j : judged) std::fprintf(file, "J %d %d %.3f\n", j.lane, j.perfect ? 1 : 0, double(j.errorMs));
    judged.clear();
  }
};

}  // namespace

void InstallFrameLog(GameRunSeams& seams) {
  const char* path = std::getenv("LANEBEAT_FRAME_LOG");
  if (!path || !*path) return;
  auto log = std::make_shared<FrameLog>();
  log->file = std::fopen(path, "w");
  if (!log->file) {
    std::fprintf(stderr, "lanebeat: cannot write the frame log %s\n", path);
    return;
  }
  auto previous = seams.afterFrame;
  seams.afterFrame = [previous, log](engine::Engine& engine) {
    log->Write(engine);
    return previous ? previous(engine) : true;
  };
}
}  // namespace app
