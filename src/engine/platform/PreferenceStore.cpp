#include "engine/platform/PreferenceStore.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/object/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string(fallback) : it->second;
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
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

std::string FilePreferenceStore::Serialise(const std::map<std::string, std::string, std::less<>>& values) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values) doc[key] = value;
  return doc.dump(2) + "\n";
}

void FilePreferenceStore::Load() {
  std::string text, error;
  bool missing = false;
  if (!ReadWholeFile(path_, text, error, &missing)) {
    if (!missing) {
      log::Error("preferences: " + error + "; starting with an empty store (the file is left as it is)");
      return;
    }
    // No store but a previous good copy (the file was removed by hand): start from the copy rather than
    // empty, or the next saves would replace it.
    std::string backupText, backupError, reason;
    if (ReadWholeFile(backupPath(), backupText, backupError) && Parse(backupText, values_, reason)) {
      log::Warning("preferences: " + path_ + " is missing; starting from the previous copy " + backupPath());
    } else {
      values_.clear();
    }
    return;
  }
  std::string reason;
  if (Parse(text, values_, reason)) return;
  values_.clear();
  setAsidePath_ = UnusedSiblingName(path_, "unreadable");
  std::string line = "preferences: " + path_ + " cannot be read (" + reason + "); ";
  if (std::rename(path_.c_str(), setAsidePath_.c_str()) == 0) {
    line += "kept it as " + setAsidePath_;
  } else {
    // A rename inside the folder fails only when the folder is read-only, and then no save can replace it either.
    line += "could not move it aside, so it stays at " + path_;
    setAsidePath_.clear();
  }
  // The last good copy must survive the saves that follow, which would replace the backup.
  std::string keptBackup;
  if (std::filesystem::exists(backupPath())) {
    keptBackup = UnusedSiblingName(backupPath(), "kept");
    if (std::rename(backupPath().c_str(), keptBackup.c_str()) != 0) keptBackup.clear();
  }
  line += "; starting with an empty store";
  if (!keptBackup.empty()) line += "; the previous good copy is " + keptBackup + " (copy it to prefs.json to go back)";
  log::Error(line);
}

bool FilePreferenceStore::Save() {
  ++saveCount_;
  std::string error;
  if (!MakeFolders(dir_, error) || !WriteFileAtomically(path_, Serialise(values_), error, backupPath())) {
    log::Error("preferences: not saved: " + error + " (check that the data folder is writable)");
    return false;
  }
  return true;
}

}  // namespace engine
