/*
 * Persists preferences in a SQLite table while the inherited map serves the reads. TryOpen loads
 * every row into values_; later changes only mark keys in dirty_, and Save writes the marked keys
 * in one transaction. While paused_ or unfocused_ is set, each change saves at once. A file that
 * cannot be used is renamed and opening is tried once more; if that fails too, db_ stays null and
 * the preferences live in memory.
 */
#include "platform/prefs/SqlitePrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/files/Files.h"

namespace platform {

namespace {
// These numbers are stored in the kind column, so changing one would misread existing rows.
enum Kind { kInt = 0, kFloat = 1, kText = 2 };

// Uses UTC, so the names do not depend on the local time zone.
std::string Stamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}
}  // namespace

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::string& path) {
  std::unique_ptr<SqlitePrefs> p(new SqlitePrefs());
  p->path_ = path;
  std::string why;
  if (p->TryOpen(&why)) return p;

  // Keep the unreadable file (and its journal) for inspection under a new name.
  p->Close();
  // TryOpen may have loaded some rows before it failed.
  p->values_.clear();
  if (!Files::Exists(path)) {
    engine::Debug::Log("preferences: cannot create " + path + " (" + why + "); keeping them in memory for this run");
    return p;
  }
  std::string aside = path + ".unreadable-" + Stamp();
  for (int n = 2; Files::Exists(aside); ++n) aside = path + ".unreadable-" + Stamp() + "-" + std::to_string(n);
  bool moved = true;
  // The write-ahead log can hold commits not yet in the main file, so it has to travel with it
  // under the matching name, and must not be left beside the new database.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::string from = path + suffix;
    if (!Files::Exists(from)) continue;
    if (std::rename(from.c_str(), (aside + suffix).c_str()) != 0) moved = false;
  }
  if (moved) {
    p->movedAside_ = aside;
    engine::Debug::Log("preferences: " + path + " could not be read (" + why + "); moved to " + aside +
                       " and started afresh");
    p->values_.clear();
    std::string again;
    if (p->TryOpen(&again)) return p;
    why = again;
  }
  p->Close();
  p->values_.clear();
  engine::Debug::Log("preferences: cannot use " + path + " (" + why + "); keeping them in memory for this run");
  return p;
}

// Save needs the connection and the prepared statements that Close releases.
SqlitePrefs::~SqlitePrefs() {
  Save();
  Close();
}

// SQLite allocates the error text, so it is freed here; sqlite3_free accepts null. Callers that
// don't want the reason pass a null why.
bool SqlitePrefs::Exec(const char* sql, std::string* why) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  if (why) *why = err ? err : sqlite3_errmsg(db_);
  sqlite3_free(err);
  return false;
}

// On false, *why holds the reason and the handle may still be open; Open calls Close to release
// it.
bool SqlitePrefs::TryOpen(std::string* why) {
  std::string dir = Files::DirectoryOf(path_);
  if (!dir.empty()) {
    if (auto r = Files::CreateDirectory(dir); !r) {
      *why = r.error;
      return false;
    }
  }
  // The store (and so its journals, which SQLite creates with the store's
  // mode) is the user's alone.
  if (int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600); fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  // Covers journals left by an earlier run; for a name that doesn't exist chmod merely fails, and
  // the result is ignored.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) ::chmod((path_ + suffix).c_str(), 0600);
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    *why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
  }
  // Waits up to 200 ms for another connection's lock before reporting busy.
  sqlite3_busy_timeout(db_, 200);
  // WAL with NORMAL sync: a commit is one append, durable across an app crash.
  if (!Exec("PRAGMA journal_mode=WAL", why) || !Exec("PRAGMA synchronous=NORMAL", why)) return false;
  sqlite3_stmt* check = nullptr;
  // quick_check yields a single row "ok" for a sound database, and descriptions of the problems
  // otherwise.
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
    *why = sqlite3_errmsg(db_);
    return false;
  }
  bool healthy = sqlite3_step(check) == SQLITE_ROW &&
                 std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
  if (!healthy) *why = sqlite3_errmsg(db_);
  sqlite3_finalize(check);
  if (!healthy) {
    if (why->empty() || *why == "not an error") *why = "integrity check failed";
    return false;
  }
  if (!Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)", why))
    return false;

  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) != SQLITE_OK) {
    *why = sqlite3_errmsg(db_);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)), sqlite3_column_bytes(all, 0));
    switch (sqlite3_column_int(all, 1)) {
      case kInt: values_[key] = static_cast<int>(sqlite3_column_int64(all, 2)); break;
      case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(all, 2)); break;
      // Takes kText and any unknown kind as text; a NULL value becomes an empty string.
      default: {
        const unsigned char* t = sqlite3_column_text(all, 2);
        values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(all, 2));
      }
    }
  }
  sqlite3_finalize(all);
  // The loop also ends on a read error, and a partial load must count as a failed open.
  if (rc != SQLITE_DONE) {
    *why = sqlite3_errmsg(db_);
    return false;
  }
  // Prepared once and reused by every Save. The table has to exist by now, or preparing would
  // fail.
  if (sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                         SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove_,
                         nullptr) != SQLITE_OK) {
    *why = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

// Statements go before their connection. The calls accept null and the pointers are reset, so a
// second Close, as from the destructor after a failed Open, does nothing.
void SqlitePrefs::Close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Records only the key's latest state: three sets before a Save cost one write, with the value
// taken from values_ at that time. False marks a deletion.
void SqlitePrefs::Changed(const std::string& key, bool present) {
  dirty_[key] = present;
  if (paused_ || unfocused_) Save();
}

void SqlitePrefs::ClearedAll() {
  // Earlier marks are covered by the full delete; keys set afterwards are marked anew.
  dirty_.clear();
  clearAll_ = true;
  if (paused_ || unfocused_) Save();
}

void SqlitePrefs::Save() {
  if (!db_) {
    dirty_.clear();
    clearAll_ = false;
    return;
  }
  if (dirty_.empty() && !clearAll_) return;
  std::string why;
  // IMMEDIATE takes the write lock at the start, so a busy database fails here rather than midway.
  bool ok = Exec("BEGIN IMMEDIATE", &why);
  // Must run before the marked keys are written. After DeleteAll and then setting b, the table is
  // emptied first and b is inserted into it.
  if (ok && clearAll_) ok = Exec("DELETE FROM prefs", &why);
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* st;
    if (it->second) {
      auto v = values_.find(key);
      if (v == values_.end()) continue;
      st = upsert_;
      // SQLITE_STATIC means SQLite keeps the pointer without copying, so the key and value strings
      // must stay unchanged until the bindings are cleared below.
      sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (auto* i = std::get_if<int>(&v->second)) {
        sqlite3_bind_int(st, 2, kInt);
        sqlite3_bind_int64(st, 3, *i);
      } else if (auto* f = std::get_if<float>(&v->second)) {
        sqlite3_bind_int(st, 2, kFloat);
        sqlite3_bind_double(st, 3, *f);
      } else {
        auto& s = std::get<std::string>(v->second);
        sqlite3_bind_int(st, 2, kText);
        sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    } else {
      st = remove_;
      sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }
    if (sqlite3_step(st) != SQLITE_DONE) {
      ok = false;
      why = sqlite3_errmsg(db_);
    }
    // A statement must be reset before it can be bound again for the next key.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  if (ok) ok = Exec("COMMIT", &why);
  if (!ok) {
    // Passes no why, so the message of the original failure is kept for the log. failing_ limits
    // the log to one line per run of failures.
    Exec("ROLLBACK");
    // The changes stay pending and are tried again at the next commit.
    if (!failing_) engine::Debug::Log("preferences: saving failed (" + why + "); will retry");
    failing_ = true;
    return;
  }
  failing_ = false;
  // Marks are dropped only after COMMIT succeeds, so a failed save loses none of them.
  dirty_.clear();
  clearAll_ = false;
}

}  // namespace platform
