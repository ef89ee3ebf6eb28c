#pragma once
// Writing a file so that a crash at any moment leaves either the old contents or the new ones on disk, and no
// write ever goes through a link planted in the folder.

#include <string>

namespace engine {

// Writes `contents` to `path` through a temporary file of its own ("path.tmp-XXXXXX", created exclusively, so
// neither an existing file nor a symlink at any name is ever written through): write, flush the file to disk,
// rename it over `path`, flush the folder; every step's result is checked. With `backupPath`, the current
// `path` (if any) is first hard-linked there, replacing an older backup atomically, so the copy that `path`
// held stays beside the new one. On failure returns false and sets `error`; `path` is then untouched.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error,
                         const std::string& backupPath = {});

// Whole file into `out`; false (with `error`) when it cannot be read. A missing file sets `missing`.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& error, bool* missing = nullptr);

// Opens `path` for appending, creating it if needed, never through a symlink at `path`; -1 with `error` when
// that fails. `readToo` opens it for reading as well.
[[nodiscard]] int OpenForAppend(const std::string& path, std::string& error, bool readToo = false);

// Removes the temporaries a killed WriteFileAtomically of `path` left behind (regular files only). Only safe
// while no other process writes `path`, which the data folder's lock ensures.
void RemoveLeftoverTemporaries(const std::string& path);

// A name beside `path` that no file has yet: "path.<tag>", then "path.<tag>-2", ...
[[nodiscard]] std::string UnusedSiblingName(const std::string& path, const std::string& tag);

// Creates the folder and its parents; false with `error` if that fails.
bool MakeFolders(const std::string& dir, std::string& error);

}  // namespace engine
