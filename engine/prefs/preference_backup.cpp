/*
 * Copies the open preference database to a file beside it and judges whether such a copy is sound
 * and current. write() builds the copy under a temporary name and renames it into place. check()
 * and upToDate() look at the header first, then open the backup read-only and run the same
 * checkOpen() tests; upToDate() also compares all rows with the live database. Both note which
 * companion files exist before opening and remove the new ones after closing.
 */
#include "engine/prefs/preference_backup.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/prefs/preference_file.h"
#include "engine/prefs/preference_schema.h"
#include "engine/prefs/sqlite_memory.h"

namespace engine::prefs_backup {
namespace fs = std::filesystem;

namespace {

std::string describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // SQLite answers "not an error" when the handle has no failure recorded; the text for rc then
  // says more.
  if (text == "not an error" || text.empty()) text = sqlite3_errstr(rc);
  return text + " (SQLite code " + std::to_string(rc) + ")";
}

// The first column of the first row of `sql`, or the error; returns the step's result.
int firstRow(sqlite3* db, const char* sql, std::string* text) {
  text->clear();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      if (t) *text = t;
    }
    // A query without rows is a success with empty text, so callers must judge the text as well as
    // the result.
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) *text = describe(db, rc);
  sqlite3_finalize(stmt);
  return rc;
}

bool prepares(sqlite3* db, const char* sql, std::string* error) {
  sqlite3_stmt* stmt = nullptr;
  // Compiling is enough to make SQLite resolve the table and its columns. The statement is never
  // stepped, so even the upsert can be tried on a read-only connection.
  const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) *error = describe(db, rc);
  sqlite3_finalize(stmt);
  return rc == SQLITE_OK;
}

bool checkOpen(sqlite3* db, std::string* reason) {
  std::string text;
  // quick_check gives the single row "ok" for a sound file; otherwise the first row describes a
  // problem and ends up in the reason.
  if (firstRow(db, "PRAGMA quick_check", &text) != SQLITE_OK) {
    *reason = "could not be checked (" + text + ")";
    return false;
  }
  if (text != "ok") {
    *reason = "failed its integrity check (" + text + ")";
    return false;
  }
  if (firstRow(db, prefs_schema::kHasTable, &text) != SQLITE_OK || text == "0") {
    *reason = text == "0" ? "holds no prefs table" : "could not be read (" + text + ")";
    return false;
  }
  std::string error;
  if (!prepares(db, prefs_schema::kSelectAll, &error) || !prepares(db, prefs_schema::kUpsert, &error)) {
    *reason = "holds a prefs table of another shape (" + error + ")";
    return false;
  }
  return true;
}

// Every row in key order, each column as its storage class and bytes; false when it cannot be read.
bool rowsOf(sqlite3* db, std::string* out) {
  out->clear();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    for (int i = 0; i < 3; ++i) {
      // The type is read before sqlite3_column_blob(), which may convert a number to text and
      // leave the type undefined.
      const int type = sqlite3_column_type(stmt, i);
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, i));
      const int n = sqlite3_column_bytes(stmt, i);
      // The length prefix keeps column borders unambiguous: the texts "ab" and "c" (type 3) become
      // "32:ab31:c", while "a" and "bc" become "31:a32:bc". A NULL (type 5) is "50:", distinct
      // from the empty text "30:".
      out->push_back(static_cast<char>('0' + type));
      out->append(std::to_string(n)).push_back(':');
      if (bytes) out->append(bytes, static_cast<std::size_t>(n));
    }
  }
  sqlite3_finalize(stmt);
  // Only SQLITE_DONE proves that the last row was reached; a failed prepare or a step that broke
  // off ends with another code.
  return rc == SQLITE_DONE;
}

}  // namespace

fs::path backupPathOf(const fs::path& file) {
  return prefs_file::withSuffix(file, ".backup");
}

bool write(sqlite3* db, const fs::path& file, std::string* error) {
  const fs::path backup = backupPathOf(file);
  const fs::path temporary = prefs_file::withSuffix(backup, ".tmp");
  std::error_code ec;
  fs::remove(temporary, ec);  // VACUUM INTO writes only to an absent or empty file
  sqlite3_stmt* stmt = nullptr;
  // VACUUM cannot run inside a transaction, so `db` must have none open. Binding the path avoids
  // quoting it within the SQL.
  int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &stmt, nullptr);
  const std::string target = temporary.string();
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(stmt, 1, target.c_str(), -1, SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) *error = "could not write " + target + ": " + describe(db, rc);
  sqlite3_finalize(stmt);
  // VACUUM INTO does not sync its output; replaceDurably() does before the rename.
  if (rc == SQLITE_OK && prefs_file::replaceDurably(temporary, backup, error)) return true;
  // When the failure came after the rename, in the directory sync, the temporary is already gone
  // and the new backup stands although the result is false.
  fs::remove(temporary, ec);
  return false;
}

bool check(const fs::path& backup, std::string* reason) {
  switch (prefs_file::examineHeader(backup)) {
    case prefs_file::Header::Absent:
      *reason = "is missing";
      return false;
    case prefs_file::Header::Empty:
      *reason = "is empty";
      return false;
    case prefs_file::Header::NotADatabase:
      *reason = "is not a database (no SQLite header)";
      return false;
    case prefs_file::Header::LeaveToSqlite:
      break;
  }
  // Opening a database in WAL mode can create a -wal and -shm even for reading, so what was there
  // before has to be noted first.
  const prefs_file::Companions before = prefs_file::companionsOf(backup);
  sqlite3* db = nullptr;
  prefs_sqlite::sizeMemoryOnce();
  const int rc = sqlite3_open_v2(backup.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  bool sound = rc == SQLITE_OK;
  if (!sound) {
    *reason = "could not be opened (" + describe(db, rc) + ")";
  } else {
    // A file from elsewhere gets no say here either (see the store's own open).
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sound = checkOpen(db, reason);
  }
  // A failed open can still leave a handle to release, and closing null does nothing. The
  // companions go after the close, when this connection no longer uses them.
  sqlite3_close_v2(db);
  prefs_file::removeCompanionsNotIn(backup, before);
  return sound;
}

bool upToDate(sqlite3* db, const fs::path& file) {
  const fs::path backup = backupPathOf(file);
  std::error_code ec;
  fs::remove(prefs_file::withSuffix(backup, ".tmp"), ec);  // what a crash while writing one left
  if (prefs_file::examineHeader(backup) != prefs_file::Header::LeaveToSqlite) return false;
  const prefs_file::Companions before = prefs_file::companionsOf(backup);
  sqlite3* copy = nullptr;
  prefs_sqlite::sizeMemoryOnce();
  bool same = sqlite3_open_v2(backup.c_str(), &copy, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
              SQLITE_OK;
  if (same) {
    sqlite3_db_config(copy, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(copy, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    std::string reason, live, kept;
    // Rows are compared instead of file bytes, since VACUUM lays pages out afresh. Any failed
    // read, of the live store too, counts as not up to date.
    same = checkOpen(copy, &reason) && rowsOf(db, &live) && rowsOf(copy, &kept) && live == kept;
  }
  sqlite3_close_v2(copy);
  prefs_file::removeCompanionsNotIn(backup, before);
  return same;
}

}  // namespace engine::prefs_backup
