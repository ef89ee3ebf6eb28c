#include "engine/platform/DiskCache.h"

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
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = seed;
  for (size_t i = 0; i < size; ++i) {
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
  std::string error;
  if (MakeFolders(std::filesystem::path(path).parent_path().string(), error) &&
      WriteFileAtomically(path, file, error))
    return true;
  std::lock_guard<std::mutex> lock(Lock());
  if (!WarnedStorage()) {
    WarnedStorage() = true;
    log::Warning("[Cache] cannot keep " + path + " (" + error + "); it is made again next time");
  }
  return false;
}

}  // namespace engine::cache
