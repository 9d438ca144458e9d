// The preference store's values: round trip, types, bounds, keys, failed writes, transactions.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "engine/prefs/preference_store_testing.h"
#include "prefs_test_support.h"

namespace {

using engine::PreferenceStore;
using prefs_test::RawDb;
using prefs_test::TempDir;

// Opens a file that is expected to be in order. The "unset" start makes the check fail if open()
// leaves the notice untouched, and the second check rules out a silent fall back to memory.
std::unique_ptr<PreferenceStore> openQuiet(const std::filesystem::path& file) {
  std::string notice = "unset";
  auto store = PreferenceStore::open(file, &notice);
  EXPECT_EQ(notice, "") << "opening " << file;
  EXPECT_TRUE(store->fileBacked());
  return store;
}

// Records what the store reports, in the order it reports it. Both listeners capture this object's
// address, so it has to stay where it is for as long as the store may call them.
struct Heard {
  std::vector<PreferenceStore::Write> writes;
  std::vector<std::string> errors;
  void attach(PreferenceStore& store) {
    store.setWriteListener([this](const PreferenceStore::Write& w) { writes.push_back(w); });
    store.setErrorListener([this](const std::string& e) { errors.push_back(e); });
  }
};

TEST(PreferenceStore, RoundTripAcrossCloseAndReopen) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  {
    // The block closes this store, so the values checked after it come from the file.
    auto store = openQuiet(file);
    EXPECT_EQ(store->path(), file);
    store->setInt("totalCoins", 100);
    store->setInt("PlayerPref", -1);
    store->setString("TRAINS", "1#0#0#0#0#0#0#0");
    store->setString("empty", "");
    store->setString("unicode", "渔船 ✓");
    store->setInt("totalCoins", 250);  // overwrite
    EXPECT_FALSE(store->lastWriteFailed());
  }
  auto store = openQuiet(file);
  EXPECT_EQ(store->getInt("totalCoins"), 250);
  EXPECT_EQ(store->getInt("PlayerPref"), -1);
  EXPECT_EQ(store->getString("TRAINS"), "1#0#0#0#0#0#0#0");
  // An empty string is a stored value and not an absent one: the key exists, and the fallback
  // passed on the next line must not be returned.
  EXPECT_TRUE(store->hasKey("empty"));
  EXPECT_EQ(store->getString("empty", "fallback"), "");
  EXPECT_EQ(store->getString("unicode"), "渔船 ✓");
}

TEST(PreferenceStore, AbsentKeysReadAsZeroAndFallback) {
  auto store = PreferenceStore::inMemory();
  EXPECT_FALSE(store->hasKey("UnloackedLevelsCount"));
  EXPECT_EQ(store->getInt("UnloackedLevelsCount"), 0);
  EXPECT_EQ(store->getString("beforeTime", "0"), "0");
  // Without a fallback argument an absent string reads as empty, just as an absent int reads as 0.
  EXPECT_EQ(store->getString("beforeTime"), "");
  EXPECT_FALSE(store->hasKey("beforeTime"));  // reads create nothing
  EXPECT_TRUE(store->path().empty());
  EXPECT_FALSE(store->fileBacked());
}

TEST(PreferenceStore, AKeyKeepsTheTypeOfItsLastSet) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  {
    auto store = openQuiet(file);
    store->setInt("coins", 7);
    store->setString("word", "7");
    // Asking with the other type gives the fallback or 0 and converts nothing, even where "7"
    // would parse as a number.
    EXPECT_EQ(store->getString("coins", "fb"), "fb");
    EXPECT_EQ(store->getInt("word"), 0);
    store->setString("flip", "text");
    // The later set changes the stored type along with the value, so a reader must not find 3
    // still marked as a string.
    store->setInt("flip", 3);
  }
  RawDb raw(file);
  const auto rows = raw.rows();
  // Checks the type column and SQLite's own storage class together; the text "7" is the same for
  // both rows, so the value alone could not tell coins from word.
  EXPECT_EQ(rows.at("coins"), (RawDb::Row{"int", SQLITE_INTEGER, "7"}));
  EXPECT_EQ(rows.at("word"), (RawDb::Row{"string", SQLITE_TEXT, "7"}));
  EXPECT_EQ(rows.at("flip"), (RawDb::Row{"int", SQLITE_INTEGER, "3"}));
  // The same mismatches are asked again after a reopen, because the types now come from the file
  // instead of the earlier sets.
  auto store = openQuiet(file);
  EXPECT_EQ(store->getString("coins", "fb"), "fb");
  EXPECT_EQ(store->getInt("word"), 0);
  EXPECT_EQ(store->getInt("flip"), 3);
  EXPECT_EQ(store->getString("flip", "fb"), "fb");
}

TEST(PreferenceStore, ThirtyTwoBitBoundsRoundTrip) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  {
    auto store = openQuiet(file);
    store->setInt("min", INT32_MIN);
    store->setInt("max", INT32_MAX);
    store->setInt("minus", -1);
    store->setInt("zero", 0);
  }
  auto store = openQuiet(file);
  EXPECT_EQ(store->getInt("min"), INT32_MIN);
  EXPECT_EQ(store->getInt("max"), INT32_MAX);
  EXPECT_EQ(store->getInt("minus"), -1);
  // A stored 0 reads the same as an absent key, so hasKey is what proves that the row was kept.
  EXPECT_TRUE(store->hasKey("zero"));
  EXPECT_EQ(store->getInt("zero"), 0);
}

TEST(PreferenceStore, ForeignValuesReadSafely) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  // The raw inserts below need the prefs table, and opening a store is what creates it.
  openQuiet(file).reset();  // creates the table
  {
    RawDb raw(file);
    // Each row breaks a promise the store's own sets keep. 2147483648 and -2147483649 lie one step
    // outside the 32-bit range, and 'real' and 'text' claim to be int while holding something
    // else. 'number' is an integer marked as a string, and 'odd' has a type the store does not
    // write in these tests.
    raw.exec(
        "INSERT INTO prefs VALUES ('above', 'int', 2147483648), ('below', 'int', -2147483649),"
        " ('huge', 'int', 9223372036854775807), ('real', 'int', 1.5), ('text', 'int', '12'),"
        " ('blob', 'string', x'41420043'), ('number', 'string', 5), ('odd', 'float', 2.5)");
  }
  auto store = openQuiet(file);
  // These keys exist but read as 0. Plain narrowing to 32 bits would instead turn 'above' into
  // -2147483648 and 'huge' into -1, values that look real. The string read gives the fallback
  // because the type column says int.
  for (const char* key : {"above", "below", "huge", "real", "text"}) {
    EXPECT_TRUE(store->hasKey(key)) << key;
    EXPECT_EQ(store->getInt(key), 0) << key;
    EXPECT_EQ(store->getString(key, "fb"), "fb") << key;
  }
  // The blob is the four bytes A, B, NUL, C. The explicit length is needed, since building the
  // string from the literal alone would stop at the NUL.
  EXPECT_EQ(store->getString("blob"), std::string("AB\0C", 4));
  // A number under the string type is readable as its text; under getInt it stays 0, since the
  // type column decides and not the storage.
  EXPECT_EQ(store->getString("number"), "5");
  EXPECT_EQ(store->getInt("number"), 0);
  EXPECT_TRUE(store->hasKey("odd"));
  EXPECT_EQ(store->getInt("odd"), 0);
  EXPECT_EQ(store->getString("odd", "fb"), "fb");
  store->setInt("odd", 4);  // a set gives the key a proper type again
  EXPECT_EQ(store->getInt("odd"), 4);
}

TEST(PreferenceStore, KeysAndValuesWithSqlMetaCharactersAreStoredAsGiven) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  // Quotes and statement ends would break SQL put together from text, and "?1", ":name" and "@at
  // $dollar" look like SQLite parameters. The empty key, the line break and the 300-character key
  // are ordinary keys too.
  const std::vector<std::string> keys = {"it's",
                                         "\"quoted\"",
                                         "'; DROP TABLE prefs; --",
                                         "Robert'); DELETE FROM prefs;--",
                                         "a%b_c",
                                         "?1",
                                         ":name",
                                         "@at $dollar",
                                         "back\\slash",
                                         "",
                                         "new\nline",
                                         "tab\there",
                                         "渔船",
                                         std::string(300, 'k')};
  {
    auto store = openQuiet(file);
    // The suffix puts both kinds of quote into each value, so values are tested along with keys.
    for (std::size_t i = 0; i < keys.size(); ++i) store->setString(keys[i], keys[i] + "'\"");
    store->setInt("?2", 42);
    EXPECT_FALSE(store->lastWriteFailed());
  }
  RawDb raw(file);
  const auto rows = raw.rows();
  // One row more than the list, for "?2". A smaller count would mean that keys were merged or rows
  // deleted.
  EXPECT_EQ(rows.size(), keys.size() + 1);
  for (const std::string& key : keys) {
    // ASSERT stops the test here when a key is missing; rows.at() on the next line would throw.
    ASSERT_TRUE(rows.count(key)) << key;
    EXPECT_EQ(rows.at(key), (RawDb::Row{"string", SQLITE_TEXT, key + "'\""})) << key;
  }
  auto store = openQuiet(file);
  for (const std::string& key : keys) EXPECT_EQ(store->getString(key), key + "'\"") << key;
  EXPECT_EQ(store->getInt("?2"), 42);
  // The trailing space makes it another key: names are compared exactly, without trimming.
  EXPECT_FALSE(store->hasKey("?1 "));
}

TEST(PreferenceStore, WriteListenerHearsEverySetAndWhetherItIsDurable) {
  TempDir dir;
  auto store = openQuiet(dir / "prefs.sqlite3");
  Heard heard;
  heard.attach(*store);
  store->setInt("totalCoins", 100);
  store->setString("TRAINS", "1#0");
  ASSERT_EQ(heard.writes.size(), 2u);
  EXPECT_EQ(heard.writes[0].key, "totalCoins");
  EXPECT_TRUE(heard.writes[0].isInt);
  EXPECT_EQ(heard.writes[0].intValue, 100);
  EXPECT_TRUE(heard.writes[0].durable);
  EXPECT_EQ(heard.writes[1].key, "TRAINS");
  EXPECT_FALSE(heard.writes[1].isInt);
  EXPECT_EQ(heard.writes[1].stringValue, "1#0");
  // Durable describes this one write reaching the file, so it is reported with each set and not
  // once per store.
  EXPECT_TRUE(heard.writes[1].durable);
  EXPECT_TRUE(heard.errors.empty());

  auto memory = PreferenceStore::inMemory();
  Heard inMemory;
  inMemory.attach(*memory);
  memory->setInt("a", 1);
  ASSERT_EQ(inMemory.writes.size(), 1u);
  EXPECT_FALSE(inMemory.writes[0].durable);  // no file behind it
  // Having no file is not a failure: the write counts as not durable, yet neither the flag nor the
  // error listener is triggered.
  EXPECT_FALSE(memory->lastWriteFailed());
  EXPECT_TRUE(inMemory.errors.empty());
}

TEST(PreferenceStore, FailedWriteIsReportedAndKeepsTheMemoryValue) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  auto store = openQuiet(file);
  Heard heard;
  heard.attach(*store);
  store->setInt("totalCoins", 100);

  // From here the sets fail to reach the file while its contents stay readable, which imitates a
  // failing write without damaging anything.
  engine::setPreferenceStoreQueryOnly(*store, true);
  store->setInt("totalCoins", 500);
  store->setString("TRAINS", "1#1");
  EXPECT_TRUE(store->lastWriteFailed());
  // Memory keeps the new value after a failed set, so the running program sees 500 while the file
  // still says 100.
  EXPECT_EQ(store->getInt("totalCoins"), 500);
  EXPECT_EQ(store->getString("TRAINS"), "1#1");
  ASSERT_EQ(heard.errors.size(), 2u);
  EXPECT_NE(heard.errors[0].find("\"totalCoins\""), std::string::npos) << heard.errors[0];
  EXPECT_NE(heard.errors[0].find(file.string()), std::string::npos) << heard.errors[0];
  // Failed sets are heard too: one durable write before the switch and two that are not, which
  // makes 3.
  ASSERT_EQ(heard.writes.size(), 3u);
  EXPECT_TRUE(heard.writes[0].durable);
  EXPECT_FALSE(heard.writes[1].durable);
  EXPECT_FALSE(heard.writes[2].durable);
  {
    // A second store has only the file to go by, so it shows the last value that landed and no
    // TRAINS key.
    auto other = openQuiet(file);
    EXPECT_EQ(other->getInt("totalCoins"), 100);
    EXPECT_FALSE(other->hasKey("TRAINS"));
  }

  engine::setPreferenceStoreQueryOnly(*store, false);
  store->setInt("totalCoins", 600);
  // The flag describes the latest write: one success clears it after two failures.
  EXPECT_FALSE(store->lastWriteFailed());
  EXPECT_TRUE(heard.writes.back().durable);
  EXPECT_EQ(openQuiet(file)->getInt("totalCoins"), 600);
}

TEST(PreferenceStore, WriteWhileAnotherProcessHoldsTheFileIsReported) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  auto store = openQuiet(file);
  Heard heard;
  heard.attach(*store);
  {
    RawDb other(file);
    other.exec("BEGIN IMMEDIATE");  // holds the write lock past the store's busy timeout
    // The set runs on the same thread that holds the lock, so nobody can release it meanwhile. The
    // call waits out the busy timeout and then has to give up, which makes this test slower than
    // its neighbours.
    store->setInt("totalCoins", 9);
    other.exec("ROLLBACK");
  }
  EXPECT_TRUE(store->lastWriteFailed());
  ASSERT_EQ(heard.errors.size(), 1u);
  EXPECT_NE(heard.errors[0].find("locked"), std::string::npos) << heard.errors[0];
  // The same rule as for other failed sets: the value stays in memory and the listener hears it as
  // not durable.
  EXPECT_EQ(store->getInt("totalCoins"), 9);
  ASSERT_EQ(heard.writes.size(), 1u);
  EXPECT_FALSE(heard.writes[0].durable);
}

// ---- transactions ----

class PreferenceTransaction : public ::testing::Test {
 protected:
  void SetUp() override {
    store = openQuiet(file);
    store->setInt("totalCoins", 1000);
    store->setString("TRAINS", "1#0#0");
    // Attached after the two starting values are stored, so the tests count only their own writes.
    heard.attach(*store);
  }
  // Opens a new connection for each call, so it sees what has been committed to the file and
  // nothing of a transaction still open in the store.
  std::map<std::string, RawDb::Row> fileRows() { return RawDb(file).rows(); }
  // Checks memory and file alike, because a rollback that restored only one of them would leave
  // the two disagreeing.
  void expectUntouched() {
    EXPECT_EQ(store->getInt("totalCoins"), 1000);
    EXPECT_EQ(store->getString("TRAINS"), "1#0#0");
    EXPECT_FALSE(store->hasKey("boughtAt"));
    const auto rows = fileRows();
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at("totalCoins").value, "1000");
    EXPECT_EQ(rows.at("TRAINS").value, "1#0#0");
  }
  // Two overwrites and one new key: undoing it has to bring back old values of both types and also
  // remove boughtAt entirely.
  void purchase() {
    store->setInt("totalCoins", 400);
    store->setString("TRAINS", "1#1#0");
    store->setInt("boughtAt", 1);  // absent before
  }

  // The order of these members matters. file is built from dir, and destruction runs in reverse,
  // so the store closes before its directory is deleted.
  TempDir dir;
  std::filesystem::path file = dir / "prefs.sqlite3";
  std::unique_ptr<PreferenceStore> store;
  Heard heard;
};

TEST_F(PreferenceTransaction, CommittedLandsWhole) {
  {
    auto tx = store->transaction();
    purchase();
    EXPECT_EQ(store->getInt("totalCoins"), 400);  // reads see it at once
    EXPECT_TRUE(heard.writes.empty());            // heard only once it lands
    EXPECT_TRUE(tx.commit());
    // A repeated commit must not write or report again; the count of three writes below would
    // catch it.
    EXPECT_TRUE(tx.commit());  // the first answer again
  }
  EXPECT_FALSE(store->lastWriteFailed());
  EXPECT_EQ(store->getInt("totalCoins"), 400);
  EXPECT_EQ(store->getString("TRAINS"), "1#1#0");
  const auto rows = fileRows();
  EXPECT_EQ(rows.at("totalCoins").value, "400");
  EXPECT_EQ(rows.at("TRAINS").value, "1#1#0");
  EXPECT_EQ(rows.at("boughtAt").value, "1");
  // One report for each set, held back until the commit and then given in the order of the sets.
  ASSERT_EQ(heard.writes.size(), 3u);
  EXPECT_EQ(heard.writes[0].key, "totalCoins");
  EXPECT_EQ(heard.writes[2].key, "boughtAt");
  for (const auto& w : heard.writes) EXPECT_TRUE(w.durable);
  EXPECT_EQ(openQuiet(file)->getString("TRAINS"), "1#1#0");
}

TEST_F(PreferenceTransaction, NotCommittedLeavesNeitherFileNorMemory) {
  {
    auto tx = store->transaction();
    purchase();
    // Both objects end with this block, moved first. Its destruction undoes the purchase, and the
    // emptied tx must then do nothing. The set after the move still belongs to the transaction, so
    // 300 has to vanish as well.
    auto moved = std::move(tx);  // a moved transaction is still the one
    store->setInt("totalCoins", 300);
  }
  expectUntouched();
  // Dropping a transaction is a choice and not a failure: no write is heard, no error is reported
  // and the failure flag stays clear.
  EXPECT_TRUE(heard.writes.empty());
  EXPECT_TRUE(heard.errors.empty());
  EXPECT_FALSE(store->lastWriteFailed());
  // The store goes on as before.
  store->setInt("totalCoins", 900);
  EXPECT_EQ(fileRows().at("totalCoins").value, "900");
}

TEST_F(PreferenceTransaction, FailedCommitRestoresMemoryAndIsReported) {
  // Switched before the transaction starts and back after it ends, so the whole attempt meets a
  // file that refuses writes.
  engine::setPreferenceStoreQueryOnly(*store, true);
  {
    auto tx = store->transaction();
    purchase();
    EXPECT_FALSE(tx.commit());
  }
  engine::setPreferenceStoreQueryOnly(*store, false);
  // Unlike a single failed set, which keeps its value in memory, a failed commit takes all three
  // changes back: totalCoins is 1000 again, not 400.
  expectUntouched();
  EXPECT_TRUE(store->lastWriteFailed());
  // One error for the whole transaction, naming its keys in the order they were set, rather than
  // one for each key.
  ASSERT_EQ(heard.errors.size(), 1u);
  EXPECT_NE(heard.errors[0].find("\"totalCoins\", \"TRAINS\", \"boughtAt\""), std::string::npos)
      << heard.errors[0];
  EXPECT_TRUE(heard.writes.empty());
}

TEST_F(PreferenceTransaction, InnerTransactionJoinsTheOuter) {
  {
    auto outer = store->transaction();
    store->setInt("totalCoins", 400);
    {
      auto inner = store->transaction();
      store->setString("TRAINS", "1#1#0");
      // The inner commit only gives its consent; it answers true although nothing is in the file
      // yet.
      EXPECT_TRUE(inner.commit());
    }
    EXPECT_EQ(fileRows().at("TRAINS").value, "1#0#0");  // nothing lands before the outer commits
    EXPECT_TRUE(outer.commit());
  }
  EXPECT_EQ(fileRows().at("TRAINS").value, "1#1#0");
  EXPECT_EQ(fileRows().at("totalCoins").value, "400");

  {
    auto outer = store->transaction();
    store->setInt("totalCoins", 5);
    { auto inner = store->transaction(); }  // dropped: the whole may not land
    // The dropped inner transaction spoils the outer one even though it set nothing itself, so the
    // commit is refused.
    EXPECT_FALSE(outer.commit());
  }
  // Back to the 400 landed by the first half of the test, not to the starting 1000.
  EXPECT_EQ(store->getInt("totalCoins"), 400);
  EXPECT_EQ(fileRows().at("totalCoins").value, "400");
}

TEST_F(PreferenceTransaction, StoreGoneFirstRollsBack) {
  auto tx = store->transaction();
  purchase();
  // Destroys the store while its transaction is open. tx outlives it here, so commit() has to
  // notice that the store is gone and answer false instead of reaching into it.
  store.reset();
  EXPECT_FALSE(tx.commit());
  // The file holds the starting value and no boughtAt: closing the store discards the open changes
  // and does not save them.
  EXPECT_EQ(fileRows().at("totalCoins").value, "1000");
  EXPECT_FALSE(fileRows().count("boughtAt"));
}

}  // namespace
