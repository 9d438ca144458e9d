#pragma once
// SQLite's per-connection memory, sized for the preference store's few small rows.

namespace engine::prefs_sqlite {

// Before the process's first SQLite call: no lookaside slots and no page cache made ahead, which SQLite
// otherwise lays out (and so writes to, page by page) for every connection it opens. Later calls, and calls
// after something else has started SQLite, change nothing.
void sizeMemoryOnce();

}  // namespace engine::prefs_sqlite
