/*
 * Keeps text values in a map; the file store fills it from JSON on opening and writes it back on
 * Save. Load decides the state for the whole run: loaded, restored from the backup, empty, or
 * read-only. Save depends on two things Load leaves behind: readOnlyReason_, which blocks writing,
 * and onDisk_, the text known to be good on disk. Setting or deleting a key touches memory only,
 * so a change is lost unless Save follows.
 */
#include "engine/platform/PreferenceStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/object/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// A key stored with empty text gives that empty text, not the fallback.
std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string(fallback) : it->second;
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  // The map's transparent comparison allows a lookup by view, so a key string is built only for a
  // new key.
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else {
    it->second.assign(value);
  }
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

bool MemoryPreferenceStore::Save() {
  ++saveCount_;
  return true;
}

FilePreferenceStore::FilePreferenceStore(std::string dataDir)
    : dir_(std::move(dataDir)), path_((std::filesystem::path(dir_) / "prefs.json").string()) {
  Load();
}

// On failure `out` may be partly filled, so callers clear it: {"a":"1","b":2} leaves "a" in it and
// names "b" in the reason.
bool FilePreferenceStore::Parse(std::string_view text, std::map<std::string, std::string, std::less<>>& out,
                                std::string& reason) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    reason = "it is not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    reason = "it is not a JSON object";
    return false;
  }
  out.clear();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!it.value().is_string()) {
      reason = "member \"" + it.key() + "\" is not text";
      return false;
    }
    out.emplace(it.key(), it.value().get<std::string>());
  }
  return true;
}

// Keys come out sorted, so equal maps give equal text; Save relies on that to notice that nothing
// changed.
std::string FilePreferenceStore::Serialise(const std::map<std::string, std::string, std::less<>>& values) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values) doc[key] = value;
  return doc.dump(2) + "\n";
}

// `why` must not be empty, since readOnly() tests the reason text itself.
void FilePreferenceStore::MakeReadOnly(const std::string& why) {
  values_.clear();
  onDisk_.reset();
  readOnlyReason_ = why;
  log::Error("preferences: " + why + "; nothing will be saved in this run, so the saved progress stays as it "
             "is on disk. Fix that (for example the file's permissions, or move it away), then start the game again");
}

// An empty `readError` with false means there is no backup or it was damaged; a filled one makes
// Load go read-only. onDisk_ stays unset after a restore, so the next Save writes prefs.json even
// if no value changed.
bool FilePreferenceStore::LoadBackup(std::string& readError) {
  readError.clear();
  const std::string backup = backupPath();
  std::string text, error, reason;
  bool missing = false;
  if (!ReadWholeFile(backup, text, error, &missing)) {
    if (!missing) readError = error;
    return false;
  }
  if (Parse(text, values_, reason)) return true;
  values_.clear();
  // A damaged backup is kept aside too: the saves to come would otherwise replace it.
  const std::string aside = UnusedSiblingName(backup, "unreadable");
  if (std::rename(backup.c_str(), aside.c_str()) == 0) {
    log::Error("preferences: the previous copy " + backup + " cannot be read either (" + reason + "); kept it as " +
               aside);
  }
  return false;
}

void FilePreferenceStore::Load() {
  // Under the folder's lock no other save is under way, so a temporary still there is a killed save's.
  RemoveLeftoverTemporaries(path_);
  RemoveLeftoverTemporaries(backupPath());
  std::string text, error, backupError;
  bool missing = false;
  if (!ReadWholeFile(path_, text, error, &missing)) {
    if (!missing) {
      MakeReadOnly(error);
      return;
    }
    // No store but a previous good copy (the file was removed by hand): start from the copy rather than
    // empty, or the next saves would replace it.
    if (LoadBackup(backupError)) {
      log::Warning("preferences: " + path_ + " is missing; starting from the previous copy " + backupPath());
    } else if (!backupError.empty()) {
      MakeReadOnly(path_ + " is missing and its previous copy cannot be read (" + backupError + ")");
    }
    return;
  }
  std::string reason;
  if (Parse(text, values_, reason)) {
    // Kept exactly as read. A file with the same values but other spacing differs from Serialise's
    // text, so the first Save rewrites it.
    onDisk_ = std::move(text);
    return;
  }
  values_.clear();
  const std::string aside = UnusedSiblingName(path_, "unreadable");
  // If the damaged file cannot be moved away, a later save would replace it, so the store goes
  // read-only.
  if (std::rename(path_.c_str(), aside.c_str()) != 0) {
    MakeReadOnly(path_ + " cannot be read (" + reason + ") and cannot be moved aside (" + std::strerror(errno) + ")");
    return;
  }
  setAsidePath_ = aside;
  const std::string line = "preferences: " + path_ + " cannot be read (" + reason + "); kept it as " + aside;
  if (LoadBackup(backupError)) {
    restoredFromBackup_ = true;
    log::Error(line + "; the game goes on from the previous copy " + backupPath() +
               ", which may lack the last change made before the damage");
  } else if (!backupError.empty()) {
    MakeReadOnly(line + ", and its previous copy cannot be read (" + backupError + ")");
  } else {
    log::Error(line + "; there is no readable previous copy, so the game starts with an empty store");
  }
}

// Each call is counted, including those that write nothing. With A on disk, saving B leaves B in
// the file and A in the backup; saving B again returns early, so the backup stays A.
bool FilePreferenceStore::Save() {
  ++saveCount_;
  if (readOnly()) {
    // Told once per run; later calls return false without another log line.
    if (!toldReadOnly_) {
      toldReadOnly_ = true;
      log::Error("preferences: not saved: the store could not be read when the game started (" + readOnlyReason_ +
                 "), so it is left as it is for this run");
    }
    return false;
  }
  std::string text = Serialise(values_);
  if (onDisk_ && *onDisk_ == text) return true;
  std::string error;
  // The file on disk becomes the backup only when it is a good record: a damaged one was set aside.
  if (!MakeFolders(dir_, error) || !WriteFileAtomically(path_, text, error, onDisk_ ? backupPath() : std::string())) {
    log::Error("preferences: not saved: " + error + " (check that the data folder is writable)");
    return false;
  }
  // Updated only after the write succeeded, so a failed save is not mistaken for an unchanged one
  // next time.
  onDisk_ = std::move(text);
  return true;
}

}  // namespace engine
