#pragma once
// The real program run headless on a script, read back from its trace and its SQLite store: what the level
// tests share.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kFps = 60;            // the program's headless default
constexpr int kFreshBalance = 100;  // what the game manager seeds a fresh store with

// What one run of the program left: its exit code, its trace and the balance in its store.
struct Outcome {
  int code = -1;
  std::vector<json> events;
  std::optional<long> storedCoins;

  std::vector<json> all(const std::string& event) const {
    std::vector<json> out;
    for (const json& e : events)
      if (e["event"] == event) out.push_back(e);
    return out;
  }
  // The level's ends with that outcome ("won", "time-out", "crash"; docs/scripting.md).
  std::vector<json> ends(const std::string& outcome) const {
    std::vector<json> out;
    for (const json& e : all("level"))
      if (e["outcome"] == outcome) out.push_back(e);
    return out;
  }
  int endCount(const std::string& outcome) const { return static_cast<int>(ends(outcome).size()); }
  std::optional<long> endFrame(const std::string& outcome) const {
    const std::vector<json> e = ends(outcome);
    if (e.empty()) return std::nullopt;
    return e.front()["frame"].get<long>();
  }
  int count(const std::string& line) const {
    int n = 0;
    for (const json& e : all("log")) n += e["text"] == line;
    return n;
  }
  std::optional<long> frameOf(const std::string& line) const {
    for (const json& e : all("log"))
      if (e["text"] == line) return e["frame"].get<long>();
    return std::nullopt;
  }
  // The last answer to `text NAME` / `active NAME`.
  std::optional<std::string> text(const std::string& name) const {
    std::optional<std::string> v;
    for (const json& e : all("text"))
      if (e["name"] == name)
        v = e["value"].is_null() ? std::nullopt : std::optional(e["value"].get<std::string>());
    return v;
  }
  std::optional<bool> active(const std::string& name) const {
    std::optional<bool> v;
    for (const json& e : all("active"))
      if (e["name"] == name && !e["value"].is_null()) v = e["value"].get<bool>();
    return v;
  }
  std::vector<json> poses(const std::string& name) const {
    std::vector<json> out;
    for (const json& e : all("pose"))
      if (e["name"] == name) out.push_back(e);
    return out;
  }
  // The balance as the store was written, first and last.
  std::vector<long> coinWrites() const {
    std::vector<long> out;
    for (const json& e : all("pref"))
      if (e["key"] == "totalCoins") out.push_back(e["value"].get<long>());
    return out;
  }
  std::string lastLines(std::size_t n = 12) const {
    std::ostringstream s;
    const std::vector<json> logs = all("log");
    for (std::size_t i = logs.size() > n ? logs.size() - n : 0; i < logs.size(); ++i)
      s << "  [" << logs[i]["frame"] << "] " << logs[i]["text"].get<std::string>() << "\n";
    return s.str();
  }
};

[[maybe_unused]] std::optional<long> storedCoins(const fs::path& file) {
  sqlite3* db = nullptr;
  std::optional<long> coins;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'totalCoins'", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      coins = std::stol(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return coins;
}

[[maybe_unused]] int number(const std::optional<std::string>& text) {
  EXPECT_TRUE(text.has_value());
  return text ? std::stoi(*text) : -1;
}

[[maybe_unused]] std::string clockText(int seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
  return std::string("时间 ") + buf;
}

class LevelRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    dir = fs::temp_directory_path() / ("trawler-levels-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A level file of the test's own, played as "Level1" (the program reads it through TRAWLER_DATA_DIR).
  void useLevel(const json& level) {
    fs::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "level1.json") << level.dump(1);
    ownLevel = true;
  }

  // Runs the script on a fresh store.
  Outcome run(const std::string& scene, const std::vector<std::string>& script, int seed = 1) {
    std::ofstream s(dir / "run.script");
    for (const std::string& line : script) s << line << "\n";
    s.close();
    const fs::path prefs = dir / "prefs.sqlite3";
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(prefs.string() + suffix);
    const fs::path trace = dir / "trace.jsonl";
    std::string cmd = ownLevel ? "TRAWLER_DATA_DIR='" + dir.string() + "' " : "";
    cmd += std::string(TRAWLER_BINARY) + " --headless --scene " + scene + " --seed " + std::to_string(seed) +
           " --prefs '" + prefs.string() + "' --settings '" + (dir / "none.json").string() + "' --script '" +
           (dir / "run.script").string() + "' --trace '" + trace.string() + "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) r.events.push_back(json::parse(line));
    r.storedCoins = storedCoins(prefs);
    return r;
  }

  fs::path dir;
  bool ownLevel = false;
};

// Open water around the test's own level, and a finish far ahead unless the level has its own.
[[maybe_unused]] json openWater(json level) {
  level["water"] = json::array({{{"center", {0, -5, 0}}, {"size", {300, 10, 300}}}});
  if (!level.contains("finish")) level["finish"] = {{"position", {0, 100}}};
  return level;
}

}  // namespace
