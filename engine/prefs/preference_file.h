#pragma once
// The filesystem side of the preference store: parent directories, and moving a damaged file
// aside together with its SQLite companions (-wal, -shm). Nothing here deletes a file it found:
// the only removal is of a -wal or -shm that SQLite made itself while checking (see below).
#include <filesystem>
#include <string>

namespace engine::prefs_file {

// Creates the parent directories of `file`. False with a reason when that fails.
bool makeParentDirectories(const std::filesystem::path& file, std::string* error);

// The name the damaged `file` gets: "<file>.damaged-YYYYMMDD-HHMMSS", with ".N" added when that
// name (or its -wal or -shm) is already taken, so an earlier damaged file is never overwritten.
std::filesystem::path asideName(const std::filesystem::path& file);

// Whether `file` begins like an SQLite database, judged from its first bytes before SQLite opens
// it (SQLite, seeing a -wal beside a file, rebuilds the -shm before it reads the header; a file
// rejected here reaches the aside name with its companions exactly as found).
// NotADatabase: a non-empty file shorter than the 100-byte header or without the magic string.
// Anything else (absent, empty, a directory, unreadable) is left for SQLite to judge.
enum class Header { NotADatabase, LeaveToSqlite };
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
  bool moved = false;      // the main file now lives at `aside`
  std::string companions;  // which went with it: "", "-wal", "-shm" or "-wal and -shm"
  std::filesystem::path aside;
  std::string error;  // when !moved, or when a companion could not follow
};
// Renames `file` and then its -wal and -shm (when present) to asideName(file) and its companions.
// If a companion cannot follow, `error` says so (the caller must not start a fresh store at
// `file` then, since SQLite would replay the old -wal into it).
MoveResult moveAside(const std::filesystem::path& file);

}  // namespace engine::prefs_file
