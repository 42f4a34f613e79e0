#pragma once
// The preference store on disk: an SQLite database in WAL mode. Reads come
// from memory; the changes of a frame are committed in one transaction at the
// end of that frame, and at once on pause, focus loss and quit, so a crash
// loses at most the frame in progress. A database that cannot be opened or
// read is moved aside (kept, never deleted) and a fresh one started.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/prefs/PlayerPrefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlitePrefs final : public PrefsStore {
 public:
  // Never fails: without a usable file the store keeps working in memory and
  // says so in the log.
  static std::unique_ptr<SqlitePrefs> Open(const std::string& path);
  ~SqlitePrefs() override;

  void Save() override;  // commits pending changes now
  void EndFrame() override { Save(); }
  // The engine tells services before components, so writes that components
  // make while the app is paused or in the background commit at once.
  void OnPause(bool paused) override { paused_ = paused; Save(); }
  void OnFocus(bool focused) override { unfocused_ = !focused; Save(); }
  void OnQuit() override { Save(); }

  bool persistent() const { return db_ != nullptr; }
  size_t pendingChanges() const { return dirty_.size() + (clearAll_ ? 1 : 0); }
  const std::string& path() const { return path_; }
  // Where an unreadable database was moved to at open; empty when none was.
  const std::string& movedAside() const { return movedAside_; }

 protected:
  void Changed(const std::string& key, bool present) override;
  void ClearedAll() override;

 private:
  SqlitePrefs() = default;
  bool TryOpen(std::string* why);
  void Close();
  bool Exec(const char* sql, std::string* why = nullptr);

  std::string path_, movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::unordered_map<std::string, bool> dirty_;  // key -> present
  bool clearAll_ = false;
  bool failing_ = false;  // last commit failed; logged once until one succeeds
  bool paused_ = false, unfocused_ = false;
};

}  // namespace platform
