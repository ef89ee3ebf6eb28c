#pragma once
// The key-value preference store: text values by key, kept in memory until Save writes them out.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
  // The text under `key`, or `fallback` when there is none.
  [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Writes every key to lasting storage now. False when that failed (the values stay in memory).
  virtual bool Save() = 0;
};

// Keys in memory only; Save counts the calls so tests can see when the game saved.
class MemoryPreferenceStore : public PreferenceStore {
 public:
  [[nodiscard]] bool HasKey(std::string_view key) const override;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  bool Save() override;

  [[nodiscard]] int saveCount() const { return saveCount_; }
  [[nodiscard]] const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

 protected:
  std::map<std::string, std::string, std::less<>> values_;
  int saveCount_ = 0;
};

// DIR/prefs.json: one JSON object whose members are the keys, each holding its text. Saved atomically; the
// backup prefs.json.bak keeps the previous distinct record (a save that changes nothing writes nothing).
// Opening:
// - a missing file starts from the backup when there is a readable one, else empty;
// - a damaged file is renamed aside (never overwritten) and the backup is loaded in its place, else empty;
// - any other read error (permission, a folder in its place, a disk fault) leaves the store read-only for the
//   run: nothing in the folder is written, and the log says what to do.
// The log says each of these in one line. One store per folder at a time (the data folder's lock).
class FilePreferenceStore : public MemoryPreferenceStore {
 public:
  explicit FilePreferenceStore(std::string dataDir);

  bool Save() override;

  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::string backupPath() const { return path_ + ".bak"; }
  // Where an unreadable store was moved on opening; empty when it read cleanly or was missing.
  [[nodiscard]] const std::string& setAsidePath() const { return setAsidePath_; }
  // Whether the store was loaded from the backup because prefs.json was damaged.
  [[nodiscard]] bool restoredFromBackup() const { return restoredFromBackup_; }
  // Why nothing is saved this run; empty when saves go to disk.
  [[nodiscard]] const std::string& readOnlyReason() const { return readOnlyReason_; }
  [[nodiscard]] bool readOnly() const { return !readOnlyReason_.empty(); }

  // Parses store text; false with a reason naming what is wrong.
  static bool Parse(std::string_view text, std::map<std::string, std::string, std::less<>>& out,
                    std::string& reason);
  [[nodiscard]] static std::string Serialise(const std::map<std::string, std::string, std::less<>>& values);

 private:
  void Load();
  // Reads the backup into the store; false when there is none or it cannot be used (`readError` then says
  // whether it exists but could not be read).
  bool LoadBackup(std::string& readError);
  void MakeReadOnly(const std::string& why);

  std::string dir_;
  std::string path_;
  std::string setAsidePath_;
  std::string readOnlyReason_;
  bool restoredFromBackup_ = false;
  bool toldReadOnly_ = false;
  // The text prefs.json holds, when it is a good record this store read or wrote: the copy a save keeps as the
  // backup, and the reason an unchanged save writes nothing.
  std::optional<std::string> onDisk_;
};

}  // namespace engine
