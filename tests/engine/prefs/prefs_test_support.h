/*
 * Gives the preference tests a scratch directory, byte-level file access with repeatable damage,
 * and SQL on a store's file that bypasses the store. A test makes a TempDir first, so that it is
 * destroyed after the stores and connections declared later, and builds its file paths from it.
 * Bytes read from one file can be cut or flipped and written to another, which the store then
 * opens. RawDb plays the outsider: it plants foreign rows, holds locks, and reads back what
 * reached the file rather than what the store keeps in memory.
 */
#pragma once
// Helpers for the preference store's tests: a temporary directory, whole-file bytes, and a raw
// SQLite connection that looks at the file as the store left it.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace prefs_test {

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X's in place, so the pattern has to be a mutable string, and path_
    // is taken only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "trawler-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, so compare the result with expected bytes
// rather than wait for an exception.
inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// `n` bytes of noise, the same every run.
inline std::string randomBytes(std::size_t n) {
  std::mt19937 gen(1234);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0xff);
  return bytes;
}

// XOR with 0xff inverts all eight bits, so the byte is certain to change: 'S' (0x53) becomes 0xac.
// at() throws when the position is past the end.
inline std::string flipped(std::string bytes, std::size_t at) {
  bytes.at(at) = static_cast<char>(bytes[at] ^ 0xff);
  return bytes;
}

// The files in `dir` whose name starts with `prefix`.
inline std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& dir,
                                                            const std::string& prefix) {
  std::vector<std::filesystem::path> found;
  // The iteration order is unspecified; callers that expect several files have to sort or search
  // the result.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
  return found;
}

// A second connection to a store's file, for what the store wrote and for faults it must meet.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& file) {
    // sqlite3_open creates a missing file, which lets a test build a database without the store.
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open failed");
    sqlite3_busy_timeout(db_, 2000);
  }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      // The message belongs to SQLite, so it is copied before sqlite3_free releases it.
      std::string text = error ? error : "?";
      sqlite3_free(error);
      throw std::runtime_error(sql + ": " + text);
    }
  }

  // Calls `row` with the first column of each row of `sql`.
  template <typename F>
  void query(const std::string& sql, F&& row) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(text(stmt, 0));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw std::runtime_error(sql + ": " + sqlite3_errstr(rc));
  }

  struct Row {
    std::string type;
    // Part of the comparison, so an integer 7 and a text '7' count as different rows.
    int storage = 0;    // SQLITE_INTEGER, SQLITE_TEXT, ...
    std::string value;  // as text
    bool operator==(const Row&) const = default;
  };
  std::map<std::string, Row> rows() {
    std::map<std::string, Row> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      Row row;
      row.type = text(stmt, 1);
      // The storage class is read before text() touches the column: sqlite3_column_text may
      // convert the value, after which its reported type is undefined.
      row.storage = sqlite3_column_type(stmt, 2);
      row.value = text(stmt, 2);
      out[text(stmt, 0)] = row;
    }
    sqlite3_finalize(stmt);
    return out;
  }

 private:
  // Takes the byte count from SQLite, so embedded NULs survive; an SQL NULL becomes an empty
  // string. The count is asked for after the text, since it then describes the converted text.
  static std::string text(sqlite3_stmt* stmt, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
  }
  sqlite3* db_ = nullptr;
};

}  // namespace prefs_test
