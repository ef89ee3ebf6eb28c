#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

std::string ErrnoText(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
  std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error,
                         const std::string& backupPath) {
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = ErrnoText("cannot create", tmp);
    return false;
  }
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText("cannot write", tmp);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += size_t(n);
  }
  if (::fsync(fd) != 0) {
    error = ErrnoText("cannot flush", tmp);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  ::close(fd);

  if (!backupPath.empty()) {
    // link + rename: the backup is replaced in one step and `path` itself never goes missing.
    const std::string backupTmp = backupPath + ".tmp";
    ::unlink(backupTmp.c_str());
    bool staged = ::link(path.c_str(), backupTmp.c_str()) == 0;
    if (!staged && errno != ENOENT) {
      // A file system without hard links (the browser build's) gets a copy instead.
      std::error_code ec;
      staged = std::filesystem::copy_file(path, backupTmp, ec) && !ec;
    }
    if (staged && ::rename(backupTmp.c_str(), backupPath.c_str()) != 0) ::unlink(backupTmp.c_str());
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    error = ErrnoText("cannot rename " + tmp + " to", path);
    ::unlink(tmp.c_str());
    return false;
  }
  int dirFd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string& error, bool* missing) {
  if (missing) *missing = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT && missing) *missing = true;
    error = ErrnoText("cannot open", path);
    return false;
  }
  out.clear();
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText("cannot read", path);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, size_t(n));
  }
  ::close(fd);
  return true;
}

std::string UnusedSiblingName(const std::string& path, const std::string& tag) {
  std::string candidate = path + "." + tag;
  for (int i = 2; std::filesystem::exists(candidate); ++i) candidate = path + "." + tag + "-" + std::to_string(i);
  return candidate;
}

bool MakeFolders(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create folder " + dir + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace engine
