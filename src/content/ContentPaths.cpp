// Where the running game finds its content. Kept apart from the readers, which the fuzz targets build without
// the platform layer.

#include <cstdlib>
#include <string>

#include "content/ContentLoad.h"
#include "engine/platform/InstallPaths.h"

namespace content {

std::string DefaultContentDir() {
  if (const char* dir = std::getenv("LANEBEAT_CONTENT_DIR"); dir && *dir) return dir;
  const std::string found =
      engine::install::FindBesideProgram({"../share/lanebeat/content/catalogue.bin", "content/catalogue.bin"});
  if (!found.empty()) return found.substr(0, found.size() - std::string("/catalogue.bin").size());
#ifdef LANEBEAT_BUILT_CONTENT_DIR
  return LANEBEAT_BUILT_CONTENT_DIR;
#else
  return "content";
#endif
}

std::string AssetDir() {
  if (const char* dir = std::getenv("LANEBEAT_ASSET_DIR"); dir && *dir) return dir;
  const std::string found = engine::install::FindBesideProgram({"../share/lanebeat/assets"});
  if (!found.empty()) return found;
#ifdef LANEBEAT_ASSET_DIR
  return LANEBEAT_ASSET_DIR;
#else
  return "assets";
#endif
}

}  // namespace content
