/*
 * Turns the source JSON for characters, songs, weeks and charts into one catalogue and writes it
 * out when the checks find nothing wrong. BuildContent drives it: ReadSourceContent parses the
 * three list files, hands each readable chart to BuildChart, and runs CheckCatalogue over the
 * whole result before WriteCatalogue is reached. Faults in the source are appended to one shared
 * list of problems, and reading goes on with placeholder values, so a single run can report many
 * faults. A catalogue that comes with problems may therefore hold placeholders and must not be
 * used.
 */
#include "content/ContentBuild.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/NoteTiming.h"
#include "content/ContentLoad.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Decoders.h"

namespace content {

namespace {

using nlohmann::json;

// Returns false when the file cannot be opened, leaving text as it was. An empty file succeeds
// here and fails later as JSON. Binary mode keeps the bytes unchanged, so the positions in
// JsonFault match the file.
bool ReadText(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Where and why `text` is not JSON, as "line L, column C: why". NaN, Infinity and numbers beyond a double's
// range (1e999) are not JSON either; they are named like any other fault, with their position.
std::string JsonFault(const std::string& text) {
  // The value callbacks return true to let the parser run on and keep nothing; parse_error is the
  // one that records something.
  struct Sax : nlohmann::json_sax<json> {
    std::size_t position = 0;
    std::string why;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& e) override {
      position = at;
      why = e.what();
      // The library's own prefix ("[json.exception...] parse error at line 1, column 2: ") says nothing a
      // content author needs.
      if (const std::size_t column = why.find(", column "); column != std::string::npos) {
        if (const std::size_t colon = why.find(": ", column); colon != std::string::npos) why = why.substr(colon + 2);
      } else if (const std::size_t close = why.find("] "); close != std::string::npos) {
        // A number overflow message carries no position, so just the bracketed prefix is cut off.
        why = why.substr(close + 2);
      }
      // False ends the parse, so the first fault is the one reported.
      return false;
    }
  } sax;
  if (json::sax_parse(text, &sax) || sax.why.empty()) return "";
  const std::size_t upTo = std::min(sax.position > 0 ? sax.position - 1 : 0, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < upTo; ++i) {
    if (text[i] == '\n') ++line, column = 1;
    else ++column;
  }
  // NaN and Infinity reach the parser as invalid literals and 1e999 as a number overflow, so both
  // wordings earn the extra hint.
  const bool aNumber = sax.why.find("number overflow") != std::string::npos ||
                       sax.why.find("invalid literal") != std::string::npos;
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + sax.why +
         (aNumber ? "; numbers must be finite (no NaN, Infinity or 1e999)" : "");
}

// Parses a whole file, reporting a missing file or broken JSON as a problem of the file.
std::optional<json> ReadJson(const std::string& srcDir, const std::string& file, std::vector<Problem>& problems) {
  std::string text;
  if (!ReadText(std::filesystem::path(srcDir) / file, text)) {
    problems.push_back({file, "", "", "cannot be read; it must exist in the content folder " + srcDir});
    return std::nullopt;
  }
  // The false argument turns exceptions off: broken text gives a discarded value instead of a
  // throw.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    // Parse again for the position of the fault: the non-throwing parse does not report it.
    std::string why = "is not valid JSON";
    if (const std::string fault = JsonFault(text); !fault.empty()) why += " (" + fault + ")";
    problems.push_back({file, "", "", why});
    return std::nullopt;
  }
  return doc;
}

// Reads named members of one JSON object, recording a problem for each missing or mistyped one.
class Fields {
 public:
  // Keeps references to the JSON object and the problem list, so both must outlive this reader.
  Fields(const json& object, std::string file, std::string record, std::vector<Problem>& problems)
      : object_(object), file_(std::move(file)), record_(std::move(record)), problems_(problems) {}

  void Problem(const std::string& field, const std::string& message) {
    problems_.push_back({file_, record_, field, message});
  }
  // On a value that is not an object, find gives end, so a list entry such as 5 reports its
  // required fields as missing. A member that is present but null is returned, and the typed
  // readers then reject it as mistyped.
  const json* Get(const char* field, bool required = true) {
    auto it = object_.find(field);
    if (it == object_.end()) {
      if (required) Problem(field, "is missing");
      return nullptr;
    }
    return &*it;
  }
  // For a required field, an empty result caused by a missing or mistyped member has already been
  // reported, so callers can skip on empty without adding a problem.
  std::string Text(const char* field, bool required = true) {
    const json* v = Get(field, required);
    if (!v) return {};
    if (!v->is_string()) {
      Problem(field, "must be a text");
      return {};
    }
    return v->get<std::string>();
  }
  // The test goes by how the number is written: 3 passes, while 3.0 is refused just like 3.5.
  int32_t Int(const char* field) {
    const json* v = Get(field);
    if (!v) return 0;
    if (!v->is_number_integer()) {
      Problem(field, "must be a whole number");
      return 0;
    }
    return v->get<int32_t>();
  }
  // Whole numbers pass too, so a bpm may be written as 120 or 120.0.
  float Float(const char* field) {
    const json* v = Get(field);
    if (!v) return 0.f;
    if (!v->is_number()) {
      Problem(field, "must be a number");
      return 0.f;
    }
    return v->get<float>();
  }
  bool Bool(const char* field, bool required = true) {
    const json* v = Get(field, required);
    if (!v) return false;
    if (!v->is_boolean()) {
      Problem(field, "must be true or false");
      return false;
    }
    return v->get<bool>();
  }
  // A null result has already been reported, whether the field is missing or not a list, so
  // callers just move on.
  const json* Array(const char* field) {
    const json* v = Get(field);
    if (v && !v->is_array()) {
      Problem(field, "must be a list");
      return nullptr;
    }
    return v;
  }
  // The lookup is passed in, so one reader serves several enumerations. Without a match the result
  // is -1 cast to E, a placeholder that keeps the record in its place; a missing or mistyped name
  // was reported by Text and is not reported twice.
  template <class E>
  E Value(const char* field, std::optional<E> (*fromName)(std::string_view), const char* enumName) {
    const std::string name = Text(field);
    if (name.empty()) return static_cast<E>(-1);
    if (auto value = fromName(name)) return *value;
    Problem(field, "\"" + name + "\" is not a " + enumName + " value name; add the value to the enumeration first");
    return static_cast<E>(-1);
  }

 private:
  const json& object_;
  std::string file_, record_;
  // Qualified because the method Problem hides the type of the same name inside this class.
  std::vector<content::Problem>& problems_;
};

// The result points into doc, so the caller must keep the document alive while walking the list.
// An empty doc was already reported by ReadJson and adds no second problem.
const json* ListIn(const std::optional<json>& doc, const char* member, const std::string& file,
                   std::vector<Problem>& problems) {
  if (!doc) return nullptr;
  // The order matters: the const operator[] may be used only once contains has shown that the key
  // is there.
  if (!doc->is_object() || !doc->contains(member) || !(*doc)[member].is_array()) {
    problems.push_back({file, "", member, "the file must be an object with a list \"" + std::string(member) + "\""});
    return nullptr;
  }
  return &(*doc)[member];
}

// Positions count from 0, so the third song is "song at position 2". It names a record whose ID
// may itself be the faulty field.
std::string At(const char* kind, std::size_t i) { return std::string(kind) + " at position " + std::to_string(i); }

}  // namespace

// Goes on past a bad section or row, so the returned song may be incomplete when problems were
// added. Text that does not parse, or has the wrong outer shape, gives a default Song.
Song BuildChart(const std::string& text, const std::string& file, const std::string& record,
                std::vector<Problem>& problems) {
  Song song;
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    problems.push_back({file, record, "", "is not valid JSON (" + JsonFault(text) + ")"});
    return song;
  }
  // Tested from the outside in, since indexing by name needs an object and would add a missing key
  // to this non-const document.
  if (!doc.is_object() || !doc.contains("song") || !doc["song"].is_object()) {
    problems.push_back({file, record, "", "must be JSON of the form {\"song\": {\"bpm\": ..., \"notes\": [...]}}"});
    return song;
  }
  Fields f(doc["song"], file, record, problems);
  song.bpm = f.Float("bpm");
  song.speed = f.Float("speed");
  song.needsVoices = f.Bool("needsVoices", false);
  // Probed as optional first, because Float would report an absent field; without it the default
  // of 0 stays.
  if (f.Get("noteDelay", false)) song.noteDelay = f.Float("noteDelay");
  const json* sections = f.Array("notes");
  if (!sections) return song;
  // Speed and noteDelay must be read before the rows, as both go into the note times. A mistyped
  // speed reads as 0 and counts as unusable: notes then keep their plain time, 1500 ms becoming
  // 1.5 s.
  const bool timingUsable = song.speed > 0.f && std::isfinite(song.speed);
  for (std::size_t s = 0; s < sections->size(); ++s) {
    const json& sectionJson = (*sections)[s];
    const std::string sectionRecord = record + " section " + std::to_string(s);
    // Added before the checks, so section s of the source stays entry s here even when it is
    // faulty.
    Notes& section = song.notes.emplace_back();
    if (!sectionJson.is_object()) {
      problems.push_back({file, sectionRecord, "", "a section must be an object"});
      continue;
    }
    Fields sf(sectionJson, file, sectionRecord, problems);
    section.lengthInSteps = sf.Int("lengthInSteps");
    section.mustHitSection = sf.Bool("mustHitSection");
    const json* rows = sf.Array("sectionNotes");
    if (!rows) continue;
    for (std::size_t n = 0; n < rows->size(); ++n) {
      const json& row = (*rows)[n];
      // The size is tested before the elements, since row[2] may be read only when it exists.
      const bool numbers = row.is_array() && row.size() == 3 && row[0].is_number() && row[1].is_number() &&
                           row[2].is_number();
      if (!numbers) {
        problems.push_back({file, sectionRecord + " row " + std::to_string(n), "sectionNotes",
                            "a row must be [time ms, lane code, hold ms], three numbers"});
        continue;
      }
      // Read as double so that the whole-number test and the division by 1000 come before the
      // narrowing to float.
      const double timeMs = row[0].get<double>();
      const double code = row[1].get<double>();
      const double holdMs = row[2].get<double>();
      // Beyond the 32-bit range the lane code could not even be stored; it is as wrong as a fraction.
      if (code != std::floor(code) || code < -2147483648.0 || code > 2147483647.0) {
        problems.push_back({file, sectionRecord + " row " + std::to_string(n), "sectionNotes lane code",
                            "must be a whole number from -7 to 7"});
        continue;
      }
      // The raw row keeps the authored milliseconds; the note below gets seconds adjusted for
      // noteDelay and speed.
      section.sectionNotes.push_back({static_cast<float>(timeMs), static_cast<float>(code), static_cast<float>(holdMs)});
      SectionNotes& note = section.sectionData.emplace_back();
      note.timeStart = timingUsable ? static_cast<float>(TimeStartFor(timeMs / 1000.0, song.noteDelay, song.speed))
                                    : static_cast<float>(timeMs / 1000.0);
      note.pos = static_cast<int32_t>(code);
      note.length = static_cast<float>(holdMs);
    }
  }
  return song;
}

// Each list file is read on its own, so a broken one does not hide the faults in the others.
LoadResult ReadSourceContent(const std::string& srcDir) {
  LoadResult result;
  std::vector<Problem>& problems = result.problems;
  Catalogue& c = result.catalogue;

  const auto charactersDoc = ReadJson(srcDir, kCharactersFile, problems);
  if (const json* list = ListIn(charactersDoc, "characters", kCharactersFile, problems)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      Fields f((*list)[i], kCharactersFile, At("character", i), problems);
      CharacterConfig& ch = c.Characters.emplace_back();
      ch.ID = f.Value<KEZ_Character>("ID", &CharacterFromName, "KEZ_Character");
      ch.Name = f.Text("Name");
      ch.Avatar = f.Text("Avatar");
      ch.SkeletonData = f.Text("SkeletonData", false);
      ch.AnimData = f.Text("AnimData", false);
    }
  }

  const auto songsDoc = ReadJson(srcDir, kSongsFile, problems);
  if (const json* list = ListIn(songsDoc, "songs", kSongsFile, problems)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      Fields f((*list)[i], kSongsFile, At("song", i), problems);
      SongConfig& song = c.Songs.emplace_back();
      song.ID = f.Value<KEZ_Song>("ID", &SongFromName, "KEZ_Song");
      song.Name = f.Text("Name");
      song.Music = f.Text("Music", false);
      song.Price = f.Int("Price");
      song.Enemy = f.Value<KEZ_Character>("Enemy", &CharacterFromName, "KEZ_Character");
      song.Background = f.Text("Background", false);
      song.EnemyShakeCamera = f.Bool("EnemyShakeCamera");
      song.HotIndex = f.Int("HotIndex");
      // The non-throwing form: a name the system refuses (too long, say) is a missing file, not a crash.
      std::error_code missing;
      if (!song.Music.empty() && !std::filesystem::exists(std::filesystem::path(srcDir) / song.Music, missing))
        f.Problem("Music", "file " + song.Music + " does not exist; add it or leave Music empty to synthesise the music");
      else if (!song.Music.empty()) {
        // The header's length is what the game would set aside for the music: it must be real and in bounds.
        std::string why;
        // A negative count means the probe failed and why holds the reason. The length is compared
        // as a double, so a fraction of a second over the limit counts.
        const int64_t frames = engine::audio::ProbeFrames((std::filesystem::path(srcDir) / song.Music).string(), why);
        if (frames < 0)
          f.Problem("Music", why);
        else if (double(frames) / engine::AudioClip::kSampleRate > ContentLimits::kSongSeconds)
          f.Problem("Music", song.Music + " runs " + std::to_string(frames / engine::AudioClip::kSampleRate) +
                                 " s; music may run at most " + std::to_string(int(ContentLimits::kSongSeconds)) + " s");
      }
      const json* datas = f.Array("Datas");
      if (!datas) continue;
      for (std::size_t d = 0; d < datas->size(); ++d) {
        const std::string record = "song " + std::to_string(static_cast<int32_t>(song.ID)) + " (" +
                                   std::string(ToString(song.ID)) + ") Datas " + std::to_string(d);
        Fields df((*datas)[d], kSongsFile, record, problems);
        // Added before its fields are read, so entry d keeps its source position even when its
        // chart cannot be loaded.
        SongDiff& diff = song.Datas.emplace_back();
        diff.Reward = df.Int("Reward");
        // An unknown name leaves Diff at its default, EASY, with a problem recorded.
        const std::string diffName = df.Text("Diff");
        if (diffName == "EASY") diff.Diff = Difficult::EASY;
        else if (diffName == "NORMAL") diff.Diff = Difficult::NORMAL;
        else if (diffName == "HARD") diff.Diff = Difficult::HARD;
        else if (!diffName.empty()) df.Problem("Diff", "\"" + diffName + "\" must be EASY, NORMAL or HARD");
        diff.DataFile = df.Text("DataFile");
        // With no file name there is nothing to open; the entry stays, with an empty chart.
        if (diff.DataFile.empty()) continue;
        std::string text;
        if (!ReadText(std::filesystem::path(srcDir) / diff.DataFile, text)) {
          df.Problem("DataFile", "chart file " + diff.DataFile + " cannot be read");
          continue;
        }
        // Chart faults are filed under the difficulty name instead of the position in Datas, and
        // BuildChart extends this with section and row numbers.
        const std::string chartRecord = "song " + std::to_string(static_cast<int32_t>(song.ID)) + " (" +
                                        std::string(ToString(song.ID)) + ") " + diffName;
        diff.SongData.song = BuildChart(text, diff.DataFile, chartRecord, problems);
      }
    }
  }

  const auto weeksDoc = ReadJson(srcDir, kWeeksFile, problems);
  if (const json* list = ListIn(weeksDoc, "weeks", kWeeksFile, problems)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      Fields f((*list)[i], kWeeksFile, At("week", i), problems);
      WeekConfig& week = c.Weeks.emplace_back();
      week.ID = f.Value<KEZ_Week>("ID", &WeekFromName, "KEZ_Week");
      week.Name = f.Text("Name");
      week.Cover = f.Text("Cover", false);
      week.Background = f.Text("Background", false);
      if (const json* songs = f.Array("ListSongs")) {
        for (std::size_t k = 0; k < songs->size(); ++k) {
          const json& entry = (*songs)[k];
          // An entry that is not a string takes the same path as an unknown name, so get is never
          // called on the wrong type.
          std::optional<KEZ_Song> id = entry.is_string() ? SongFromName(entry.get<std::string>()) : std::nullopt;
          if (!id) {
            f.Problem("ListSongs", "entry " + std::to_string(k) + " " + entry.dump() + " is not a KEZ_Song value name");
            continue;
          }
          week.ListSongs.push_back(*id);
        }
      }
    }
  }

  // Runs even after earlier problems, so it may meet placeholders such as an ID of -1. Its
  // findings go after those from reading.
  std::vector<Problem> checked =
      CheckCatalogue(c, CheckFiles{kCharactersFile, kSongsFile, kWeeksFile, /*chartsByDataFile=*/true});
  problems.insert(problems.end(), checked.begin(), checked.end());
  return result;
}

std::vector<Problem> BuildContent(const std::string& srcDir, const std::string& outDir) {
  LoadResult source = ReadSourceContent(srcDir);
  if (!source.ok()) return source.problems;
  // WriteCatalogue answers with an error text, empty on success; a failure becomes a single
  // problem filed under the output folder.
  if (std::string error = WriteCatalogue(source.catalogue, outDir); !error.empty())
    return {{outDir, "", "", error}};
  return {};
}

}  // namespace content
