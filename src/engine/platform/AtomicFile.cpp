/*
 * Replaces whole files without exposing a half-written one, and adds the reading, appending,
 * naming and folder helpers that go with it. A save writes and flushes a temporary in the target's
 * folder, optionally gives the old file a second name as backup, renames the temporary over the
 * target, then flushes the folder. The temporary has to sit beside the target because rename
 * cannot cross file systems. Calls that take `error` report a failure there, and the only lasting
 * state is a per-thread random generator for the temporary names.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace engine {
namespace {

// The default argument reads errno at each call, so build the message before any close or unlink
// that may overwrite errno, or pass in a value saved earlier.
std::string ErrnoText(const std::string& what, const std::string& path, int error = errno) {
  return what + " " + path + ": " + std::strerror(error);
}

// A bare name such as "save.json" has no parent part and lives in the working directory, hence
// ".".
std::string FolderOf(const std::string& path) {
  std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// Shared by TemporaryName and RemoveLeftoverTemporaries, which must agree on this tag and on the
// six characters after it.
constexpr const char* kTemporaryTag = ".tmp-";

// "path.tmp-" plus six random letters: two writers never share a temporary, and nothing planted ahead at a
// fixed name is ever used.
std::string TemporaryName(const std::string& path) {
  // The shift binds tighter than the xor, so the process id fills the upper 32 bits and the random
  // value the lower ones. One generator per thread needs no lock.
  static thread_local std::mt19937_64 rng{std::random_device{}() ^ uint64_t(::getpid()) << 32};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = path + kTemporaryTag;
  for (int i = 0; i < 6; ++i) name += kLetters[rng() % (sizeof kLetters - 1)];
  return name;
}

// Creates a new temporary beside `path`; O_EXCL refuses any existing name, a symlink included.
int CreateTemporary(const std::string& path, std::string& tmp, std::string& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = TemporaryName(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    // Only a taken name is worth another try; a missing folder or a refused permission would fail
    // again under any name.
    if (errno != EEXIST) {
      error = ErrnoText("cannot create", tmp);
      return -1;
    }
  }
  error = "cannot create a temporary file beside " + path + ": every name tried is taken";
  return -1;
}

bool WriteAll(int fd, const std::string& contents) {
  size_t done = 0;
  while (done < contents.size()) {
    // write may take only part of the data, so each call goes on from `done`: after 4096 of 10000
    // bytes the next one asks for the remaining 5904.
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// A file system without hard links (the browser's) gets a copy of `path` at the new name `tmp` instead.
bool CopyToNew(const std::string& path, const std::string& tmp, std::string& error) {
  const int in = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) {
    error = ErrnoText("cannot keep the previous copy of", path);
    return false;
  }
  std::string contents;
  char buffer[16384];
  for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText("cannot read", path);
      ::close(in);
      return false;
    }
    contents.append(buffer, size_t(n));
  }
  ::close(in);
  const int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) {
    error = ErrnoText("cannot create", tmp);
    return false;
  }
  const bool written = WriteAll(out, contents) && ::fsync(out) == 0;
  // close is tested first so that the descriptor is released even when writing failed. The partial
  // copy is then removed and never reaches the backup's name.
  if (::close(out) != 0 || !written) {
    error = ErrnoText("cannot write", tmp);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

// Replaces `backupPath` by a second name of `path`'s current file, in one step. Nothing to do without one.
bool LinkBackup(const std::string& path, const std::string& backupPath, std::string& error) {
  // link refuses a name that exists, so it cannot replace an older backup itself. Linking to a
  // fresh name and renaming that over `backupPath` means there is an old or a new backup at every
  // moment.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string tmp = TemporaryName(backupPath);
    if (::link(path.c_str(), tmp.c_str()) != 0) {
      if (errno == EEXIST) continue;
      // No file at `path` yet, as on a first save: there is nothing to keep, and that counts as
      // success.
      if (errno == ENOENT) return true;
      if (!CopyToNew(path, tmp, error)) return false;
    }
    if (::rename(tmp.c_str(), backupPath.c_str()) != 0) {
      error = ErrnoText("cannot replace", backupPath);
      ::unlink(tmp.c_str());
      return false;
    }
    return true;
  }
  error = "cannot keep the previous copy of " + path + ": every temporary name tried is taken";
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error,
                         const std::string& backupPath) {
  std::string tmp;
  const int fd = CreateTemporary(path, tmp, error);
  if (fd < 0) return false;
  // The message is built before close and unlink, which could change errno.
  auto fail = [&](const std::string& what, int fdToClose) {
    error = ErrnoText(what, tmp);
    if (fdToClose >= 0) ::close(fdToClose);
    ::unlink(tmp.c_str());
    return false;
  };
  if (!WriteAll(fd, contents)) return fail("cannot write", fd);
  // The data must be on disk before the rename; otherwise a crash could leave `path` naming a file
  // whose contents never arrived.
  if (::fsync(fd) != 0) return fail("cannot flush", fd);
  // -1 because the descriptor must not be closed a second time after a failed close.
  if (::close(fd) != 0) return fail("cannot close", -1);

  // The backup is taken before the rename so that `path` itself never goes missing; a failed backup keeps the
  // old one and stops the save, which would otherwise leave no copy of the record being replaced.
  if (!backupPath.empty() && !LinkBackup(path, backupPath, error)) {
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename only points `path` at the new file. A hard-linked backup still names the old one
  // and so keeps the old contents.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    ::unlink(tmp.c_str());
    error = ErrnoText("cannot rename " + tmp + " to", path, e);
    return false;
  }
  const std::string folder = FolderOf(path);
  // The rename is an entry in the folder, so the folder needs its own flush to survive a crash. A
  // failure from here on returns false with the new contents already in place, which is why the
  // messages begin with "saved, but".
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    error = ErrnoText("saved, but cannot open the folder to flush it:", folder);
    return false;
  }
  const bool flushed = ::fsync(dirFd) == 0;
  const int e = errno;
  ::close(dirFd);
  if (!flushed) {
    error = ErrnoText("saved, but cannot flush the folder", folder, e);
    return false;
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
  // Cleared only once the file is open: a failed open leaves `out` as it was, while a failed read
  // leaves the part read so far.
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

int OpenForAppend(const std::string& path, std::string& error, bool readToo) {
  const int fd = ::open(path.c_str(), (readToo ? O_RDWR : O_WRONLY) | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                        0644);
  if (fd < 0) {
    // ELOOP is what O_NOFOLLOW gives for a link at `path`, so it gets a message that says what to
    // do.
    error = errno == ELOOP ? path + " is a symbolic link; it is not followed (remove it)" : ErrnoText("cannot open", path);
  }
  return fd;
}

void RemoveLeftoverTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  const std::string prefix = p.filename().string() + kTemporaryTag;
  std::error_code ec;
  for (fs::directory_iterator it(p.has_parent_path() ? p.parent_path() : fs::path("."), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For "save.json" the prefix "save.json.tmp-" has 14 characters, so only names of exactly 20
    // match. A backup's temporaries carry the backup's name and match only when that path is
    // passed.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code statError;
    if (fs::symlink_status(it->path(), statError).type() == fs::file_type::regular) fs::remove(it->path(), statError);
  }
}

std::string UnusedSiblingName(const std::string& path, const std::string& tag) {
  std::string candidate = path + "." + tag;
  // symlink_status looks at the name itself, so a link whose target is gone still counts as taken.
  // The name is only found, not created.
  for (int i = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate)); ++i)
    candidate = path + "." + tag + "-" + std::to_string(i);
  return candidate;
}

bool MakeFolders(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Judged by `ec`, since create_directories also returns false when the folder already exists.
  if (ec) {
    error = "cannot create folder " + dir + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace engine
