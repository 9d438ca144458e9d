#include "engine/prefs/preference_file.h"

#include <ctime>
#include <fstream>
#include <system_error>

namespace engine::prefs_file {
namespace fs = std::filesystem;

namespace {
fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  fs::path p = file;
  p += suffix;
  return p;
}
bool taken(const fs::path& p) {
  std::error_code ec;
  // symlink_status: a dangling link still takes the name; a name that cannot be examined counts
  // as taken, so nothing is ever renamed over it.
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}
}  // namespace

bool makeParentDirectories(const fs::path& file, std::string* error) {
  const fs::path parent = file.parent_path();
  if (parent.empty()) return true;
  std::error_code ec;
  fs::create_directories(parent, ec);
  if (ec) {
    if (error) *error = "could not create " + parent.string() + ": " + ec.message();
    return false;
  }
  return true;
}

Header examineHeader(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return Header::LeaveToSqlite;
  std::ifstream in(file, std::ios::binary);
  if (!in) return Header::LeaveToSqlite;
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                      'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char header[100];
  in.read(header, sizeof header);
  const std::streamsize got = in.gcount();
  if (got == 0) return Header::LeaveToSqlite;  // an empty file is an empty database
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
  if (!before.wal) fs::remove(withSuffix(file, "-wal"), ec);
  if (!before.shm) fs::remove(withSuffix(file, "-shm"), ec);
}

fs::path asideName(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%d-%H%M%S", &local);
  const fs::path base = withSuffix(file, stamp);
  for (int n = 0;; ++n) {
    const fs::path candidate = n == 0 ? base : withSuffix(base, "." + std::to_string(n));
    if (!taken(candidate) && !taken(withSuffix(candidate, "-wal")) && !taken(withSuffix(candidate, "-shm")))
      return candidate;
  }
}

MoveResult moveAside(const fs::path& file) {
  MoveResult result;
  result.aside = asideName(file);
  std::error_code ec;
  fs::rename(file, result.aside, ec);
  if (ec) {
    result.error = "could not rename it to " + result.aside.string() + ": " + ec.message();
    return result;
  }
  result.moved = true;
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path from = withSuffix(file, suffix);
    if (!taken(from)) continue;
    fs::rename(from, withSuffix(result.aside, suffix), ec);
    if (ec) {
      result.error = "could not move " + from.string() + " along: " + ec.message();
      return result;
    }
    result.companions += (result.companions.empty() ? "" : " and ") + std::string(suffix);
  }
  return result;
}

}  // namespace engine::prefs_file
