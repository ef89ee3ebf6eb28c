#include "engine/platform/DiskCache.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/object/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine::cache {
namespace {

// "LBCACHE1", key, payload size, payload checksum, then the payload.
constexpr char kMagic[8] = {'L', 'B', 'C', 'A', 'C', 'H', 'E', '1'};
constexpr size_t kHeader = 8 + 3 * sizeof(uint64_t);

std::mutex& Lock() {
  static std::mutex m;
  return m;
}
std::string& FolderStorage() {
  static std::string folder;
  return folder;
}
bool& WarnedStorage() {
  static bool warned = false;
  return warned;
}

std::string PathOf(std::string_view name) {
  std::lock_guard<std::mutex> lock(Lock());
  if (FolderStorage().empty()) return {};
  return (std::filesystem::path(FolderStorage()) / (std::string(name) + ".cache")).string();
}

uint64_t ReadWord(const char* p) {
  uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void AppendWord(std::string& out, uint64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

}  // namespace

void SetFolder(std::string folder) {
  std::lock_guard<std::mutex> lock(Lock());
  FolderStorage() = std::move(folder);
  WarnedStorage() = false;
}

const std::string& Folder() { return FolderStorage(); }

uint64_t Hash(const void* data, size_t size, uint64_t seed) {
  // FNV-1a's step taken a word at a time (entries are megabytes), then byte by byte for the tail.
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = seed;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    h ^= word;
    h *= 1099511628211ull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

bool Read(std::string_view name, uint64_t key, std::string& bytes) {
  const std::string path = PathOf(name);
  if (path.empty()) return false;
  std::string file, error;
  bool missing = false;
  if (!ReadWholeFile(path, file, error, &missing)) return false;
  if (file.size() < kHeader || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
    log::Info("[Cache] " + path + " is not a cache entry; making it again");
    return false;
  }
  if (ReadWord(file.data() + 8) != key) return false;  // made from other inputs: stale
  const uint64_t size = ReadWord(file.data() + 16), checksum = ReadWord(file.data() + 24);
  if (size != file.size() - kHeader || Hash(file.data() + kHeader, file.size() - kHeader) != checksum) {
    log::Info("[Cache] " + path + " is damaged; making it again");
    return false;
  }
  bytes.assign(file, kHeader, std::string::npos);
  return true;
}

bool Write(std::string_view name, uint64_t key, std::string_view bytes) {
  const std::string path = PathOf(name);
  if (path.empty()) return false;
  std::string file;
  file.reserve(kHeader + bytes.size());
  file.append(kMagic, sizeof kMagic);
  AppendWord(file, key);
  AppendWord(file, bytes.size());
  AppendWord(file, Hash(bytes.data(), bytes.size()));
  file.append(bytes);
  // Written beside and renamed over, but never flushed to disk: a cache lost in a crash is only made again (a
  // cut or torn entry fails its checksum), and the flushes would cost a first start-up more than they save.
  std::string error;
  if (MakeFolders(std::filesystem::path(path).parent_path().string(), error)) {
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    if (std::FILE* f = std::fopen(temp.c_str(), "wb")) {
      const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
      const bool closed = std::fclose(f) == 0;
      if (written && closed && std::rename(temp.c_str(), path.c_str()) == 0) return true;
      error = std::strerror(errno);
      std::remove(temp.c_str());
    } else {
      error = std::strerror(errno);
    }
  }
  std::lock_guard<std::mutex> lock(Lock());
  if (!WarnedStorage()) {
    WarnedStorage() = true;
    log::Warning("[Cache] cannot keep " + path + " (" + error + "); it is made again next time");
  }
  return false;
}

}  // namespace engine::cache
