#pragma once
// The preference store's backup: a whole copy of the store beside it ("<file>.backup"), written
// after a clean open that finds the store changed since the backup, so that a save found damaged
// comes back as it was at the last good start.
#include <filesystem>
#include <string>

struct sqlite3;

namespace engine::prefs_backup {

// "<file>.backup".
std::filesystem::path backupPathOf(const std::filesystem::path& file);

// Writes a consistent copy of `db`, the open store of `file`, to backupPathOf(file): VACUUM INTO
// a temporary name, made durable, then renamed over the old backup. A crash at any moment leaves
// the old backup or the new one, whole; a temporary left by a crash is replaced the next time.
bool write(sqlite3* db, const std::filesystem::path& file, std::string* error);

// Whether `backup` holds a sound store of ours: a database header, PRAGMA quick_check "ok" and a
// prefs table of our shape. Reads only; a -wal or -shm SQLite makes while checking is removed.
bool check(const std::filesystem::path& backup, std::string* reason);

// Whether the backup of `file` passes check() and holds exactly the rows of `db`, the open store of
// `file`: then writing it again would change nothing. Reads only, but removes a temporary that a
// crash while writing a backup left.
bool upToDate(sqlite3* db, const std::filesystem::path& file);

}  // namespace engine::prefs_backup
