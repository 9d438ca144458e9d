/*
 * Moves, copies and replaces database files so that a crash does not leave a half-written file
 * under the final name. Replacement goes through replaceDurably(), which syncs the contents,
 * renames, then syncs the directory; copyDurably() puts a temporary copy in front of that.
 * moveAside() takes a name from asideName() that is free for the main file and its companions,
 * then renames them one by one. Failures come back as text instead of exceptions for the
 * filesystem calls that take an error code.
 */
#include "engine/prefs/preference_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

namespace engine::prefs_file {
namespace fs = std::filesystem;

namespace {
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

bool taken(const fs::path& p) {
  std::error_code ec;
  // symlink_status: a dangling link still takes the name; a name that cannot be examined counts
  // as taken, so nothing is ever renamed over it.
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}
bool syncPath(const fs::path& p, int flags, std::string* error) {
  const int fd = ::open(p.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "could not open " + p.string() + " to sync it: " + std::strerror(errno);
    return false;
  }
  const bool ok = ::fsync(fd) == 0;
  if (!ok && error) *error = "could not sync " + p.string() + ": " + std::strerror(errno);
  ::close(fd);
  return ok;
}
}  // namespace

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  fs::path p = file;
  p += suffix;
  return p;
}

bool makeParentDirectories(const fs::path& file, std::string* error) {
  const fs::path parent = file.parent_path();
  if (parent.empty()) return true;
  std::error_code ec;
  // A directory that already exists makes this return false without an error, so `ec` is tested
  // and not the result.
  fs::create_directories(parent, ec);
  if (ec) {
    if (error) *error = "could not create " + parent.string() + ": " + ec.message();
    return false;
  }
  return true;
}

Header examineHeader(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  // fs::status follows links, so a dangling link is Absent here although taken() counts its name
  // as in use.
  if (status.type() == fs::file_type::not_found) return Header::Absent;
  if (status.type() != fs::file_type::regular) return Header::LeaveToSqlite;
  std::ifstream in(file, std::ios::binary);
  if (!in) return Header::LeaveToSqlite;
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                      'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char header[100];
  in.read(header, sizeof header);
  const std::streamsize got = in.gcount();
  // Zero bytes mean an empty file only if the end was reached; otherwise the read itself failed,
  // and SQLite is left to report why.
  if (got == 0) return in.eof() ? Header::Empty : Header::LeaveToSqlite;
  // A file of 1 to 99 bytes cannot hold the header, even if it starts with the right magic.
  if (got < static_cast<std::streamsize>(sizeof header)) return Header::NotADatabase;
  for (std::size_t i = 0; i < sizeof kMagic; ++i)
    if (header[i] != kMagic[i]) return Header::NotADatabase;
  return Header::LeaveToSqlite;
}

Companions companionsOf(const fs::path& file) {
  return {taken(withSuffix(file, "-wal")), taken(withSuffix(file, "-shm"))};
}

void removeCompanionsNotIn(const fs::path& file, Companions before) {
  std::error_code ec;
  // A companion that was there before may hold changes not yet in the main file, so it stays.
  if (!before.wal) fs::remove(withSuffix(file, "-wal"), ec);
  if (!before.shm) fs::remove(withSuffix(file, "-shm"), ec);
}

fs::path asideName(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The stamp takes 9 characters for ".damaged-" and 15 for date and time, 25 bytes with the
  // terminator.
  char stamp[32];
  std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%d-%H%M%S", &local);
  const fs::path base = withSuffix(file, stamp);
  for (int n = 0;; ++n) {
    const fs::path candidate = n == 0 ? base : withSuffix(base, "." + std::to_string(n));
    bool free = !taken(candidate);
    // The companions' names must be free as well, or moveAside() would rename over them. If X is
    // free but X-wal is taken, X is passed over and X.1 is tried.
    for (const char* suffix : kCompanionSuffixes) free = free && !taken(withSuffix(candidate, suffix));
    if (free) return candidate;
  }
}

MoveResult moveAside(const fs::path& file) {
  MoveResult result;
  result.aside = asideName(file);
  std::error_code ec;
  if (taken(file)) {
    // The main file goes first: if this fails, nothing has moved and the companions still lie
    // beside their database.
    fs::rename(file, result.aside, ec);
    if (ec) {
      result.error = "could not rename it to " + result.aside.string() + ": " + ec.message();
      return result;
    }
    result.mainMoved = true;
  }
  // Set even when there was no main file, and kept if a companion fails below; callers have to
  // look at `error` as well.
  result.moved = true;
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path from = withSuffix(file, suffix);
    if (!taken(from)) continue;
    fs::rename(from, withSuffix(result.aside, suffix), ec);
    if (ec) {
      result.error = "could not move " + from.string() + " along: " + ec.message();
      return result;
    }
    result.companions.emplace_back(suffix);
  }
  // The renames must outlive a crash before anything takes the old name.
  std::string ignored;
  syncDirectoryOf(file, &ignored);
  return result;
}

// Describes only what moved and leaves out `error`. With two companions the list reads "-wal and
// -shm".
std::string describeMove(const MoveResult& moved) {
  auto joined = [&](auto&& item) {
    std::string text;
    for (std::size_t i = 0; i < moved.companions.size(); ++i)
      text += (i == 0 ? "" : " and ") + item(moved.companions[i]);
    return text;
  };
  if (moved.mainMoved)
    return "moved it to " + moved.aside.string() +
           (moved.companions.empty() ? ""
                                     : " (with its " + joined([](const std::string& s) { return s; }) + ")");
  if (moved.companions.empty()) return "found nothing to move aside";
  return "moved its " + joined([](const std::string& s) { return s; }) + " to " +
         joined([&](const std::string& s) { return withSuffix(moved.aside, s).string(); });
}

bool syncFile(const fs::path& file, std::string* error) {
  return syncPath(file, O_RDONLY, error);
}

bool syncDirectoryOf(const fs::path& file, std::string* error) {
  const fs::path parent = file.parent_path();
  // A bare file name has an empty parent and lives in the current directory, hence ".".
  return syncPath(parent.empty() ? fs::path(".") : parent, O_RDONLY | O_DIRECTORY, error);
}

bool replaceDurably(const fs::path& from, const fs::path& to, std::string* error) {
  // The contents must reach the disk before the rename; otherwise a crash could leave the new name
  // on a file whose data was never written.
  if (!syncFile(from, error)) return false;
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) {
    if (error) *error = "could not rename " + from.string() + " to " + to.string() + ": " + ec.message();
    return false;
  }
  // False here comes after the rename: `to` already has the new contents, but the change of name
  // may not survive a crash.
  return syncDirectoryOf(to, error);
}

bool copyDurably(const fs::path& from, const fs::path& to, std::string* error) {
  // The temporary lies in the directory of `to`, so the final step is a rename within one
  // directory even if `from` is on another filesystem.
  const fs::path temporary = withSuffix(to, ".restore-tmp");
  std::error_code ec;
  fs::remove(temporary, ec);  // a leftover of a copy that a crash cut short
  fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    if (error) *error = "could not copy " + from.string() + " to " + temporary.string() + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  if (!replaceDurably(temporary, to, error)) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace engine::prefs_file
