#pragma once
// Keeps the log's lines for the life of a test instead of printing them (or hands each to a journal of the
// test's own), and puts the log back as it was when it goes: on, printing to standard error, no sink.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace testing_support {

class LogCapture {
 public:
  LogCapture() : LogCapture([this](std::string_view line) { lines.emplace_back(line); }) {}
  // Every line goes to `forward` instead of `lines`.
  explicit LogCapture(std::function<void(std::string_view)> forward) {
    engine::Log::setEnabled(true);
    engine::Log::setStderr(false);
    engine::Log::setSink(std::move(forward));
  }
  ~LogCapture() {
    engine::Log::setSink(nullptr);
    engine::Log::setStderr(true);
    engine::Log::setEnabled(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int count(std::string_view line) const {
    int n = 0;
    for (const std::string& l : lines) n += l == line ? 1 : 0;
    return n;
  }
  bool has(std::string_view line) const { return count(line) > 0; }
  bool hasPart(std::string_view part) const {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  void clear() { lines.clear(); }

  std::vector<std::string> lines;
};

}  // namespace testing_support
