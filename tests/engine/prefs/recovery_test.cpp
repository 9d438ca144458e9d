// Opening the preference file: damaged files go aside, files in use are left alone, the default path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "prefs_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using prefs_test::filesStartingWith;
using prefs_test::flipped;
using prefs_test::randomBytes;
using prefs_test::RawDb;
using prefs_test::readFile;
using prefs_test::TempDir;
using prefs_test::writeFile;

// The bytes of a real store that spans many pages, closed cleanly.
std::string realStoreBytes() {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  {
    // The inner block destroys the store before the file is read, so the bytes are those of a
    // closed database. They are returned as a copy, because the directory goes away with this
    // function.
    auto store = PreferenceStore::open(file);
    // The values alone come to 400 * 100 = 40,000 bytes, above the 8 * 4096 = 32,768 that the
    // damage test asserts. The letter cycles through the alphabet: i = 27 gives 'b'.
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  }
  return readFile(file);
}

// A well-formed SQLite database whose prefs table has other columns. Its header and pages are in
// order, so only a look at the table itself can reject it.
std::string foreignShape() {
  TempDir dir;
  const auto file = dir / "other.sqlite3";
  {
    RawDb raw(file);
    raw.exec("CREATE TABLE prefs (name TEXT, score REAL)");
    raw.exec("INSERT INTO prefs VALUES ('x', 1.5)");
  }
  return readFile(file);
}

struct DamagedCase {
  const char* name;
  std::string bytes;
  // Matched as a substring of the notice, so rewording the store's messages can break these cases.
  const char* reason;  // a word the notice gives
};

TEST(PreferenceRecovery, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
  const std::string real = realStoreBytes();
  // Guards the truncation cases: with a file this long, both half of it and its first page really
  // lose pages.
  ASSERT_GT(real.size(), 8u * 4096u);
  // The expected reason depends on what survives. Sixty bytes keep the 16-byte magic string but
  // cut into the 100-byte header, hence "damaged"; a changed magic string means "not a database".
  // Byte 21 lies in the header too, where SQLite accepts one fixed value only, so flipping it
  // gives the same answer.
  const std::vector<DamagedCase> cases = {
      {"random bytes", randomBytes(8192), "not a database"},
      {"a text file", "totalCoins=100\nTRAINS=1#0#0#0#0#0#0#0\n", "not a database"},
      {"a few bytes", "SQLite", "not a database"},
      {"truncated to half", real.substr(0, real.size() / 2), "damaged"},
      {"truncated to one page", real.substr(0, 4096), "damaged"},
      {"truncated inside the header", real.substr(0, 60), "damaged"},
      {"flipped magic byte", flipped(real, 0), "not a database"},
      {"flipped payload-fraction byte", flipped(real, 21), "not a database"},
      {"a prefs table of another shape", foreignShape(), "another shape"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory per case, so the count of aside files below starts from none.
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    writeFile(file, c.bytes);

    std::string notice;
    auto store = PreferenceStore::open(file, &notice);

    const auto aside = filesStartingWith(dir.path(), "prefs.sqlite3.damaged-");
    ASSERT_EQ(aside.size(), 1u) << notice;
    // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps thousands of binary bytes out of a
    // failure message.
    EXPECT_TRUE(readFile(aside[0]) == c.bytes)
        << "the aside file has " << readFile(aside[0]).size() << " bytes";
    // The trailing space matters: the aside path begins with the same characters and goes on with
    // ".damaged-", so without the space it would satisfy this check by itself.
    EXPECT_NE(notice.find(file.string() + " "), std::string::npos) << notice;
    EXPECT_NE(notice.find(aside[0].string()), std::string::npos) << notice;
    EXPECT_NE(notice.find(c.reason), std::string::npos) << notice;
    EXPECT_NE(notice.find("fresh store"), std::string::npos) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;

    EXPECT_TRUE(store->fileBacked());
    // The real store's bytes contain key1, so its absence shows that nothing was carried over from
    // the damaged file.
    EXPECT_FALSE(store->hasKey("key1"));
    store->setInt("totalCoins", 100);
    EXPECT_FALSE(store->lastWriteFailed());
    // Closes the store first, so the value read next comes from the file and not from this
    // object's memory.
    store.reset();
    std::string again;
    EXPECT_EQ(PreferenceStore::open(file, &again)->getInt("totalCoins"), 100);
    EXPECT_EQ(again, "");
  }
}

TEST(PreferenceRecovery, WalAndShmGoAsideWithTheFile) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  // Three distinct contents, so a swap between the files would show up in the comparisons below.
  const std::string main = randomBytes(4096), wal = "old wal bytes", shm = "old shm bytes";
  writeFile(file, main);
  writeFile(dir / "prefs.sqlite3-wal", wal);
  writeFile(dir / "prefs.sqlite3-shm", shm);

  std::string notice;
  auto store = PreferenceStore::open(file, &notice);
  const auto aside = filesStartingWith(dir.path(), "prefs.sqlite3.damaged-");
  ASSERT_EQ(aside.size(), 3u) << notice;
  std::string mainAside;
  // Directory order is unspecified, so the main file is picked out as the one with neither suffix.
  for (const auto& p : aside)
    if (p.string().find("-wal") == std::string::npos && p.string().find("-shm") == std::string::npos)
      mainAside = p.string();
  EXPECT_TRUE(readFile(mainAside) == main) << mainAside;
  // The side files must take the main file's new name plus their own suffix, since SQLite finds a
  // log by that naming. A separately chosen name would part them from their database.
  EXPECT_EQ(readFile(mainAside + "-wal"), wal);
  EXPECT_EQ(readFile(mainAside + "-shm"), shm);
  EXPECT_NE(notice.find("with its -wal and -shm"), std::string::npos) << notice;
  store->setInt("a", 1);
  EXPECT_FALSE(store->lastWriteFailed());
}

TEST(PreferenceRecovery, ASecondDamagedFileNeverOverwritesTheFirst) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  writeFile(file, "first");
  // Moves "first" aside and leaves a fresh store under the original name; the next write then
  // replaces that store with "second". The two moves can follow each other closely, so the aside
  // names have to differ even then.
  PreferenceStore::open(file).reset();
  writeFile(file, "second");
  std::string notice;
  PreferenceStore::open(file, &notice).reset();
  const auto aside = filesStartingWith(dir.path(), "prefs.sqlite3.damaged-");
  ASSERT_EQ(aside.size(), 2u) << notice;
  std::vector<std::string> contents = {readFile(aside[0]), readFile(aside[1])};
  // Sorted because neither the directory order nor the aside names are promised to follow the
  // order of damage.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

// With no backup and no -wal beside it, an empty file holds nothing to lose (backup_test.cpp has
// the empty file where a store was).
TEST(PreferenceRecovery, AnEmptyFileWithNothingBesideItIsAnEmptyStore) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  writeFile(file, "");
  // Starting from a non-empty text shows that open() clears the notice itself when there is
  // nothing to tell.
  std::string notice = "unset";
  auto store = PreferenceStore::open(file, &notice);
  EXPECT_EQ(notice, "");
  EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite3.damaged-").empty());
  EXPECT_TRUE(store->fileBacked());
  store->setInt("totalCoins", 100);
  store.reset();
  EXPECT_EQ(PreferenceStore::open(file)->getInt("totalCoins"), 100);
}

TEST(PreferenceRecovery, ParentDirectoriesAreCreated) {
  TempDir dir;
  // None of the three directories exists yet, so creating just the last level would not be enough.
  const auto file = dir.path() / "a" / "b" / "trawler" / "prefs.sqlite3";
  std::string notice = "unset";
  auto store = PreferenceStore::open(file, &notice);
  EXPECT_EQ(notice, "");
  store->setInt("x", 1);
  EXPECT_TRUE(fs::is_regular_file(file));
}

TEST(PreferenceRecovery, AFileThatCannotBeOpenedIsLeftAloneAndTheStoreRunsInMemory) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  // SQLite cannot open a directory as a database, and that says nothing about damage, so the path
  // must not be renamed.
  fs::create_directory(file);  // a directory where the file should be
  writeFile(file / "keep.txt", "mine");
  std::string notice;
  auto store = PreferenceStore::open(file, &notice);
  EXPECT_NE(notice.find("could not open " + file.string()), std::string::npos) << notice;
  EXPECT_NE(notice.find("in-memory"), std::string::npos) << notice;
  EXPECT_EQ(readFile(file / "keep.txt"), "mine");
  EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite3.damaged-").empty());
  EXPECT_FALSE(store->fileBacked());
  // The store still names the file it was asked for, although nothing is kept there; fileBacked()
  // is what tells the two situations apart.
  EXPECT_EQ(store->path(), file);
  std::vector<PreferenceStore::Write> writes;
  store->setWriteListener([&](const PreferenceStore::Write& w) { writes.push_back(w); });
  store->setInt("totalCoins", 100);
  EXPECT_EQ(store->getInt("totalCoins"), 100);
  ASSERT_EQ(writes.size(), 1u);
  // The listener hears an in-memory set as well, marked as not durable.
  EXPECT_FALSE(writes[0].durable);
}

TEST(PreferenceRecovery, AFileLockedByAnotherProcessIsNotMovedAside) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  // The temporary store is destroyed at the end of this statement, so the bytes read next are from
  // a closed file.
  PreferenceStore::open(file)->setInt("totalCoins", 100);
  const std::string before = readFile(file);
  {
    RawDb other(file);
    // With a write-ahead log, BEGIN EXCLUSIVE alone still lets readers in. The exclusive locking
    // mode shuts them out too, so the open below cannot even read. A second connection in this
    // process stands for the other one.
    other.exec("PRAGMA locking_mode = EXCLUSIVE");
    other.exec("BEGIN EXCLUSIVE");
    std::string notice;
    auto store = PreferenceStore::open(file, &notice);
    EXPECT_NE(notice.find("could not open"), std::string::npos) << notice;
    EXPECT_NE(notice.find("locked"), std::string::npos) << notice;
    EXPECT_FALSE(store->fileBacked());
    other.exec("COMMIT");
  }
  EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite3.damaged-").empty());
  // Not moving the file is not enough: a refused open must leave its bytes unchanged as well.
  EXPECT_EQ(readFile(file), before);
  EXPECT_EQ(PreferenceStore::open(file)->getInt("totalCoins"), 100);
}

// ---- the default path ----

class ScopedEnv {
 public:
  // A null value removes the variable while "" sets it to nothing; the path tests need both. The
  // old value is copied, since a later setenv may invalidate the pointer from getenv.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Kept as a bare pointer, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  // Empty when the variable was not set, so the destructor removes it again instead of leaving an
  // empty one.
  std::optional<std::string> old_;
};

TEST(PreferencePath, FollowsXdgDataHome) {
  // Fixes HOME first, which makes the fallback the same on each machine.
  ScopedEnv home("HOME", "/home/skipper");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(PreferenceStore::defaultPath(), fs::path("/data/xdg/trawler/prefs.sqlite3"));
  }
  const fs::path fallback = "/home/skipper/.local/share/trawler/prefs.sqlite3";
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(PreferenceStore::defaultPath(), fallback);
  }
  {
    // Set but empty has to count the same as not set; joined blindly it would give a path without
    // the data directory.
    ScopedEnv xdg("XDG_DATA_HOME", "");
    EXPECT_EQ(PreferenceStore::defaultPath(), fallback);
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/dir");  // invalid by the XDG rule
    EXPECT_EQ(PreferenceStore::defaultPath(), fallback);
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv noHome("HOME", nullptr);  // then the account's home directory
    const fs::path p = PreferenceStore::defaultPath();
    // The account's home differs between machines, so only the shape of the path is checked:
    // absolute, with the expected last two parts.
    EXPECT_TRUE(p.is_absolute()) << p;
    EXPECT_EQ(p.filename(), "prefs.sqlite3");
    EXPECT_EQ(p.parent_path().filename(), "trawler");
  }
}

}  // namespace
