/*
 * Implements a pass-through SQLite VFS that can make a chosen write or sync fail. Opening a file
 * lays a small header in front of the wrapped VFS's own file object, and later calls on that file
 * go through the header to the real one. Writes and syncs first ask the shared counter in next()
 * for a verdict, so one count runs across all open files, in the order SQLite issues the calls.
 * The object must outlive every connection opened through it, because SQLite and the open files
 * keep pointers to it.
 */
#include "fault_vfs.h"

#include <stdexcept>

namespace prefs_test {

namespace {
// The wrapped file follows our header in the same allocation (szOsFile covers both).
struct Header {
  // Must stay the first member: SQLite sees only a sqlite3_file pointer, and the casts below rely
  // on both having the same address.
  sqlite3_file base;
  FaultVfs* owner;
  sqlite3_file* real;
};
sqlite3_file* realOf(sqlite3_file* f) {
  return reinterpret_cast<Header*>(f)->real;
}
FaultVfs* ownerOf(sqlite3_file* f) {
  return reinterpret_cast<Header*>(f)->owner;
}
FaultVfs* selfOf(sqlite3_vfs* vfs) {
  return static_cast<FaultVfs*>(vfs->pAppData);
}
// Forwarded calls pass the wrapped VFS as their first argument, not the shim, because its methods
// expect their own structure and pAppData there.
sqlite3_vfs* rootOf(sqlite3_vfs* vfs) {
  return selfOf(vfs)->root();
}

// Every method but xWrite and xSync passes straight through.
int fileClose(sqlite3_file* f) {
  return realOf(f)->pMethods->xClose(realOf(f));
}
int fileRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fileFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int fileLock(sqlite3_file* f, int level) {
  return realOf(f)->pMethods->xLock(realOf(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
  return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
  return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int fileFileControl(sqlite3_file* f, int op, void* arg) {
  return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
  return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
  return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
// Changes to the shared wal-index are made in the mapped memory itself, so they never reach xWrite
// and are not counted.
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
  realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
  return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  return realOf(f)->pMethods->xUnfetch(realOf(f), offset, p);
}

int vfsDelete(sqlite3_vfs* v, const char* name, int syncDir) {
  return rootOf(v)->xDelete(rootOf(v), name, syncDir);
}
int vfsAccess(sqlite3_vfs* v, const char* name, int flags, int* out) {
  return rootOf(v)->xAccess(rootOf(v), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* v, const char* name, int n, char* out) {
  return rootOf(v)->xFullPathname(rootOf(v), name, n, out);
}
void* vfsDlOpen(sqlite3_vfs* v, const char* name) {
  return rootOf(v)->xDlOpen(rootOf(v), name);
}
void vfsDlError(sqlite3_vfs* v, int n, char* out) {
  rootOf(v)->xDlError(rootOf(v), n, out);
}
// The declarator reads: a function taking the VFS, a handle and a symbol, and returning a pointer
// to a void(void) function.
void (*vfsDlSym(sqlite3_vfs* v, void* handle, const char* symbol))(void) {
  return rootOf(v)->xDlSym(rootOf(v), handle, symbol);
}
void vfsDlClose(sqlite3_vfs* v, void* handle) {
  rootOf(v)->xDlClose(rootOf(v), handle);
}
int vfsRandomness(sqlite3_vfs* v, int n, char* out) {
  return rootOf(v)->xRandomness(rootOf(v), n, out);
}
int vfsSleep(sqlite3_vfs* v, int micros) {
  return rootOf(v)->xSleep(rootOf(v), micros);
}
int vfsCurrentTime(sqlite3_vfs* v, double* out) {
  return rootOf(v)->xCurrentTime(rootOf(v), out);
}
int vfsGetLastError(sqlite3_vfs* v, int n, char* out) {
  return rootOf(v)->xGetLastError(rootOf(v), n, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) {
  return rootOf(v)->xCurrentTimeInt64(rootOf(v), out);
}
int vfsSetSystemCall(sqlite3_vfs* v, const char* name, sqlite3_syscall_ptr p) {
  return rootOf(v)->xSetSystemCall(rootOf(v), name, p);
}
sqlite3_syscall_ptr vfsGetSystemCall(sqlite3_vfs* v, const char* name) {
  return rootOf(v)->xGetSystemCall(rootOf(v), name);
}
const char* vfsNextSystemCall(sqlite3_vfs* v, const char* name) {
  return rootOf(v)->xNextSystemCall(rootOf(v), name);
}
}  // namespace

// Nested in the class so that the table can name the private write and sync callbacks.
struct FaultVfs::File {
  static const sqlite3_io_methods methods;
};

// Version 3 tells SQLite that the shared-memory methods, which WAL mode uses, and xFetch/xUnfetch
// are present.
const sqlite3_io_methods FaultVfs::File::methods = {
    .iVersion = 3,
    .xClose = fileClose,
    .xRead = fileRead,
    .xWrite = FaultVfs::write,
    .xTruncate = fileTruncate,
    .xSync = FaultVfs::sync,
    .xFileSize = fileFileSize,
    .xLock = fileLock,
    .xUnlock = fileUnlock,
    .xCheckReservedLock = fileCheckReservedLock,
    .xFileControl = fileFileControl,
    .xSectorSize = fileSectorSize,
    .xDeviceCharacteristics = fileDeviceCharacteristics,
    .xShmMap = fileShmMap,
    .xShmLock = fileShmLock,
    .xShmBarrier = fileShmBarrier,
    .xShmUnmap = fileShmUnmap,
    .xFetch = fileFetch,
    .xUnfetch = fileUnfetch,
};

FaultVfs::FaultVfs() {
  // Must run before the registration below; afterwards the default would be this shim and calls
  // would forward to themselves.
  root_ = sqlite3_vfs_find(nullptr);
  if (!root_ || root_->iVersion < 3) throw std::runtime_error("no default SQLite VFS of version 3");
  vfs_.iVersion = 3;
  // Room for both objects: with 8-byte pointers the header takes 24 bytes, so a wrapped size of
  // 120 gives 144.
  vfs_.szOsFile = static_cast<int>(sizeof(Header)) + root_->szOsFile;
  vfs_.mxPathname = root_->mxPathname;
  vfs_.zName = "trawler-fault";
  vfs_.pAppData = this;
  vfs_.xOpen = &FaultVfs::open;
  vfs_.xDelete = vfsDelete;
  vfs_.xAccess = vfsAccess;
  vfs_.xFullPathname = vfsFullPathname;
  vfs_.xDlOpen = vfsDlOpen;
  vfs_.xDlError = vfsDlError;
  vfs_.xDlSym = vfsDlSym;
  vfs_.xDlClose = vfsDlClose;
  vfs_.xRandomness = vfsRandomness;
  vfs_.xSleep = vfsSleep;
  vfs_.xCurrentTime = vfsCurrentTime;
  vfs_.xGetLastError = vfsGetLastError;
  vfs_.xCurrentTimeInt64 = vfsCurrentTimeInt64;
  vfs_.xSetSystemCall = vfsSetSystemCall;
  vfs_.xGetSystemCall = vfsGetSystemCall;
  vfs_.xNextSystemCall = vfsNextSystemCall;
  if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::runtime_error("could not register the VFS");
}

FaultVfs::~FaultVfs() {
  // SQLite holds the address of vfs_, not a copy, so it has to leave the list before the member is
  // destroyed.
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(root_, 1);
}

// Counting restarts here, so k is relative to this call, whatever ran before.
void FaultVfs::arm(int k, Fault fault, bool persistent) {
  count_ = 0;
  injected_ = 0;
  armedAt_ = k;
  fault_ = fault;
  persistent_ = persistent;
}

// Leaves count_ and injected_ alone, so both can still be read afterwards, and counting goes on.
void FaultVfs::disarm() {
  armedAt_ = 0;
}

// Armed at 3 without persistence, calls 1 and 2 pass, 3 fails and 4 passes; with persistence, 4
// and later fail too. The caller supplies the I/O error code because writes and syncs report
// different ones.
int FaultVfs::next(int ioErrorCode) {
  ++count_;
  if (armedAt_ == 0 || count_ < armedAt_ || (count_ > armedAt_ && !persistent_)) return SQLITE_OK;
  ++injected_;
  return fault_ == Fault::DiskFull ? SQLITE_FULL : ioErrorCode;
}

int FaultVfs::open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* header = reinterpret_cast<Header*>(file);
  header->owner = selfOf(vfs);
  header->real = reinterpret_cast<sqlite3_file*>(header + 1);
  // Cleared first so that a failed open which sets no methods is seen as null below.
  header->real->pMethods = nullptr;
  // Journal and WAL files carry other type flags and keep their access mode.
  if (header->owner->readOnly_ && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)) {
    // What SQLite's own unix VFS does when a file refuses O_RDWR: the same file, read-only.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int rc = rootOf(vfs)->xOpen(rootOf(vfs), name, header->real, flags, outFlags);
  // SQLite calls xClose even after a failed open if pMethods is set, so the shim's pointer is set
  // exactly when the real file has methods to close.
  file->pMethods = header->real->pMethods ? &File::methods : nullptr;
  return rc;
}

int FaultVfs::write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  FaultVfs* self = ownerOf(file);
  const int rc = self->next(SQLITE_IOERR_WRITE);
  if (rc == SQLITE_OK) return realOf(file)->pMethods->xWrite(realOf(file), data, amount, offset);
  // A 4096-byte write leaves its first 2048 bytes in the file; a 1-byte write would halve to 0 and
  // is skipped. This goes directly to the real file, so it is not counted, and its own result is
  // ignored because the caller gets SQLITE_FULL regardless.
  if (rc == SQLITE_FULL && amount > 1) realOf(file)->pMethods->xWrite(realOf(file), data, amount / 2, offset);
  return rc;
}

// On an injected failure the real sync is not run; under DiskFull the code is SQLITE_FULL rather
// than the fsync error.
int FaultVfs::sync(sqlite3_file* file, int flags) {
  FaultVfs* self = ownerOf(file);
  const int rc = self->next(SQLITE_IOERR_FSYNC);
  if (rc == SQLITE_OK) return realOf(file)->pMethods->xSync(realOf(file), flags);
  return rc;
}

}  // namespace prefs_test
