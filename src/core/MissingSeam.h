#pragma once
// A wiring seam is a hook a higher module installs for a lower one (the panel manager's start-up hooks, the
// screens the play screen opens, ...). One used while nobody installed it is a wiring fault, said once per seam
// and run so a game without the piece still runs without filling the log.
//
//   if (!showWin) ReportMissingSeam("WinScreen", "WinScreen.Show was asked for, but ...");

#include <set>
#include <string>

#include "engine/object/Engine.h"
#include "engine/object/Log.h"

// The seams this run has reported.
struct ReportedSeams {
  std::set<std::string> names;
};

// Logs `message` as an error unless `seam` was already reported in this run; returns whether it logged.
inline bool ReportMissingSeam(const std::string& seam, const std::string& message) {
  if (engine::Engine* e = engine::Engine::TryCurrent()) {
    if (!e->ctx().ensure<ReportedSeams>().names.insert(seam).second) return false;
  }
  engine::log::Error(message);
  return true;
}
