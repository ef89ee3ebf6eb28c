#pragma once
// DiskCache: things that are slow to make and rarely change (synthesised menu music, painted pictures), kept
// in the data folder's cache/ between runs. Each entry is stored with its key, a hash of everything that made it, and a
// checksum of its bytes: an entry whose key differs is made again, a damaged or cut one is ignored and made again,
// and a cache that cannot be written only costs the time of making the thing. Without a folder set (tests,
// tools) nothing is read or written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::cache {

// "" turns the cache off. The game sets DATA_DIR/cache at start-up.
void SetFolder(std::string folder);
[[nodiscard]] const std::string& Folder();

// A 64-bit hash of the bytes (FNV-1a's step, a word at a time), continuing from `seed`: chain calls to hash
// several inputs.
inline constexpr uint64_t kHashSeed = 14695981039346656037ull;
[[nodiscard]] uint64_t Hash(const void* data, size_t size, uint64_t seed = kHashSeed);
[[nodiscard]] inline uint64_t HashText(std::string_view text, uint64_t seed = kHashSeed) {
  return Hash(text.data(), text.size(), seed);
}

// The bytes stored under `name` when they were made with `key` and read back whole; false otherwise (no folder,
// no entry, another key, a damaged entry).
bool Read(std::string_view name, uint64_t key, std::string& bytes);
// Stores `bytes` under `name` for `key`, replacing what was there. False when it cannot (logged once per run).
bool Write(std::string_view name, uint64_t key, std::string_view bytes);

}  // namespace engine::cache
