// The source catalogue (songs, weeks and characters files) through the build step's reader and check. The
// input is up to three files separated by a line "#---": songs.json, then weeks.json, then characters.json;
// a file the input leaves out is the shipped one. Charts are read from the shipped assets. No input may crash
// the reader, every problem it reports names its file, and a catalogue it passes builds and loads back.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/ContentBuild.h"
#include "content/ContentLoad.h"
#include "engine/object/Log.h"

namespace fs = std::filesystem;

namespace {

fs::path& Dir() {
  static fs::path dir;
  return dir;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary | std::ios::trunc) << text; }

std::vector<std::string>& Shipped() {
  static std::vector<std::string> files;
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetEcho(false);
  const fs::path assets = fs::path(LANEBEAT_ASSET_DIR);
  Dir() = fs::temp_directory_path() / ("lanebeat-fuzz-catalogue-" + std::to_string(::getpid()));
  fs::remove_all(Dir());
  fs::create_directories(Dir() / "catalogue");
  fs::create_directory_symlink(assets / "charts", Dir() / "charts");
  for (const char* file : {content::kSongsFile, content::kWeeksFile, content::kCharactersFile})
    Shipped().push_back(ReadFile(assets / file));
  std::atexit([] { fs::remove_all(Dir()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const char* files[] = {content::kSongsFile, content::kWeeksFile, content::kCharactersFile};
  size_t from = 0;
  for (size_t i = 0; i < 3; ++i) {
    std::string text = Shipped()[i];
    if (from <= input.size()) {
      const size_t cut = input.find("\n#---\n", from);
      text = input.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
      from = cut == std::string::npos ? input.size() + 1 : cut + 6;
    }
    WriteFile(Dir() / files[i], text);
  }
  const content::LoadResult result = content::ReadSourceContent(Dir().string());
  for (const content::Problem& p : result.problems) {
    if (p.file.empty() || p.message.empty()) {
      std::fprintf(stderr, "a problem without its file or message: %s\n", p.ToString().c_str());
      std::abort();
    }
  }
  if (!result.problems.empty()) return 0;
  // What the check passes is built and loaded back as the game loads it.
  const std::string built = (Dir() / "built").string();
  const std::string error = content::WriteCatalogue(result.catalogue, built);
  const content::LoadResult loaded = content::LoadCatalogue(built);
  if (!error.empty() || !loaded.ok() || loaded.catalogue.Songs.size() != result.catalogue.Songs.size() ||
      loaded.catalogue.Weeks.size() != result.catalogue.Weeks.size()) {
    std::fprintf(stderr, "a sound catalogue does not build and load back: %s %s\n", error.c_str(),
                 loaded.ok() ? "" : loaded.problems[0].ToString().c_str());
    std::abort();
  }
  return 0;
}
