// The disk cache: an entry comes back only for the key it was made with and only whole; anything else is a miss
// (the caller makes the thing again and stores it anew).

#include "engine/platform/DiskCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Points the cache at a folder named after the process id, so test processes running side by side
// don't remove each other's entries.
class DiskCacheTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("lanebeat-cache-test-" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    engine::cache::SetFolder(dir.string());
  }
  void TearDown() override {
    // The folder setting is global to the process. It is cleared so that later code doesn't go on
    // writing into a folder that is about to be removed.
    engine::cache::SetFolder("");
    fs::remove_all(dir);
  }
  fs::path EntryFile(const std::string& name) const { return dir / (name + ".cache"); }
  std::string FileBytes(const std::string& name) const {
    std::ifstream in(EntryFile(name), std::ios::binary);
    // Stream buffer iterators copy raw bytes without skipping whitespace. A file that can't be
    // opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void SetFileBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream(EntryFile(name), std::ios::binary | std::ios::trunc) << bytes;
  }
};

TEST_F(DiskCacheTest, AnEntryComesBackForItsKeyOnly) {
  // The length is given because the text holds a zero byte, where a plain literal would end: 4 + 1
  // + 7 + 1 = 13 bytes. Zero and 0xff have to survive the round trip.
  const std::string payload("loop\0samples\xff", 13);
  ASSERT_TRUE(engine::cache::Write("music", 42, payload));
  std::string out;
  ASSERT_TRUE(engine::cache::Read("music", 42, out));
  EXPECT_EQ(out, payload);
  // Made from other inputs: stale, a miss; storing the new one replaces it.
  EXPECT_FALSE(engine::cache::Read("music", 43, out));
  // A name has one entry, whatever the key: writing under 43 overwrites what was stored under 42,
  // which is then a miss as well.
  ASSERT_TRUE(engine::cache::Write("music", 43, "new"));
  EXPECT_FALSE(engine::cache::Read("music", 42, out));
  ASSERT_TRUE(engine::cache::Read("music", 43, out));
  EXPECT_EQ(out, "new");
  EXPECT_FALSE(engine::cache::Read("other", 43, out));
}

TEST_F(DiskCacheTest, DamagedEntriesAreMisses) {
  // Long enough for the middle byte of the file, flipped below, to fall in the payload and not in
  // the header.
  const std::string payload(4000, 'a');
  ASSERT_TRUE(engine::cache::Write("e", 7, payload));
  const std::string good = FileBytes("e");
  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  // Changes a single bit and leaves the size as it was, so a check of the length alone would not
  // notice it.
  flipped[good.size() / 2] ^= 0x10;
  std::string badMagic = good;
  badMagic[0] = 'X';
  const Damage damages[] = {
      {"a flipped payload byte", flipped},
      {"cut short", good.substr(0, good.size() - 100)},
      {"cut inside the header", good.substr(0, 12)},
      {"longer than written", good + "tail"},
      {"not a cache entry", badMagic},
      {"empty", ""},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    SetFileBytes("e", d.bytes);
    std::string out = "untouched";
    // Each damaged file has to be refused even though the name and the key are right. The write
    // that follows shows that a bad file doesn't block its replacement.
    EXPECT_FALSE(engine::cache::Read("e", 7, out));
    // Made again and stored: whole once more.
    ASSERT_TRUE(engine::cache::Write("e", 7, payload));
    ASSERT_TRUE(engine::cache::Read("e", 7, out));
    EXPECT_EQ(out, payload);
  }
}

TEST_F(DiskCacheTest, WithoutAFolderNothingIsKept) {
  engine::cache::SetFolder("");
  std::string out;
  EXPECT_FALSE(engine::cache::Write("x", 1, "data"));
  EXPECT_FALSE(engine::cache::Read("x", 1, out));
  // SetUp removed the folder and then only named it to the cache, so this also shows that setting
  // a folder doesn't create it.
  EXPECT_FALSE(fs::exists(dir));
}

TEST(DiskCacheHash, SeesEveryByteAndTheOrderOfChainedInputs) {
  EXPECT_NE(engine::cache::HashText("menu synth 1"), engine::cache::HashText("menu synth 2"));
  // At 39 bytes the text is no multiple of 4 or 8, so a hash that works in words has a tail left
  // over, and the loop covers that too.
  const std::string text = "a longer text than one word of the hash";
  std::string changed = text;
  for (size_t i = 0; i < text.size(); ++i) {
    // Flips the lowest bit of one byte; the same operation after the check restores it, so just
    // one byte differs at a time.
    changed[i] ^= 1;
    EXPECT_NE(engine::cache::HashText(changed), engine::cache::HashText(text)) << "byte " << i;
    changed[i] ^= 1;
  }
  // The second argument carries the hash of the earlier input. Hashing a then b must differ from b
  // then a, which a plain sum or XOR of the parts would miss.
  EXPECT_NE(engine::cache::HashText("b", engine::cache::HashText("a")),
            engine::cache::HashText("a", engine::cache::HashText("b")));
}

}  // namespace
