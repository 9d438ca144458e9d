#include "engine/prefs/sqlite_memory.h"

#include <sqlite3.h>

namespace engine::prefs_sqlite {

void sizeMemoryOnce() {
  static const bool done = [] {
    // SQLite refuses both once it is initialised (SQLITE_MISUSE); then its defaults stay, which work too.
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    return true;
  }();
  (void)done;
}

}  // namespace engine::prefs_sqlite
