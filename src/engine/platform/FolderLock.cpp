#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the last descriptor drops the lock
  fd_ = -1;
}

FolderLock::Result FolderLock::Acquire(const std::string& dir, std::string& error) {
  Release();
  const std::string path = (std::filesystem::path(dir) / kFileName).string();
  // O_NOFOLLOW: a link planted at the lock's name is refused rather than followed and written.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int e = errno;
    if (e == EWOULDBLOCK) {
      char buf[32] = {};
      const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
      const long pid = n > 0 ? std::strtol(buf, nullptr, 10) : 0;
      error = "another game is running on the data folder " + dir +
              (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
              "; close it first, or start this one with --data-dir and another folder";
      ::close(fd);
      return Result::TakenByAnother;
    }
    error = "cannot lock " + path + ": " + std::strerror(e);
    ::close(fd);
    return Result::Failed;
  }
  // The process id is only for the message above; the lock is what counts.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  fd_ = fd;
  return Result::Held;
}

}  // namespace engine
