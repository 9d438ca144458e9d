#pragma once
// The preference store: integers and strings by key, the game's whole saved progress.
//
// Reads come from an in-memory copy loaded at open; every set writes through to an SQLite file at
// once (WAL journal, synchronous FULL), so a set is on disk when it returns. A write that fails is
// reported through the error listener and lastWriteFailed(); the memory value stays, so the game
// goes on, and the write is never reported as durable. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
 public:
  // One set, as the write listener sees it (the headless trace's `pref` events).
  // durable: the value is committed to the store's file. Never true for a failed write, and never
  // for an in-memory store, which has no file.
  struct Write {
    std::string key;
    bool isInt = false;
    std::int32_t intValue = 0;
    std::string stringValue;
    bool durable = false;
  };

  // Opens or creates the SQLite file, creating its parent directories. Never returns null.
  // After each clean open a copy of the store is written beside it ("<file>.backup").
  // A file that is not a database, fails PRAGMA quick_check or has a table of another shape is
  // damaged; so is a store that was lost: an empty or missing file beside its -wal or a backup.
  // Such a file is renamed aside (never deleted; its -wal, -shm and -journal go with it) and the
  // progress comes back from the backup when the backup passes the same checks, otherwise a
  // fresh store is started (a failing backup goes aside too).
  // A file that cannot be used for another reason (locked by another process, unreadable, a
  // directory, ...) is left alone and the store runs in memory only.
  // In each case `notice` receives one line saying what happened; it is cleared otherwise.
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file,
                                               std::string* notice = nullptr);
  // An in-memory store for tests and runs that must not touch disk (same code paths, no file).
  static std::unique_ptr<PreferenceStore> inMemory();
  // $XDG_DATA_HOME/trawler/prefs.sqlite3; ~/.local/share/trawler/prefs.sqlite3 when that is unset,
  // empty or relative (the XDG rule).
  static std::filesystem::path defaultPath();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool hasKey(std::string_view key) const;
  // 0 when absent or not an integer.
  std::int32_t getInt(std::string_view key) const;
  // The fallback when absent or not a string.
  std::string getString(std::string_view key, std::string_view fallback = "") const;
  // A set gives the key its type: the last set of a key decides whether it is an int or a string.
  void setInt(std::string_view key, std::int32_t value);
  void setString(std::string_view key, std::string_view value);

  void setWriteListener(std::function<void(const Write&)> listener);
  void setErrorListener(std::function<void(const std::string&)> listener);
  // Whether the last set (or the last commit) failed to reach the file.
  bool lastWriteFailed() const { return lastWriteFailed_; }

  // Sets that must land together or not at all. While a Transaction is alive every set goes to
  // memory and into one SQLite transaction; commit() makes them durable together and returns true.
  // If commit() fails, or the Transaction ends without commit(), the file keeps none of them and
  // the memory values are restored. The write listener hears a transaction's sets only once they
  // are committed. A transaction opened while another is alive joins it: the outermost one
  // commits, and an inner one dropped uncommitted makes the whole roll back.
  // A Transaction must not outlive its store (if it does, the store rolls it back at destruction).
  class Transaction {
   public:
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    // True when every set of the transaction is durable (for a joined inner one: not yet
    // refused). Calling it twice returns the first answer.
    [[nodiscard]] bool commit();

   private:
    friend class PreferenceStore;
    Transaction(PreferenceStore* store, bool outer);
    void leave();  // no longer among the store's live transactions
    PreferenceStore* store_;
    bool outer_;
    bool done_ = false;
    bool result_ = false;
  };
  [[nodiscard]] Transaction transaction();

  // The file asked for at open (also when it could not be used; see fileBacked()), or an empty
  // path for inMemory().
  const std::filesystem::path& path() const { return path_; }
  // Whether sets reach a file (false for inMemory() and for a file that could not be opened).
  bool fileBacked() const { return fileBacked_; }

 private:
  enum class Kind : std::uint8_t { Int, String, Other };
  struct Entry {
    Kind kind = Kind::Other;
    std::int32_t intValue = 0;
    std::string stringValue;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
  struct Pending {         // one open SQLite transaction
    Pending() noexcept {}  // user-provided, so std::optional<Pending> is constructible inside this class
    std::vector<std::pair<std::string, std::optional<Entry>>> before;  // first value of each key touched
    std::vector<Write> writes;
    std::string firstError;
    bool failed = false;
    bool doomed = false;             // an inner transaction was dropped uncommitted
    std::vector<Transaction*> live;  // the outer one first; detached if the store goes first
  };

  PreferenceStore() = default;
  void set(std::string_view key, Entry entry);
  bool writeRow(std::string_view key, const Entry& entry, std::string* error);
  bool finishTransaction(bool commit);
  void reportError(const std::string& text);
  std::string describe(int rc) const;
  // Opens `file` (":memory:" for none), checks it and loads it; see the .cpp for the verdicts.
  enum class Verdict { Ok, Damaged, Unavailable };
  Verdict attach(const std::string& file, std::string* reason);
  // The steps of open() for a real file; each returns (the rest of) the notice line.
  std::string openFile(const std::filesystem::path& file, const std::string& where);
  std::string restoreOrStartFresh(const std::filesystem::path& file, const std::string& where);
  void backUp(const std::filesystem::path& file, const std::string& where, std::string* line);
  void detach();

  friend void setPreferenceStoreQueryOnly(PreferenceStore& store, bool on);

  std::filesystem::path path_;
  bool fileBacked_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  Map values_;
  std::optional<Pending> pending_;
  std::function<void(const Write&)> onWrite_;
  std::function<void(const std::string&)> onError_;
  bool lastWriteFailed_ = false;
};

}  // namespace engine
