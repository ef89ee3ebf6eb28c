#pragma once
// Writing a file so that a crash at any moment leaves either the old contents or the new ones on disk.

#include <string>

namespace engine {

// Writes `contents` to `path` through "path.tmp": write, flush to disk, rename over `path`, flush the folder.
// With `backupPath`, the current `path` (if any) is first hard-linked there, replacing an older backup
// atomically, so the previous good copy stays beside the new one. On failure returns false and sets `error`;
// `path` is then untouched.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error,
                         const std::string& backupPath = {});

// Whole file into `out`; false (with `error`) when it cannot be read. A missing file sets `missing`.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& error, bool* missing = nullptr);

// A name beside `path` that no file has yet: "path.<tag>", then "path.<tag>-2", ...
[[nodiscard]] std::string UnusedSiblingName(const std::string& path, const std::string& tag);

// Creates the folder and its parents; false with `error` if that fails.
bool MakeFolders(const std::string& dir, std::string& error);

}  // namespace engine
