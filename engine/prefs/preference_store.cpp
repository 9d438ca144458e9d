// The preference store over SQLite.
//
// Schema: the whole file is one table.
//
//   CREATE TABLE prefs (
//     key   TEXT PRIMARY KEY NOT NULL,  -- exactly as the game spells it
//     type  TEXT NOT NULL,              -- 'int' or 'string'
//     value NOT NULL                    -- no declared type, so SQLite converts nothing:
//   );                                  -- INTEGER for 'int', TEXT for 'string'
//
// The type is checked where rows are read rather than by a CHECK constraint: quick_check verifies
// constraints, and one odd row should cost that row, not move the player's whole progress aside.
// Every value is written with one upsert whose key and value are bound parameters; nothing from
// outside is ever spliced into SQL. The type column keeps a key's type, so an int key reads as the
// fallback through getString and a string key as 0 through getInt. Rows that a damaged or foreign
// file holds are read defensively: an 'int' whose value is not an INTEGER within 32 bits reads as
// 0, an unknown type makes the key present but neither int nor string.
//
// Opening, in this order: a look at the header; the connection (no checkpoint on close yet);
// PRAGMA quick_check; the statements prepared against an existing prefs table and every row
// loaded; only then anything that writes: WAL journal, synchronous FULL, the table if absent.
// So a file that is not a database, is corrupt, fails the check or has a prefs table of another
// shape ("damaged") is closed unchanged and goes aside (preference_file.h), and the backup of the
// last clean open (preference_backup.h) is copied back in its place when it passes the same
// checks. A missing or empty file beside its -wal or a backup is a lost store and is treated the
// same way, before SQLite sees it. Any other failure (busy, unreadable, a directory, ...) leaves
// the file alone, and the store runs on an in-memory database for the rest of the process.
#include "engine/prefs/preference_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <utility>

#include "engine/prefs/preference_backup.h"
#include "engine/prefs/preference_file.h"
#include "engine/prefs/preference_schema.h"
#include "engine/prefs/preference_store_testing.h"
#include "engine/prefs/sqlite_memory.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kMemory = ":memory:";
// Another process holding the file briefly (a second instance, a backup tool) is waited for this
// long before a write is reported as failed.
constexpr int kBusyTimeoutMs = 1000;

using prefs_schema::kCreateTable;
using prefs_schema::kSelectAll;
using prefs_schema::kUpsert;

bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Text of a column as bytes (it may hold anything in a foreign file, even NULs).
std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// Binds a text view; an empty view may have a null data pointer, which SQLite would take as NULL.
int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
  return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                           SQLITE_STATIC);
}

fs::path homeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return ".";
}

}  // namespace

// ---- opening ----------------------------------------------------------------------------------

std::unique_ptr<PreferenceStore> PreferenceStore::open(const fs::path& file, std::string* notice) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  store->path_ = file;
  // Absolute, so that a name such as ":memory:" or "file:x" is never read as special by SQLite.
  std::error_code ec;
  fs::path absolute = fs::absolute(file, ec);
  if (ec) absolute = file;

  std::string line;
  std::string why;
  if (!prefs_file::makeParentDirectories(absolute, &why))
    line = "prefs: " + why + "; running on an in-memory store, nothing will be saved";
  else
    line = store->openFile(absolute, file.string());
  if (!store->db_) {
    std::string ignored;
    store->attach(kMemory, &ignored);
  }
  if (notice) *notice = line;
  return store;
}

std::string PreferenceStore::openFile(const fs::path& file, const std::string& where) {
  // The check may leave an empty -wal and a -shm of SQLite's own beside a damaged file; only the
  // companions that were there before go aside with it.
  const prefs_file::Companions before = prefs_file::companionsOf(file);
  const prefs_file::Header header = prefs_file::examineHeader(file);
  const bool hasBackup =
      prefs_file::examineHeader(prefs_backup::backupPathOf(file)) != prefs_file::Header::Absent;
  std::string why;
  if ((header == prefs_file::Header::Absent || header == prefs_file::Header::Empty) &&
      (before.wal || hasBackup)) {
    // A store was lost here: a -wal without its database, or a backup beside a missing or empty
    // file. SQLite would delete that -wal and start an empty database over the player's progress.
    why = header == prefs_file::Header::Absent ? "is missing" : "is empty";
    if (before.wal) why += ", but its -wal is there";
  } else {
    const Verdict verdict = attach(file.string(), &why);
    if (verdict == Verdict::Ok) {
      std::string line = why.empty() ? "" : "prefs: " + where + ": " + why;
      backUp(file, where, &line);
      return line;
    }
    if (verdict == Verdict::Unavailable)
      return "prefs: could not open " + where + " (" + why +
             "); left it as it is and running on an in-memory store, nothing will be saved";
    prefs_file::removeCompanionsNotIn(file, before);
  }

  const prefs_file::MoveResult moved = prefs_file::moveAside(file);
  std::string line = "prefs: " + where + " " + why;
  if (!moved.moved)
    return line + ", but " + moved.error +
           "; left it as it is and running on an in-memory store, nothing will be saved";
  if (moved.mainMoved || !moved.companions.empty()) line += "; " + prefs_file::describeMove(moved);
  if (!moved.error.empty())
    return line + ", but " + moved.error + "; running on an in-memory store, nothing will be saved";
  return line + restoreOrStartFresh(file, where);
}

std::string PreferenceStore::restoreOrStartFresh(const fs::path& file, const std::string& where) {
  const fs::path backup = prefs_backup::backupPathOf(file);
  const std::string backupName = prefs_file::withSuffix(fs::path(where), ".backup").string();
  std::string problem;    // why the backup did not serve
  bool mayBackUp = true;  // false while a backup found here is still at its name
  if (prefs_file::examineHeader(backup) != prefs_file::Header::Absent) {
    std::string reason;
    std::string error;
    if (!prefs_backup::check(backup, &reason)) {
      const prefs_file::MoveResult moved = prefs_file::moveAside(backup);
      problem = "the backup " + backupName + " " + reason;
      if (moved.mainMoved && moved.error.empty()) {
        problem += " and was moved to " + moved.aside.string();
      } else {
        problem += " and could not be moved aside (" + moved.error + ")";
        mayBackUp = false;
      }
    } else if (!prefs_file::copyDurably(backup, file, &error)) {
      // The backup is sound but cannot be put back (a full disk, say): it stays as it is for the
      // next start, and nothing here may take its place.
      return "; the backup " + backupName + " could not be copied back (" + error +
             "); kept it and running on an in-memory store, nothing will be saved";
    } else {
      std::string again;
      if (attach(file.string(), &again) == Verdict::Ok)
        return " and restored the progress from the backup " + backupName;
      return "; the backup " + backupName + " was copied back but could not be opened (" + again +
             "); kept it and running on an in-memory store, nothing will be saved";
    }
  }

  std::string again;
  std::string text = problem.empty() ? "" : "; " + problem;
  if (attach(file.string(), &again) != Verdict::Ok)
    return text + "; the fresh store could not be opened (" + again +
           "); running on an in-memory store, nothing will be saved";
  text += problem.empty() ? " and started a fresh store" : "; started a fresh store";
  if (mayBackUp) backUp(file, where, &text);
  return text;
}

void PreferenceStore::backUp(const fs::path& file, const std::string& where, std::string* line) {
  // A backup that already holds these rows stays: a start that changed nothing costs no copy and no syncs.
  if (prefs_backup::upToDate(db_, file)) return;
  std::string error;
  if (prefs_backup::write(db_, file, &error)) return;
  *line += (line->empty() ? "prefs: " + where + ": " : std::string("; ")) + "could not write its backup (" +
           error + "); the previous backup, if any, is kept";
}

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  std::string ignored;
  store->attach(kMemory, &ignored);
  return store;
}

fs::path PreferenceStore::defaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rule: a relative value is invalid and ignored, like an empty one.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "trawler" / "prefs.sqlite3";
  return homeDirectory() / ".local" / "share" / "trawler" / "prefs.sqlite3";
}

PreferenceStore::Verdict PreferenceStore::attach(const std::string& file, std::string* reason) {
  reason->clear();
  const bool memory = file == kMemory;
  auto fail = [&](Verdict verdict, const std::string& text) {
    *reason = text;
    detach();
    return verdict;
  };
  auto failWith = [&](int rc, const std::string& what) {
    return fail(isDamage(rc) ? Verdict::Damaged : Verdict::Unavailable,
                isDamage(rc) ? "is damaged (" + what + ")" : what);
  };
  if (!memory && prefs_file::examineHeader(file) == prefs_file::Header::NotADatabase)
    return fail(Verdict::Damaged, "is not a database (no SQLite header)");

  prefs_sqlite::sizeMemoryOnce();
  int rc = sqlite3_open_v2(file.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return failWith(rc, describe(rc));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file has passed every check below nothing is written to it, and closing it must
  // not checkpoint either: a file found damaged goes aside with its bytes and its -wal as found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // A file from elsewhere gets no say: no triggers or views running functions, no schema tricks.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

  // One statement's first row as text (empty when it has none); returns the step's result.
  auto firstRow = [&](const char* sql, std::string* text) {
    text->clear();
    sqlite3_stmt* stmt = nullptr;
    int result = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (result == SQLITE_OK) {
      result = sqlite3_step(stmt);
      if (result == SQLITE_ROW) *text = columnText(stmt, 0);
      if (result == SQLITE_ROW || result == SQLITE_DONE) result = SQLITE_OK;
    }
    if (result != SQLITE_OK) *text = describe(result);
    sqlite3_finalize(stmt);
    return result;
  };

  // 1. Read-only checks: the file is a database, sound, and its prefs table (if any) is ours.
  std::string text;
  rc = firstRow("PRAGMA quick_check", &text);
  if (rc != SQLITE_OK)
    return (rc & 0xff) == SQLITE_NOTADB ? fail(Verdict::Damaged, "is not a database (" + text + ")")
                                        : failWith(rc, text);
  if (text != "ok") return fail(Verdict::Damaged, "failed its integrity check (" + text + ")");
  rc = firstRow(prefs_schema::kHasTable, &text);
  if (rc != SQLITE_OK) return failWith(rc, text);
  const bool hasTable = text != "0";

  // The statements name the columns and the key's uniqueness, so a prefs table of another shape
  // fails to prepare them: such a file is no preference store of ours.
  auto prepareUpsert = [&] {
    return sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  };
  auto shapeOrOther = [&](int result, const std::string& what) {
    if ((result & 0xff) == SQLITE_ERROR)
      return fail(Verdict::Damaged, "holds a prefs table of another shape (" + what + ")");
    return failWith(result, what);
  };
  values_.clear();
  if (hasTable) {
    rc = prepareUpsert();
    if (rc != SQLITE_OK) return shapeOrOther(rc, describe(rc));
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
      rc = SQLITE_OK;
      if (sqlite3_column_type(select, 0) == SQLITE_NULL) continue;
      Entry entry;
      const std::string type = columnText(select, 1);
      if (type == "int") {
        entry.kind = Kind::Int;
        if (sqlite3_column_type(select, 2) == SQLITE_INTEGER) {
          const sqlite3_int64 v = sqlite3_column_int64(select, 2);
          if (v >= INT32_MIN && v <= INT32_MAX) entry.intValue = static_cast<std::int32_t>(v);
        }
      } else if (type == "string") {
        entry.kind = Kind::String;
        entry.stringValue = columnText(select, 2);
      }
      values_.insert_or_assign(columnText(select, 0), std::move(entry));
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    const std::string loadError = rc == SQLITE_OK ? std::string() : describe(rc);
    sqlite3_finalize(select);
    if (rc != SQLITE_OK) return shapeOrOther(rc, loadError);
  }

  // 2. The file is ours: WAL journal, synchronous FULL, the table.
  std::string note;
  rc = firstRow("PRAGMA journal_mode = WAL", &text);
  if (rc != SQLITE_OK) return failWith(rc, text);
  if (!memory && text != "wal") note = "the WAL journal was refused (journal mode " + text + ")";
  rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && !hasTable) rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && !hasTable) rc = prepareUpsert();
  if (rc != SQLITE_OK) return failWith(rc, describe(rc));

  if (!memory && sqlite3_db_readonly(db_, "main") == 1)
    note += std::string(note.empty() ? "" : "; ") + "opened read-only, sets will not be saved";
  // Checked and in use: closing may now checkpoint and tidy the -wal away as usual.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  fileBacked_ = !memory;
  *reason = note;
  return Verdict::Ok;
}

void PreferenceStore::detach() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
  fileBacked_ = false;
  values_.clear();
}

PreferenceStore::~PreferenceStore() {
  if (pending_) finishTransaction(false);
  detach();
}

// ---- reads -----------------------------------------------------------------------------------

bool PreferenceStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::int32_t PreferenceStore::getInt(std::string_view key) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Kind::Int ? it->second.intValue : 0;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  if (it != values_.end() && it->second.kind == Kind::String) return it->second.stringValue;
  return std::string(fallback);
}

// ---- writes ----------------------------------------------------------------------------------

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
  Entry entry;
  entry.kind = Kind::Int;
  entry.intValue = value;
  set(key, std::move(entry));
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
  Entry entry;
  entry.kind = Kind::String;
  entry.stringValue = std::string(value);
  set(key, std::move(entry));
}

void PreferenceStore::setWriteListener(std::function<void(const Write&)> listener) {
  onWrite_ = std::move(listener);
}
void PreferenceStore::setErrorListener(std::function<void(const std::string&)> listener) {
  onError_ = std::move(listener);
}

void PreferenceStore::set(std::string_view key, Entry entry) {
  Write write;
  write.key = std::string(key);
  write.isInt = entry.kind == Kind::Int;
  write.intValue = entry.intValue;
  write.stringValue = entry.stringValue;

  std::string error;
  bool written = false;
  if (pending_) {
    bool seen = false;
    for (const auto& [k, before] : pending_->before) seen = seen || k == key;
    if (!seen) {
      const auto it = values_.find(key);
      pending_->before.emplace_back(write.key,
                                    it == values_.end() ? std::nullopt : std::optional<Entry>(it->second));
    }
    // After a failure SQLite may have ended the transaction itself, and a later statement would
    // then commit on its own: nothing more goes to the file.
    if (!pending_->failed && !writeRow(key, entry, &error)) {
      pending_->failed = true;
      pending_->firstError = "\"" + write.key + "\": " + error;
    }
    pending_->writes.push_back(std::move(write));
  } else {
    written = writeRow(key, entry, &error);
  }

  if (const auto it = values_.find(key); it != values_.end())
    it->second = std::move(entry);
  else
    values_.emplace(std::string(key), std::move(entry));

  if (pending_) return;  // reported when the transaction ends
  lastWriteFailed_ = !written;
  write.durable = written && fileBacked_;
  if (onWrite_) onWrite_(write);
  if (!written)
    reportError("prefs: could not save \"" + write.key + "\" to " +
                (path_.empty() ? "memory" : path_.string()) + ": " + error +
                "; the value is kept for this run only");
}

bool PreferenceStore::writeRow(std::string_view key, const Entry& entry, std::string* error) {
  if (!upsert_) {
    *error = "no database is open";
    return false;
  }
  int rc = bindText(upsert_, 1, key);
  if (rc == SQLITE_OK)
    rc = sqlite3_bind_text(upsert_, 2, entry.kind == Kind::Int ? "int" : "string", -1, SQLITE_STATIC);
  if (rc == SQLITE_OK)
    rc = entry.kind == Kind::Int ? sqlite3_bind_int(upsert_, 3, entry.intValue)
                                 : bindText(upsert_, 3, entry.stringValue);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(upsert_);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) *error = describe(rc);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc == SQLITE_OK;
}

void PreferenceStore::reportError(const std::string& text) {
  if (onError_) onError_(text);
}

std::string PreferenceStore::describe(int rc) const {
  std::string text = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  if (text == "not an error" || text.empty()) text = sqlite3_errstr(rc);
  return text + " (SQLite code " + std::to_string(rc) + ")";
}

// ---- transactions ----------------------------------------------------------------------------

PreferenceStore::Transaction PreferenceStore::transaction() {
  if (pending_) return Transaction(this, false);
  pending_.emplace();
  const int rc = db_ ? sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_MISUSE;
  if (rc != SQLITE_OK) {
    pending_->failed = true;
    pending_->firstError = "could not begin: " + describe(rc);
  }
  return Transaction(this, true);
}

bool PreferenceStore::finishTransaction(bool commit) {
  Pending p = std::move(*pending_);
  pending_.reset();
  for (Transaction* t : p.live) t->store_ = nullptr;  // an inner one left alive can do no more

  bool committed = false;
  std::string error = p.firstError;
  if (commit && !p.failed && !p.doomed) {
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    committed = rc == SQLITE_OK;
    if (!committed) error = describe(rc);
  }
  if (!committed) {
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    for (auto it = p.before.rbegin(); it != p.before.rend(); ++it) {
      if (it->second)
        values_.insert_or_assign(it->first, *it->second);
      else
        values_.erase(it->first);
    }
  }
  if (!commit) return false;  // dropped on purpose: nothing to report
  if (p.doomed) return false;
  lastWriteFailed_ = !committed;
  if (!committed) {
    std::string keys;
    for (const auto& [key, before] : p.before) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    reportError("prefs: could not save " + std::to_string(p.writes.size()) + " sets of " + keys +
                " together to " + (path_.empty() ? "memory" : path_.string()) + ": " + error +
                "; none of them was kept");
    return false;
  }
  if (onWrite_) {
    for (Write& w : p.writes) {
      w.durable = fileBacked_;
      onWrite_(w);
    }
  }
  return true;
}

PreferenceStore::Transaction::Transaction(PreferenceStore* store, bool outer) : store_(store), outer_(outer) {
  store_->pending_->live.push_back(this);
}

PreferenceStore::Transaction::Transaction(Transaction&& other) noexcept
    : store_(other.store_), outer_(other.outer_), done_(other.done_), result_(other.result_) {
  other.store_ = nullptr;
  if (store_ && store_->pending_)
    for (Transaction*& t : store_->pending_->live)
      if (t == &other) t = this;
}

void PreferenceStore::Transaction::leave() {
  if (!store_ || !store_->pending_) return;
  auto& live = store_->pending_->live;
  for (auto it = live.begin(); it != live.end(); ++it)
    if (*it == this) {
      live.erase(it);
      break;
    }
}

bool PreferenceStore::Transaction::commit() {
  if (done_) return result_;
  done_ = true;
  if (!store_) return result_ = false;
  PreferenceStore* store = store_;
  leave();
  store_ = nullptr;
  if (outer_) return result_ = store->finishTransaction(true);
  return result_ = !store->pending_->failed && !store->pending_->doomed;
}

PreferenceStore::Transaction::~Transaction() {
  if (!store_) return;
  PreferenceStore* store = store_;
  leave();
  store_ = nullptr;
  if (outer_)
    store->finishTransaction(false);
  else
    store->pending_->doomed = true;
}

// ---- test hook -------------------------------------------------------------------------------

void setPreferenceStoreQueryOnly(PreferenceStore& store, bool on) {
  if (store.db_)
    sqlite3_exec(store.db_, on ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0", nullptr, nullptr,
                 nullptr);
}

}  // namespace engine
