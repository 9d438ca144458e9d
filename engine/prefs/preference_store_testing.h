#pragma once
// Test hook: makes the store's own SQLite connection refuse writes (PRAGMA query_only), so a test
// sees the real failure path of a set or a commit. Root ignores file permissions, so a read-only
// file is no reliable fault in a test; this is.
#include "engine/prefs/preference_store.h"

namespace engine {

void setPreferenceStoreQueryOnly(PreferenceStore& store, bool on);

}  // namespace engine
