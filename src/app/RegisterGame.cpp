/*
 * Fills one registry in a fixed order: the scenes' content, then the sub-commands, of which the
 * gallery's takes that same content, then the run's seams.
 */
#include "app/RegisterGame.h"

namespace app {

void RegisterGame(GameRegistry& registry) {
  scenes::RegisterContent(registry.content);

  registry.commands.push_back(AnalyticsCommand());
  registry.commands.push_back(AudioCommand());
  registry.commands.push_back(ContentCommand());
  registry.commands.push_back(GalleryCommand(registry.content));
  registry.commands.push_back(NotificationsCommand());
  registry.commands.push_back(UiDemoCommand());

  InstallFrameLog(registry.seams);
  InstallRenderSetup(registry.seams);
}

}  // namespace app
