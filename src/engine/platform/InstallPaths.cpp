/*
 * Finds files shipped beside the program by trying relative candidates in order; the first that
 * exists wins, and "" means none was found.
 */
#include "engine/platform/InstallPaths.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace engine::install {

std::string ProgramFolder() {
  // SDL allocates this string, so it is copied and then freed.
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string folder(base);
  SDL_free(base);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

std::string FindBesideProgram(std::initializer_list<std::string_view> candidates) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return "";
  for (std::string_view relative : candidates) {
    std::error_code ec;
    // weakly_canonical also accepts paths that do not exist, hence the separate exists test.
    const std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::path(folder) / relative, ec);
    if (!ec && std::filesystem::exists(path, ec)) return path.string();
  }
  return "";
}

}  // namespace engine::install
