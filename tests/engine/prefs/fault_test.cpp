// Sets and commits whose k-th write or sync fails, for every k they do: an I/O error and a full
// disk, once and from then on; and a file that opens read-only. A failed set is reported, never
// shown as stored, and the store keeps working; the file stays sound and holds the old or the new
// value.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/preference_backup.h"
#include "engine/prefs/preference_store.h"
#include "fault_vfs.h"
#include "prefs_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using prefs_test::FaultVfs;
using prefs_test::RawDb;
using prefs_test::TempDir;

// A stored value as the game sees it.
struct Value {
  bool isInt = true;
  std::int32_t i = 0;
  std::string s;
  bool operator==(const Value&) const = default;
};
using Slot = std::optional<Value>;  // empty: the key is absent

Value integer(std::int32_t v) {
  return {true, v, {}};
}
Value text(std::string v) {
  return {false, 0, std::move(v)};
}

Slot read(const PreferenceStore& store, const std::string& key) {
  if (!store.hasKey(key)) return std::nullopt;
  Value v;
  v.i = store.getInt(key);
  v.s = store.getString(key, "\x01none");
  v.isInt = v.s == "\x01none";
  if (v.isInt) v.s.clear();
  return v;
}

std::string show(const Slot& slot) {
  if (!slot) return "(absent)";
  if (slot->isInt) return std::to_string(slot->i);
  return "\"" + (slot->s.size() > 24 ? slot->s.substr(0, 24) + "..." : slot->s) + "\"";
}

void write(PreferenceStore& store, const std::string& key, const Value& v) {
  if (v.isInt)
    store.setInt(key, v.i);
  else
    store.setString(key, v.s);
}

struct Heard {
  std::vector<PreferenceStore::Write> writes;
  std::vector<std::string> errors;
  void attach(PreferenceStore& store) {
    store.setWriteListener([this](const PreferenceStore::Write& w) { writes.push_back(w); });
    store.setErrorListener([this](const std::string& e) { errors.push_back(e); });
  }
  void clear() {
    writes.clear();
    errors.clear();
  }
};

std::unique_ptr<PreferenceStore> openQuiet(const fs::path& file) {
  std::string notice = "unset";
  auto store = PreferenceStore::open(file, &notice);
  EXPECT_EQ(notice, "") << "opening " << file;
  EXPECT_TRUE(store->fileBacked());
  return store;
}

std::string integrityOf(const fs::path& file) {
  RawDb raw(file);
  std::string result;
  raw.query("PRAGMA integrity_check", [&](const std::string& row) { result += row; });
  return result;
}

// ---- the scenarios: a state to start from, and the sets that meet the fault ----

struct Scenario {
  const char* name;
  std::function<std::unique_ptr<PreferenceStore>(const fs::path&)> prepare;  // no fault yet
  std::vector<std::pair<std::string, Value>> sets;  // one: a plain set; more: one transaction
  int atLeast = 2;  // writes and syncs they must do (a durable set writes and syncs)
};

// The store as the game leaves it, closed, so the next write starts a fresh -wal.
std::unique_ptr<PreferenceStore> progressClosedAndReopened(const fs::path& file) {
  {
    auto store = openQuiet(file);
    store->setInt("PlayerPref", -1);
    store->setInt("totalCoins", 100);
    store->setString("TRAINS", "1#0#0#0#0#0#0#0");
  }
  return openQuiet(file);
}

// The same, with a few sets already in this run's -wal.
std::unique_ptr<PreferenceStore> progressWithAWal(const fs::path& file) {
  auto store = progressClosedAndReopened(file);
  for (int i = 0; i < 5; ++i) store->setInt("PageCount", i);
  return store;
}

// A store whose -wal is a set or so short of SQLite's auto-checkpoint (at 1000 pages), so that
// the next set also copies the -wal into the file. Built once by sets of one key, and copied
// (file and -wal) while the building store is still open, since closing would checkpoint.
std::unique_ptr<PreferenceStore> nearCheckpoint(const fs::path& file) {
  static TempDir dir;
  static const fs::path source = dir / "prefs.sqlite3";
  static const fs::path copy = dir / "template.sqlite3";
  if (!fs::exists(copy)) {
    auto store = progressClosedAndReopened(source);
    const fs::path wal = source.string() + "-wal";
    auto frames = [&]() -> std::uintmax_t {
      std::error_code ec;
      const std::uintmax_t size = fs::file_size(wal, ec);
      return ec || size < 32 ? 0 : (size - 32) / (4096 + 24);
    };
    // One page a set; the test checks that the set after these does the checkpoint's writes.
    for (int i = 0; frames() < 999; ++i) store->setInt("PageCount", i);
    fs::copy_file(wal, copy.string() + "-wal");
    fs::copy_file(source, copy);
  }
  fs::copy_file(copy.string() + "-wal", file.string() + "-wal");
  fs::copy_file(copy, file);
  return openQuiet(file);
}

std::vector<Scenario> scenarios() {
  return {
      {"the first set of a run", progressClosedAndReopened, {{"totalCoins", integer(250)}}},
      {"a set with the -wal under way", progressWithAWal, {{"totalCoins", integer(250)}}},
      {"a new key", progressWithAWal, {{"TiLi", integer(10)}}},
      {"a long string over several pages", progressWithAWal, {{"TRAINS", text(std::string(20000, '1'))}}},
      {"a purchase: two sets in one transaction",
       progressWithAWal,
       {{"totalCoins", integer(40)}, {"TRAINS", text("1#1#0#0#0#0#0#0")}}},
      // The plain set's writes, then the checkpoint's: pages into the file and its sync.
      {"the set that checkpoints the -wal into the file", nearCheckpoint, {{"totalCoins", integer(250)}}, 6},
  };
}

// Runs the scenario's sets; true when the store said they are stored (a set durable, a commit true).
bool act(PreferenceStore& store, const Scenario& s, const Heard& heard) {
  if (s.sets.size() == 1) {
    write(store, s.sets[0].first, s.sets[0].second);
    return !store.lastWriteFailed() && !heard.writes.empty() && heard.writes.back().durable;
  }
  auto tx = store.transaction();
  for (const auto& [key, value] : s.sets) write(store, key, value);
  return tx.commit();
}

// How long a fault lasts: one operation; from then on until the disk is back (the store is still
// open); or from then on until the game has quit.
enum class Duration { Once, UntilCleared, UntilQuit };

struct Figures {
  int runs = 0;
  int failuresReported = 0;
  int storedDespiteFault = 0;  // the fault hit after the commit point (a checkpoint)
};

class PreferenceFault : public ::testing::Test {
 protected:
  // One run: the scenario's sets meet a fault at the k-th write or sync.
  void run(const Scenario& s, int k, int total, FaultVfs::Fault fault, Duration duration, Figures& figures) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    auto store = s.prepare(file);
    std::vector<Slot> before;
    for (const auto& [key, value] : s.sets) before.push_back(read(*store, key));
    Heard heard;
    heard.attach(*store);

    vfs.arm(k, fault, duration != Duration::Once);
    const bool stored = act(*store, s, heard);
    const bool hit = vfs.injected() > 0;
    const bool lasting = hit && duration != Duration::Once;
    if (!lasting) vfs.disarm();
    ++figures.runs;
    EXPECT_EQ(hit, k <= total);
    if (stored) {
      EXPECT_TRUE(heard.errors.empty()) << heard.errors.front();
      if (hit) ++figures.storedDespiteFault;
    } else {
      ++figures.failuresReported;
      EXPECT_TRUE(hit) << "a set failed with no fault";
      EXPECT_TRUE(store->lastWriteFailed());
      ASSERT_EQ(heard.errors.size(), 1u);
      EXPECT_NE(heard.errors[0].find("could not save"), std::string::npos) << heard.errors[0];
      for (const auto& [key, value] : s.sets)
        EXPECT_NE(heard.errors[0].find("\"" + key + "\""), std::string::npos) << heard.errors[0];
      for (const auto& w : heard.writes) EXPECT_FALSE(w.durable) << w.key;
      // The game reads on: a plain set keeps its value in memory, a failed purchase none of its.
      for (std::size_t i = 0; i < s.sets.size(); ++i)
        EXPECT_EQ(show(read(*store, s.sets[i].first)),
                  show(s.sets.size() == 1 ? Slot(s.sets[i].second) : before[i]));
    }

    // The store keeps working: at once after a passing fault, once the disk is back otherwise.
    heard.clear();
    store->setInt("afterwards", k);
    if (lasting) {
      EXPECT_TRUE(store->lastWriteFailed());
      EXPECT_EQ(heard.errors.size(), 1u);
      EXPECT_EQ(store->getInt("afterwards"), k);
      if (duration == Duration::UntilQuit) store.reset();  // closing meets the fault too
      vfs.disarm();
      if (store) {
        heard.clear();
        store->setInt("afterwards", k);
      }
    }
    const bool afterwardsStored = store != nullptr;
    if (store) {
      EXPECT_FALSE(store->lastWriteFailed()) << (heard.errors.empty() ? "" : heard.errors.front());
      ASSERT_FALSE(heard.writes.empty());
      EXPECT_TRUE(heard.writes.back().durable);
      store.reset();
    }

    EXPECT_EQ(integrityOf(file), "ok");
    auto reopened = openQuiet(file);
    if (afterwardsStored) {
      EXPECT_EQ(reopened->getInt("afterwards"), k);
    }
    std::vector<Slot> after;
    for (const auto& [key, value] : s.sets) after.push_back(read(*reopened, key));
    bool allNew = true;
    bool allOld = true;
    for (std::size_t i = 0; i < s.sets.size(); ++i) {
      allNew = allNew && after[i] == Slot(s.sets[i].second);
      allOld = allOld && after[i] == before[i];
    }
    std::string shown;
    for (const Slot& a : after) shown += show(a) + " ";
    if (stored)
      EXPECT_TRUE(allNew) << "stored, yet reads back " << shown;
    else
      EXPECT_TRUE(allNew || allOld) << "neither the old nor the new values: " << shown;
  }

  FaultVfs vfs;
};

TEST_F(PreferenceFault, EveryWriteAndSyncOfASetOrCommitMayFail) {
  for (const Scenario& s : scenarios()) {
    SCOPED_TRACE(s.name);
    // K: the writes and syncs these sets do when nothing fails.
    int total = 0;
    {
      TempDir dir;
      auto store = s.prepare(dir / "prefs.sqlite3");
      Heard heard;
      heard.attach(*store);
      vfs.resetCount();
      ASSERT_TRUE(act(*store, s, heard));
      total = vfs.count();
    }
    ASSERT_GE(total, s.atLeast);

    Figures figures;
    for (const FaultVfs::Fault fault : {FaultVfs::Fault::IoError, FaultVfs::Fault::DiskFull})
      for (const Duration duration : {Duration::Once, Duration::UntilCleared, Duration::UntilQuit})
        for (int k = 1; k <= total + 1; ++k) {  // total + 1: the fault comes too late to meet them
          SCOPED_TRACE(std::string(fault == FaultVfs::Fault::IoError ? "I/O error" : "disk full") +
                       (duration == Duration::Once           ? " at"
                        : duration == Duration::UntilCleared ? " until cleared, from"
                                                             : " until the game quits, from") +
                       " write or sync " + std::to_string(k));
          run(s, k, total, fault, duration, figures);
        }
    std::cout << "[ figures  ] " << s.name << ": k = 1 ... " << total << ", " << figures.runs << " runs, "
              << figures.failuresReported << " failures reported, " << figures.storedDespiteFault
              << " stored (the fault came after the commit)\n";
  }
}

TEST_F(PreferenceFault, AReadOnlyFileKeepsItsProgressAndReportsEverySet) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  progressClosedAndReopened(file).reset();

  vfs.setReadOnlyDatabases(true);
  std::string notice;
  auto store = PreferenceStore::open(file, &notice);
  EXPECT_NE(notice.find("read-only"), std::string::npos) << notice;
  EXPECT_EQ(store->getInt("totalCoins"), 100);
  Heard heard;
  heard.attach(*store);
  store->setInt("totalCoins", 250);
  EXPECT_TRUE(store->lastWriteFailed());
  EXPECT_EQ(store->getInt("totalCoins"), 250);
  ASSERT_EQ(heard.errors.size(), 1u);
  EXPECT_NE(heard.errors[0].find("\"totalCoins\""), std::string::npos) << heard.errors[0];
  ASSERT_EQ(heard.writes.size(), 1u);
  EXPECT_FALSE(heard.writes[0].durable);
  {
    auto tx = store->transaction();
    store->setInt("totalCoins", 40);
    store->setString("TRAINS", "1#1#0#0#0#0#0#0");
    EXPECT_FALSE(tx.commit());
  }
  EXPECT_EQ(store->getInt("totalCoins"), 250);
  EXPECT_EQ(heard.errors.size(), 2u);
  store.reset();
  vfs.setReadOnlyDatabases(false);

  EXPECT_EQ(integrityOf(file), "ok");
  auto reopened = openQuiet(file);
  EXPECT_EQ(reopened->getInt("totalCoins"), 100);
  EXPECT_EQ(reopened->getString("TRAINS"), "1#0#0#0#0#0#0#0");
}

TEST_F(PreferenceFault, AFullDiskAtStartKeepsThePreviousBackup) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  const fs::path backup = engine::prefs_backup::backupPathOf(file);
  // A set after the last backup, so that the next open has one to write.
  progressClosedAndReopened(file)->setInt("bestDistance", 7);
  const std::string before = prefs_test::readFile(backup);

  vfs.arm(1, FaultVfs::Fault::DiskFull, true);
  std::string notice;
  auto store = PreferenceStore::open(file, &notice);
  EXPECT_GT(vfs.injected(), 0);
  EXPECT_NE(notice.find("could not write its backup"), std::string::npos) << notice;
  EXPECT_NE(notice.find("the previous backup, if any, is kept"), std::string::npos) << notice;
  EXPECT_EQ(store->getInt("totalCoins"), 100);  // the store itself opened
  EXPECT_TRUE(prefs_test::readFile(backup) == before);
  EXPECT_FALSE(fs::exists(backup.string() + ".tmp"));
  store.reset();
  vfs.disarm();

  std::string reason;
  EXPECT_TRUE(engine::prefs_backup::check(backup, &reason)) << reason;
  EXPECT_EQ(openQuiet(file)->getInt("totalCoins"), 100);
}

}  // namespace
