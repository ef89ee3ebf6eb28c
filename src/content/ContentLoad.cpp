/*
 * Turns a catalogue into one compact binary file and back. Writing builds all the bytes in memory
 * first and then swaps the finished file into place. Loading reads the file whole, confirms the
 * magic and the version, decodes the three lists, runs the catalogue check and finally empties
 * charts beyond the limits. The format carries no field names or tags, so the writing and reading
 * code must handle the same fields in the same order and widths.
 */
#include "content/ContentLoad.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <type_traits>

namespace content {

namespace {

// catalogue.bin: the magic, a format version, then the three lists. Little-endian, as the machines we
// ship to are; counts are u32, strings u32 length + bytes, flags one byte.
constexpr char kMagic[8] = {'L', 'B', 'C', 'A', 'T', 'L', 'G', '\n'};
// Raise this with every change to the layout: the loader accepts only this exact number, and
// without the change an old file would be decoded with its fields shifted.
constexpr uint32_t kFormatVersion = 1;

class Writer {
 public:
  template <class T>
  void Pod(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const char* p = reinterpret_cast<const char*>(&value);
    out.append(p, sizeof(T));
  }
  // Narrows to a fixed four bytes, because the width of size_t differs between platforms.
  void U32(std::size_t n) { Pod(static_cast<uint32_t>(n)); }
  void Flag(bool b) { Pod(static_cast<uint8_t>(b ? 1 : 0)); }
  void Str(const std::string& s) {
    U32(s.size());
    out += s;
  }
  std::string out;
};

// A cursor whose failure sticks: after the first bad read, each later one returns zero or empty
// and moves nothing, so callers may decode a whole record and test failed() afterwards. It keeps a
// reference to the data, which must outlive it.
class Reader {
 public:
  explicit Reader(const std::string& data) : data_(data) {}
  template <class T>
  T Pod() {
    T value{};
    // at_ never passes the end of the data, so the subtraction cannot wrap around.
    if (failed_ || data_.size() - at_ < sizeof(T)) {
      failed_ = true;
      return value;
    }
    // Copied bytewise because fields follow strings of any length and are therefore often
    // unaligned.
    std::memcpy(&value, data_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  // A count of items at least `minItemBytes` each: more than the bytes left means a damaged file.
  std::size_t Count(std::size_t minItemBytes) {
    const auto n = static_cast<std::size_t>(Pod<uint32_t>());
    // With 100 bytes left and items of at least 20, a count of 6 fails since only 5 can fit. This
    // runs before callers resize their lists, so a damaged count cannot ask for gigabytes;
    // dividing also avoids the overflow that multiplying could bring.
    if (failed_ || n > (data_.size() - at_) / (minItemBytes ? minItemBytes : 1)) {
      failed_ = true;
      return 0;
    }
    return n;
  }
  bool Flag() { return Pod<uint8_t>() != 0; }
  std::string Str() {
    const std::size_t n = Count(1);
    if (failed_) return {};
    std::string s = data_.substr(at_, n);
    at_ += n;
    return s;
  }
  bool Magic() {
    if (data_.size() < sizeof(kMagic) || std::memcmp(data_.data(), kMagic, sizeof(kMagic)) != 0) return false;
    at_ = sizeof(kMagic);
    return true;
  }
  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] bool atEnd() const { return at_ == data_.size(); }

 private:
  const std::string& data_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

void WriteSong(Writer& w, const Song& song) {
  w.Pod(song.noteDelay);
  w.Pod(song.bpm);
  w.Flag(song.needsVoices);
  w.Pod(song.speed);
  w.U32(song.notes.size());
  for (const Notes& section : song.notes) {
    w.Pod(section.lengthInSteps);
    w.Flag(section.mustHitSection);
    w.U32(section.sectionNotes.size());
    for (const auto& row : section.sectionNotes) {
      w.U32(row.size());
      for (float v : row) w.Pod(v);
    }
    w.U32(section.sectionData.size());
    for (const SectionNotes& note : section.sectionData) {
      w.Pod(note.timeStart);
      w.Pod(note.pos);
      w.Pod(note.length);
    }
  }
}

Song ReadSong(Reader& r) {
  Song song;
  song.noteDelay = r.Pod<float>();
  song.bpm = r.Pod<float>();
  song.needsVoices = r.Flag();
  song.speed = r.Pod<float>();
  // The smallest section takes 13 bytes: 4 for the steps, 1 for the flag and 4 for each of its two
  // counts. Adding a field to a section changes this minimum.
  song.notes.resize(r.Count(13));
  for (Notes& section : song.notes) {
    section.lengthInSteps = r.Pod<int32_t>();
    section.mustHitSection = r.Flag();
    // The source's raw rows stay in the file for tools that read it, but the game never plays them: held in
    // memory they were two thirds of the loaded catalogue (a small vector per note).
    const std::size_t rows = r.Count(4);
    for (std::size_t i = 0; i < rows && !r.failed(); ++i) {
      const std::size_t values = r.Count(4);
      for (std::size_t v = 0; v < values && !r.failed(); ++v) (void)r.Pod<float>();
    }
    section.sectionData.resize(r.Count(12));
    for (SectionNotes& note : section.sectionData) {
      note.timeStart = r.Pod<float>();
      note.pos = r.Pod<int32_t>();
      note.length = r.Pod<float>();
    }
    if (r.failed()) break;
  }
  return song;
}

}  // namespace

std::string Problem::ToString() const {
  std::string s = file;
  if (!record.empty()) s += ": " + record;
  if (!field.empty()) s += ": " + field;
  return s + ": " + message;
}

std::string WriteCatalogue(const Catalogue& catalogue, const std::string& dir) {
  Writer w;
  w.out.append(kMagic, sizeof(kMagic));
  w.Pod(kFormatVersion);
  w.U32(catalogue.Characters.size());
  for (const CharacterConfig& c : catalogue.Characters) {
    w.Pod(static_cast<int32_t>(c.ID));
    w.Str(c.Avatar);
    w.Str(c.SkeletonData);
    w.Str(c.AnimData);
    w.Str(c.Name);
  }
  w.U32(catalogue.Songs.size());
  for (const SongConfig& s : catalogue.Songs) {
    w.Pod(static_cast<int32_t>(s.ID));
    w.Str(s.Name);
    w.Str(s.Music);
    w.Pod(s.Price);
    w.Pod(static_cast<int32_t>(s.Enemy));
    w.Str(s.Background);
    w.Flag(s.EnemyShakeCamera);
    w.Pod(s.HotIndex);
    w.U32(s.Datas.size());
    for (const SongDiff& d : s.Datas) {
      w.Pod(d.Reward);
      w.Pod(static_cast<int32_t>(d.Diff));
      w.Str(d.DataFile);
      WriteSong(w, d.SongData.song);
    }
  }
  w.U32(catalogue.Weeks.size());
  for (const WeekConfig& week : catalogue.Weeks) {
    w.Pod(static_cast<int32_t>(week.ID));
    w.Str(week.Name);
    w.Str(week.Cover);
    w.Str(week.Background);
    w.U32(week.ListSongs.size());
    for (KEZ_Song id : week.ListSongs) w.Pod(static_cast<int32_t>(id));
  }

  namespace fs = std::filesystem;
  // Passing an error code selects the overloads that report failure instead of throwing.
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return "cannot create folder " + dir + ": " + ec.message();
  const fs::path target = fs::path(dir) / kBuiltCatalogueFile;
  // Kept in the target's own folder so that the rename stays within one file system.
  const fs::path temp = fs::path(dir) / (std::string(kBuiltCatalogueFile) + ".tmp");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(w.out.data(), static_cast<std::streamsize>(w.out.size()));
    // Pushes out buffered bytes so that a full disk shows up in the test below, before the old
    // catalogue is replaced. The enclosing block then closes the file ahead of the rename.
    out.flush();
    if (!out) return "cannot write " + temp.string();
  }
  fs::rename(temp, target, ec);
  if (ec) return "cannot replace " + target.string() + ": " + ec.message();
  return "";
}

LoadResult LoadCatalogue(const std::string& dir) {
  LoadResult result;
  const std::string path = (std::filesystem::path(dir) / kBuiltCatalogueFile).string();
  // Returns the result with whatever has been decoded so far, plus one problem about the file as a
  // whole, hence the empty record and field.
  auto fail = [&](const std::string& message) {
    result.problems.push_back({path, "", "", message});
    return result;
  };
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return fail("cannot be opened; build the content (cmake --build <build dir> --target lanebeat_content) or set LANEBEAT_CONTENT_DIR");
  // The file was opened at its end, so tellg gives its size. It gives -1 on failure, which without
  // the max would turn into an enormous length.
  std::string data(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
  in.seekg(0);
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  if (!in) return fail("cannot be read; rebuild the content");

  Reader r(data);
  if (!r.Magic()) return fail("is not a built catalogue; rebuild the content");
  // A file that ends right after the magic reads as version 0 and is refused here too.
  if (const auto version = r.Pod<uint32_t>(); version != kFormatVersion)
    return fail("was built in format " + std::to_string(version) + ", this game reads format " +
                std::to_string(kFormatVersion) + "; rebuild the content");

  Catalogue& c = result.catalogue;
  c.Characters.resize(r.Count(20));
  for (CharacterConfig& ch : c.Characters) {
    // The number is taken as it stands, even when no enumerator has it; CheckCatalogue reports
    // such values later.
    ch.ID = static_cast<KEZ_Character>(r.Pod<int32_t>());
    ch.Avatar = r.Str();
    ch.SkeletonData = r.Str();
    ch.AnimData = r.Str();
    ch.Name = r.Str();
  }
  c.Songs.resize(r.Count(30));
  for (SongConfig& s : c.Songs) {
    s.ID = static_cast<KEZ_Song>(r.Pod<int32_t>());
    s.Name = r.Str();
    s.Music = r.Str();
    s.Price = r.Pod<int32_t>();
    s.Enemy = static_cast<KEZ_Character>(r.Pod<int32_t>());
    s.Background = r.Str();
    s.EnemyShakeCamera = r.Flag();
    s.HotIndex = r.Pod<int32_t>();
    // The smallest entry takes 29 bytes: 12 for the reward, difficulty and file name length, and
    // 17 for a chart without sections.
    s.Datas.resize(r.Count(29));
    for (SongDiff& d : s.Datas) {
      d.Reward = r.Pod<int32_t>();
      d.Diff = static_cast<Difficult>(r.Pod<int32_t>());
      d.DataFile = r.Str();
      d.SongData.song = ReadSong(r);
      if (r.failed()) break;
    }
    if (r.failed()) break;
  }
  c.Weeks.resize(r.Count(20));
  for (WeekConfig& week : c.Weeks) {
    week.ID = static_cast<KEZ_Week>(r.Pod<int32_t>());
    week.Name = r.Str();
    week.Cover = r.Str();
    week.Background = r.Str();
    week.ListSongs.resize(r.Count(4));
    for (KEZ_Song& id : week.ListSongs) id = static_cast<KEZ_Song>(r.Pod<int32_t>());
  }
  // Bytes left over are as much a sign of damage as missing ones. Stopping here also keeps the
  // check from reporting the zeros that failed reads leave behind.
  if (r.failed() || !r.atEnd()) return fail("is damaged or cut short; rebuild the content");

  // Must run before the clearing below, since an emptied chart would no longer show what was wrong
  // with it.
  result.problems = CheckCatalogue(c, path);
  // The problems name such a chart; not keeping its notes is what stops the game from trying to play it.
  for (SongConfig& song : c.Songs)
    for (SongDiff& diff : song.Datas)
      if (!WithinLimits(diff.SongData.song)) diff.SongData.song.notes.clear();
  return result;
}

}  // namespace content
