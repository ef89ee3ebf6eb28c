#pragma once
// One game per data folder: an advisory lock on DIR/lanebeat.lock, held on an open file for the whole run. The
// kernel drops it when the process ends however it ends, so a killed game never blocks the next start.

#include <string>

namespace engine {

class FolderLock {
 public:
  enum class Result { Held, TakenByAnother, Failed };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the folder's lock without waiting. TakenByAnother: another process holds it (`error` names it when
  // it wrote its process id); Failed: the lock file cannot be opened (`error` says why).
  Result Acquire(const std::string& dir, std::string& error);
  void Release();
  [[nodiscard]] bool held() const { return fd_ >= 0; }

  static constexpr const char* kFileName = "lanebeat.lock";

 private:
  int fd_ = -1;
};

}  // namespace engine
