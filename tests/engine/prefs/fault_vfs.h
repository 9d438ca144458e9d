#pragma once
// A shim SQLite VFS for tests, registered as the default over the one it wraps, so every
// connection the process opens (the store's included) goes through it. It counts each xWrite and
// xSync on every file and can fail the k-th of them, once or from then on; it can also open main
// database files the way a read-only file opens.
#include <sqlite3.h>

namespace prefs_test {

class FaultVfs {
 public:
  enum class Fault {
    IoError,   // nothing is written; SQLITE_IOERR_WRITE / SQLITE_IOERR_FSYNC
    DiskFull,  // a write stores its first half, as a full disk leaves it; SQLITE_FULL
  };

  FaultVfs();   // registers as the default VFS
  ~FaultVfs();  // unregisters and makes the wrapped VFS the default again
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Fails the k-th write or sync from now (k >= 1); persistent: that one and all after it.
  void arm(int k, Fault fault, bool persistent);
  void disarm();
  // Writes and syncs counted since the last arm() or resetCount().
  int count() const { return count_; }
  void resetCount() { count_ = 0; }
  // Operations failed since the last arm().
  int injected() const { return injected_; }
  // Main database files opened from now on open read-only, as a file without write permission.
  void setReadOnlyDatabases(bool on) { readOnly_ = on; }
  sqlite3_vfs* root() const { return root_; }

 private:
  struct File;
  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags);
  static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset);
  static int sync(sqlite3_file* file, int flags);
  // The outcome of the next counted operation: SQLITE_OK or the code to fail it with.
  int next(int ioErrorCode);

  sqlite3_vfs vfs_{};
  sqlite3_vfs* root_ = nullptr;
  int count_ = 0;
  int armedAt_ = 0;  // 0: not armed
  bool persistent_ = false;
  Fault fault_ = Fault::IoError;
  int injected_ = 0;
  bool readOnly_ = false;
};

}  // namespace prefs_test
