#pragma once
// The key-value preference store: text values by key, kept in memory until Save writes them out.

#include <map>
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

// DIR/prefs.json: one JSON object whose members are the keys, each holding its text. Saved atomically with the
// previous good copy kept as prefs.json.bak. A file that cannot be read is renamed aside (never overwritten),
// the store starts empty, and the log says so in one line.
class FilePreferenceStore : public MemoryPreferenceStore {
 public:
  explicit FilePreferenceStore(std::string dataDir);

  bool Save() override;

  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::string backupPath() const { return path_ + ".bak"; }
  // Where an unreadable store was moved on opening; empty when it read cleanly or was missing.
  [[nodiscard]] const std::string& setAsidePath() const { return setAsidePath_; }

  // Parses store text; false with a reason naming what is wrong.
  static bool Parse(std::string_view text, std::map<std::string, std::string, std::less<>>& out,
                    std::string& reason);
  [[nodiscard]] static std::string Serialise(const std::map<std::string, std::string, std::less<>>& values);

 private:
  void Load();

  std::string dir_;
  std::string path_;
  std::string setAsidePath_;
};

}  // namespace engine
