#pragma once
// The filesystem side of the preference store: parent directories, moving a damaged file aside
// together with its SQLite companions (-wal, -shm, -journal), and durable copies and renames.
// Nothing here deletes a file it found: the only removals are of a -wal or -shm that SQLite made
// itself while checking (see below) and of this store's own temporary files.
#include <filesystem>
#include <string>
#include <vector>

namespace engine::prefs_file {

// Creates the parent directories of `file`. False with a reason when that fails.
bool makeParentDirectories(const std::filesystem::path& file, std::string* error);

// `file` with `suffix` appended to its name ("prefs.sqlite3" + "-wal").
std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix);

// The name the damaged `file` gets: "<file>.damaged-YYYYMMDD-HHMMSS", with ".N" added when that
// name (or one of its companions) is already taken, so an earlier damaged file is never overwritten.
std::filesystem::path asideName(const std::filesystem::path& file);

// How `file` begins, judged from its first bytes before SQLite opens it. SQLite must not be the
// first to see some of these: it rebuilds the -shm of a file with a -wal before it reads the
// header, and it deletes a -wal whose database is absent or empty.
// NotADatabase: a non-empty file shorter than the 100-byte header or without the magic string.
// Absent: nothing at that name. Empty: a regular file of zero bytes.
// Anything else (a database header, a directory, unreadable) is left for SQLite to judge.
enum class Header { Absent, Empty, NotADatabase, LeaveToSqlite };
Header examineHeader(const std::filesystem::path& file);

// Which of the SQLite companions of `file` exist.
struct Companions {
  bool wal = false;
  bool shm = false;
};
Companions companionsOf(const std::filesystem::path& file);
// Removes the -wal and -shm that were not there at `before`: the ones SQLite made itself while
// checking a file that turned out damaged (an empty -wal and its index), so they do not pass for
// the damaged file's own.
void removeCompanionsNotIn(const std::filesystem::path& file, Companions before);

struct MoveResult {
  bool moved = false;      // `file` and its companions now live at `aside` (or there was nothing)
  bool mainMoved = false;  // `file` itself existed and went (an orphan -wal may go alone)
  std::vector<std::string> companions;  // the suffixes that went with it: "-wal", "-shm", "-journal"
  std::filesystem::path aside;
  std::string error;  // when !moved, or when a companion could not follow
};
// Renames `file` and then its -wal, -shm and -journal (those present) to asideName(file) and its
// companions. An absent `file` is no error: its companions go alone. If a companion cannot
// follow, `error` says so (the caller must not start a store at `file` then, since SQLite would
// replay the old -wal or -journal into it).
MoveResult moveAside(const std::filesystem::path& file);
// What a MoveResult did, for a notice: "moved it to X (with its -wal and -shm)", or for an orphan
// "moved its -wal to X-wal".
std::string describeMove(const MoveResult& moved);

// Makes `file`'s contents durable (fsync).
bool syncFile(const std::filesystem::path& file, std::string* error);
// Makes a rename or creation in the directory of `file` durable (fsync of the directory).
bool syncDirectoryOf(const std::filesystem::path& file, std::string* error);
// Renames `from` to `to` (replacing it) once `from` is durable, then makes the rename durable:
// after a crash at any moment `to` is either the old file or the whole new one.
bool replaceDurably(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error);
// Copies `from` to `to` through `to` + ".restore-tmp" and replaceDurably().
bool copyDurably(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error);

}  // namespace engine::prefs_file
