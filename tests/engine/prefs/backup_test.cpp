// The backup beside the store and what it is for: a damaged or lost save goes aside with its
// companions and the progress comes back from the backup of the last clean open, or, when there
// is no sound backup, a fresh store starts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/preference_backup.h"
#include "engine/prefs/preference_store.h"
#include "prefs_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::prefs_backup::backupPathOf;
using prefs_test::filesStartingWith;
using prefs_test::flipped;
using prefs_test::randomBytes;
using prefs_test::RawDb;
using prefs_test::readFile;
using prefs_test::TempDir;
using prefs_test::writeFile;

ino_t inodeOf(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

fs::path with(const fs::path& file, const std::string& suffix) {
  return file.string() + suffix;
}

bool backupIsSound(const fs::path& file) {
  std::string reason;
  const bool sound = engine::prefs_backup::check(backupPathOf(file), &reason);
  EXPECT_TRUE(sound) << reason;
  return sound;
}

// The player's progress, saved over two runs: the second run's open backs up the first run's
// sets; "bestDistance", set after that open, is in the file only.
void saveProgress(const fs::path& file) {
  {
    auto store = PreferenceStore::open(file);
    store->setInt("totalCoins", 250);
    store->setString("TRAINS", "1#1#0#0#0#0#0#0");
    for (int i = 0; i < 60; ++i)
      store->setString("filler" + std::to_string(i), std::string(200, 'a' + i % 26));
  }
  PreferenceStore::open(file)->setInt("bestDistance", 42);
}

// What the damaged saves are made of: a saved store's file, and its -wal while a run is under way.
struct SavedBytes {
  std::string main;
  std::string wal;
};
const SavedBytes& savedBytes() {
  static const SavedBytes bytes = [] {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    saveProgress(file);
    SavedBytes b;
    b.main = readFile(file);
    auto store = PreferenceStore::open(file);
    store->setInt("bestDistance", 43);
    b.wal = readFile(with(file, "-wal"));
    return b;
  }();
  return bytes;
}

struct BadSave {
  const char* name;
  std::optional<std::string> main;  // absent: no file at all
  std::optional<std::string> wal;
  std::optional<std::string> shm;
};

std::vector<BadSave> badSaves() {
  const SavedBytes& saved = savedBytes();
  return {
      {"an empty file", "", {}, {}},
      {"an empty file beside its -wal", "", saved.wal, {}},
      {"random bytes, with a -wal and -shm", randomBytes(8192), "old wal bytes", "old shm bytes"},
      {"truncated to half", saved.main.substr(0, saved.main.size() / 2), {}, {}},
      {"truncated to one page, with a -wal", saved.main.substr(0, 4096), "old wal bytes", {}},
      {"a flipped header byte", flipped(saved.main, 21), {}, {}},
      {"a text file", "totalCoins=250\nTRAINS=1#1#0#0#0#0#0#0\n", {}, {}},
      {"an orphan -wal: the file is gone", {}, saved.wal, {}},
      {"an orphan -wal and -shm", {}, saved.wal, "old shm bytes"},
  };
}

enum class Backup { Sound, None, Damaged };
const char* nameOf(Backup b) {
  return b == Backup::Sound ? "a sound backup" : b == Backup::None ? "no backup" : "a damaged backup";
}

TEST(PreferenceBackup, ADamagedSaveGoesAsideAndComesBackFromTheBackup) {
  ASSERT_GT(savedBytes().main.size(), 4u * 4096u);
  ASSERT_GT(savedBytes().wal.size(), 32u);
  int runs = 0;
  for (const BadSave& bad : badSaves())
    for (const Backup backup : {Backup::Sound, Backup::None, Backup::Damaged}) {
      SCOPED_TRACE(std::string(bad.name) + ", " + nameOf(backup));
      ++runs;
      TempDir dir;
      const fs::path file = dir / "prefs.sqlite3";
      saveProgress(file);
      ASSERT_TRUE(backupIsSound(file));
      fs::remove(file);
      if (bad.main) writeFile(file, *bad.main);
      if (bad.wal) writeFile(with(file, "-wal"), *bad.wal);
      if (bad.shm) writeFile(with(file, "-shm"), *bad.shm);
      const std::string damagedBackup = randomBytes(4096);
      if (backup == Backup::None) fs::remove(backupPathOf(file));
      if (backup == Backup::Damaged) writeFile(backupPathOf(file), damagedBackup);

      std::string notice;
      auto store = PreferenceStore::open(file, &notice);
      ASSERT_TRUE(store->fileBacked()) << notice;
      EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;

      if (backup == Backup::None && !bad.wal && bad.main == "") {
        // Nothing says a store was here: an empty file is an empty store.
        EXPECT_EQ(notice, "");
        EXPECT_FALSE(store->hasKey("totalCoins"));
        continue;
      }
      EXPECT_NE(notice.find("prefs: " + file.string() + " "), std::string::npos) << notice;

      // The bad file and its companions went aside together, as they were.
      std::vector<fs::path> aside;
      for (const fs::path& p : filesStartingWith(dir.path(), "prefs.sqlite3.damaged-"))
        if (p.string().find("-wal") == std::string::npos && p.string().find("-shm") == std::string::npos)
          aside.push_back(p);
      std::string asideName;
      if (bad.main) {
        ASSERT_EQ(aside.size(), 1u) << notice;
        asideName = aside[0].string();
        EXPECT_TRUE(readFile(aside[0]) == *bad.main)
            << "the aside file has " << readFile(aside[0]).size() << " bytes";
      } else {
        const auto wals = filesStartingWith(dir.path(), "prefs.sqlite3.damaged-");
        ASSERT_FALSE(wals.empty()) << notice;
        asideName = wals[0].string().substr(0, wals[0].string().size() - 4);
      }
      EXPECT_NE(notice.find(asideName), std::string::npos) << notice;
      if (bad.wal) {
        EXPECT_TRUE(readFile(asideName + "-wal") == *bad.wal) << "the -wal went aside changed";
      } else {
        EXPECT_FALSE(fs::exists(asideName + "-wal"));
      }
      EXPECT_EQ(fs::exists(asideName + "-shm"), bad.shm.has_value());
      EXPECT_FALSE(fs::exists(with(file, "-wal")) && readFile(with(file, "-wal")) == bad.wal);

      switch (backup) {
        case Backup::Sound:
          EXPECT_NE(notice.find("restored the progress from the backup " + backupPathOf(file).string()),
                    std::string::npos)
              << notice;
          EXPECT_EQ(store->getInt("totalCoins"), 250);
          EXPECT_EQ(store->getString("TRAINS"), "1#1#0#0#0#0#0#0");
          EXPECT_FALSE(store->hasKey("bestDistance"));  // set after the last clean open
          break;
        case Backup::None:
          EXPECT_NE(notice.find("started a fresh store"), std::string::npos) << notice;
          EXPECT_FALSE(store->hasKey("totalCoins"));
          break;
        case Backup::Damaged: {
          EXPECT_NE(notice.find("the backup " + backupPathOf(file).string() + " is not a database"),
                    std::string::npos)
              << notice;
          EXPECT_NE(notice.find("started a fresh store"), std::string::npos) << notice;
          EXPECT_FALSE(store->hasKey("totalCoins"));
          const auto backupsAside = filesStartingWith(dir.path(), "prefs.sqlite3.backup.damaged-");
          ASSERT_EQ(backupsAside.size(), 1u);
          EXPECT_TRUE(readFile(backupsAside[0]) == damagedBackup);
          EXPECT_NE(notice.find(backupsAside[0].string()), std::string::npos) << notice;
          break;
        }
      }

      // The game goes on with the store, and the next start is clean.
      store->setInt("totalCoins", 300);
      EXPECT_FALSE(store->lastWriteFailed());
      store.reset();
      std::string again;
      auto reopened = PreferenceStore::open(file, &again);
      EXPECT_EQ(again, "");
      EXPECT_EQ(reopened->getInt("totalCoins"), 300);
      EXPECT_TRUE(backupIsSound(file));
    }
  std::cout << "[ figures  ] " << badSaves().size() << " bad saves x 3 backup states = " << runs << " runs\n";
}

TEST(PreferenceBackup, AMissingFileBesideABackupComesBackFromIt) {
  // As a crash between moving a damaged file aside and putting the backup back leaves it.
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  saveProgress(file);
  fs::remove(file);
  std::string notice;
  auto store = PreferenceStore::open(file, &notice);
  EXPECT_NE(notice.find(file.string() + " is missing"), std::string::npos) << notice;
  EXPECT_NE(notice.find("restored the progress from the backup"), std::string::npos) << notice;
  EXPECT_EQ(store->getInt("totalCoins"), 250);
  EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite3.damaged-").empty());
}

TEST(PreferenceBackup, EachCleanOpenWritesTheBackupThroughATemporaryName) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  const fs::path backup = backupPathOf(file);
  EXPECT_EQ(backup, dir / "prefs.sqlite3.backup");
  {
    auto store = PreferenceStore::open(file);
    ASSERT_TRUE(backupIsSound(file));
    EXPECT_TRUE(RawDb(backup).rows().empty());  // a copy of the store as it opened
    store->setInt("totalCoins", 250);
    EXPECT_TRUE(RawDb(backup).rows().empty());
  }
  // What a crash in the middle of writing the backup leaves: a torn temporary file.
  writeFile(with(backup, ".tmp"), randomBytes(3000));
  std::string notice;
  auto store = PreferenceStore::open(file, &notice);
  EXPECT_EQ(notice, "");
  EXPECT_FALSE(fs::exists(with(backup, ".tmp")));
  ASSERT_TRUE(backupIsSound(file));
  const auto rows = RawDb(backup).rows();
  ASSERT_EQ(rows.count("totalCoins"), 1u);
  EXPECT_EQ(rows.at("totalCoins").value, "250");
}

TEST(PreferenceBackup, AnOpenRewritesTheBackupOnlyWhenTheStoreChangedSinceIt) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  const fs::path backup = backupPathOf(file);
  // A backup is replaced by renaming a new file over it, so a rewritten one has another inode.
  auto inode = [&] { return inodeOf(backup); };
  PreferenceStore::open(file)->setInt("totalCoins", 250);
  PreferenceStore::open(file);  // backs up the 250
  const auto first = inode();
  ASSERT_TRUE(backupIsSound(file));
  PreferenceStore::open(file);
  EXPECT_EQ(inode(), first) << "nothing changed, the backup stays";
  writeFile(with(backup, ".tmp"), randomBytes(100));
  PreferenceStore::open(file);
  EXPECT_EQ(inode(), first);
  EXPECT_FALSE(fs::exists(with(backup, ".tmp"))) << "a torn temporary goes all the same";
  PreferenceStore::open(file)->setInt("totalCoins", 300);
  PreferenceStore::open(file);
  EXPECT_NE(inode(), first);
  EXPECT_EQ(RawDb(backup).rows().at("totalCoins").value, "300");
  writeFile(backup, randomBytes(4096));
  PreferenceStore::open(file);
  ASSERT_TRUE(backupIsSound(file)) << "a damaged backup is written afresh";
  EXPECT_EQ(RawDb(backup).rows().at("totalCoins").value, "300");
}

TEST(PreferenceBackup, AFileInUseElsewhereIsNeitherBackedUpNorRestored) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  saveProgress(file);
  const std::string backupBefore = readFile(backupPathOf(file));
  RawDb other(file);
  other.exec("PRAGMA locking_mode = EXCLUSIVE");
  other.exec("BEGIN EXCLUSIVE");
  std::string notice;
  auto store = PreferenceStore::open(file, &notice);
  EXPECT_FALSE(store->fileBacked());
  EXPECT_EQ(notice.find("restored"), std::string::npos) << notice;
  EXPECT_TRUE(readFile(backupPathOf(file)) == backupBefore);
  other.exec("COMMIT");
}

}  // namespace
