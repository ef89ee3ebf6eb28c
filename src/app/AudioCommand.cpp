// lanebeat audio render-song SONG DIFF OUT.wav: writes the music of a song as the game would play it — its music
// file when it has one, else the music synthesised from its chart at that difficulty.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Command.h"
#include "audio/SongMusic.h"
#include "content/ContentIds.h"
#include "content/ContentLoad.h"
#include "engine/audio/Decoders.h"

namespace {

// Turns the words after "audio" into one WAV file, in a chain where each step needs the one
// before. The song and difficulty texts are parsed first, then the catalogue is loaded, the song
// is looked up in it, its clip is loaded, and the samples are written. A step that fails prints
// its reason to stderr and ends the command, so OUT.wav is not touched until the clip is ready.
// Exit code 2 means the arguments were wrong, 1 that the work failed.
constexpr const char* kUsage =
    "usage: lanebeat audio render-song SONG DIFF OUT.wav\n"
    "  SONG  a song name of the catalogue (e.g. CopperSkies) or its number\n"
    "  DIFF  easy, normal or hard\n";

std::optional<Difficult> ParseDiff(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (text == "easy") return Difficult::EASY;
  if (text == "normal") return Difficult::NORMAL;
  if (text == "hard") return Difficult::HARD;
  return std::nullopt;
}

// A name match wins over a number. Digits must fill the whole text: "3x" stops from_chars at the x
// and is refused, as are an empty text, a number too large for int, and kSongCount itself.
std::optional<KEZ_Song> ParseSong(const std::string& text) {
  if (auto byName = content::SongFromName(text)) return byName;
  int value = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc() && end == text.data() + text.size() && value >= 0 && value < kSongCount) return KEZ_Song(value);
  return std::nullopt;
}

int RenderSong(const std::vector<std::string>& args) {
  // The four are "render-song" itself, SONG, DIFF and OUT.wav; "audio" is already removed.
  if (args.size() != 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const auto song = ParseSong(args[1]);
  if (!song) {
    std::fprintf(stderr, "lanebeat audio: unknown song '%s'; give a song name of the catalogue or a number 0-%d\n",
                 args[1].c_str(), kSongCount - 1);
    return 2;
  }
  const auto diff = ParseDiff(args[2]);
  if (!diff) {
    std::fprintf(stderr, "lanebeat audio: unknown difficulty '%s'; use easy, normal or hard\n", args[2].c_str());
    return 2;
  }
  const std::string dir = content::DefaultContentDir();
  content::LoadResult loaded = content::LoadCatalogue(dir);
  if (!loaded.ok()) {
    for (const content::Problem& p : loaded.problems) std::fprintf(stderr, "%s\n", p.ToString().c_str());
    std::fprintf(stderr, "lanebeat audio: the catalogue in %s has problems; fix them (lanebeat content validate) and rebuild\n",
                 dir.c_str());
    return 1;
  }
  // The number a user gives is the song's ID, not its position in Songs, so it is searched for. A
  // valid ID may still be missing from this catalogue.
  const auto it = std::find_if(loaded.catalogue.Songs.begin(), loaded.catalogue.Songs.end(),
                               [&](const SongConfig& s) { return s.ID == *song; });
  if (it == loaded.catalogue.Songs.end()) {
    std::fprintf(stderr, "lanebeat audio: song %s is not in the catalogue in %s\n", args[1].c_str(), dir.c_str());
    return 1;
  }
  auto clip = audio::SongMusicClip(*it, *diff);
  if (!clip) {
    std::fprintf(stderr, "lanebeat audio: song %s has no %s chart in %s\n", args[1].c_str(), args[2].c_str(), dir.c_str());
    return 1;
  }
  clip->LoadAudioData();
  clip->WaitForLoad();
  if (!clip->ready()) {
    std::fprintf(stderr, "lanebeat audio: the music of %s could not be made (see the log above)\n", args[1].c_str());
    return 1;
  }
  std::string error;
  // The clip keeps its samples in one of two forms, and holds16() picks the overload that fits;
  // both write a 16-bit file.
  const bool written = clip->holds16() ? engine::audio::WriteWav16(args[3], clip->samples16(), error)
                                       : engine::audio::WriteWav16(args[3], clip->samples(), error);
  if (!written) {
    std::fprintf(stderr, "lanebeat audio: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %s %s, %.3f s\n", args[3].c_str(), std::string(ToString(*song)).c_str(),
              std::string(ToString(*diff)).c_str(), clip->length());
  return 0;
}

}  // namespace

app::Command app::AudioCommand() {
  return Command{"audio", "render-song SONG DIFF OUT.wav: the music of a song as the game plays it",
                 [](const std::vector<std::string>& args) {
                   // The empty check comes first, since plain "lanebeat audio" leaves no args[0]
                   // to read.
                   if (!args.empty() && args[0] == "render-song") return RenderSong(args);
                   std::fputs(kUsage, stderr);
                   return 2;
                 }};
}
