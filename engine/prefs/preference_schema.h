#pragma once
// The SQL of the preference store's one table, shared by the store and the backup's check: the
// statements name the columns and the key's uniqueness, so preparing them is the test that a
// file's prefs table has our shape. Values are always bound parameters.
namespace engine::prefs_schema {

inline constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value NOT NULL)";
inline constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
inline constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
inline constexpr const char* kHasTable = "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'";

}  // namespace engine::prefs_schema
