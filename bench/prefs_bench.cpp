// The preference store: a read from the in-memory copy, and a durable write-through to a real file
// (WAL, synchronous FULL: one fsync per set), and a purchase's two sets committed together.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/preference_store.h"

namespace {

namespace fs = std::filesystem;

// A real file in a fresh temporary directory, removed at the end.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "trawler-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path file() const { return path_ / "prefs.sqlite3"; }
  bool ok() const { return !path_.empty(); }

 private:
  fs::path path_;
};

// The game's own keys, so the lookup runs over a map of the real size.
void seed(engine::PreferenceStore& store) {
  for (const char* key :
       {"PlayerPref", "TutorialComplete", "bestDistance", "UnloackedLevelsCount", "RateDone", "ShareDone",
        "PageCount", "isSubscribed", "videoCount", "Total_Cash", "Coin", "DAY", "WEEK", "TiLi", "TiLiFirst"})
    store.setInt(key, 1);
  store.setInt("totalCoins", 100);
  store.setString("TRAINS", "1#0#0#0#0#0#0#0");
  store.setString("beforeTime", "1700000000000");
}

void BM_GetInt(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("no temporary directory");
  auto store = engine::PreferenceStore::open(dir.file());
  seed(*store);
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("totalCoins"));
}
BENCHMARK(BM_GetInt);

void BM_SetIntDurable(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("no temporary directory");
  auto store = engine::PreferenceStore::open(dir.file());
  seed(*store);
  std::int32_t coins = 0;
  for (auto _ : state) store->setInt("totalCoins", ++coins);
  if (store->lastWriteFailed()) state.SkipWithError("a write failed");
}
BENCHMARK(BM_SetIntDurable)->UseRealTime();

void BM_PurchaseTransaction(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("no temporary directory");
  auto store = engine::PreferenceStore::open(dir.file());
  seed(*store);
  std::int32_t coins = 1 << 30;
  for (auto _ : state) {
    auto tx = store->transaction();
    store->setInt("totalCoins", --coins);
    store->setString("TRAINS", "1#1#0#0#0#0#0#0");
    if (!tx.commit()) state.SkipWithError("a commit failed");
  }
}
BENCHMARK(BM_PurchaseTransaction)->UseRealTime();

}  // namespace
