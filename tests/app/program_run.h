#pragma once
// The trawler program run headless on a script, in a directory of the test's own (its store, its settings,
// its trace), and what its trace says. TRAWLER_BINARY names the program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace trawler::test {

struct ProgramRun {
  int code = -1;
  std::vector<nlohmann::json> events;

  std::vector<nlohmann::json> all(const std::string& event) const {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : events)
      if (e["event"] == event) out.push_back(e);
    return out;
  }
  // Events of that kind whose `field` reads `value`.
  int count(const std::string& event, const std::string& field, const std::string& value) const {
    int n = 0;
    for (const nlohmann::json& e : all(event)) n += e.contains(field) && e[field] == value;
    return n;
  }
  std::vector<std::string> scenes() const {
    std::vector<std::string> out;
    for (const nlohmann::json& e : all("scene")) out.push_back(e["name"]);
    return out;
  }
  // The last answer to `active NAME`; false when there was none or it named nothing.
  bool active(const std::string& name) const {
    bool v = false;
    for (const nlohmann::json& e : all("active"))
      if (e["name"] == name) v = e["value"].is_boolean() && e["value"].get<bool>();
    return v;
  }
  // Exit code 0, and every tap landed where it was aimed.
  bool clean() const { return code == 0 && all("missed").empty() && all("error").empty(); }
  // The exit code and every `missed` and `error` event, one a line, for a failure message.
  std::string faults() const {
    std::string out = "exit code " + std::to_string(code) + "\n";
    for (const nlohmann::json& e : events)
      if (e["event"] == "missed" || e["event"] == "error") out += e.dump() + "\n";
    return out;
  }
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    dir = std::filesystem::temp_directory_path() /
          ("trawler-program-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // One run on the test's store (kept between runs of a test), with the script host.
  ProgramRun run(const std::string& script, const std::string& args = "") {
    const std::filesystem::path s = dir / "run.script", trace = dir / "trace.jsonl";
    std::ofstream(s) << script;
    const std::string cmd = std::string(TRAWLER_BINARY) + " --headless --seed 1 --prefs " +
                            (dir / "prefs.sqlite3").string() + " --settings " + (dir / "none.json").string() +
                            " --script " + s.string() + " --trace " + trace.string() + " " + args +
                            " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    ProgramRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) r.events.push_back(nlohmann::json::parse(line));
    return r;
  }

  std::filesystem::path dir;
};

}  // namespace trawler::test
