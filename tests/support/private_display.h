#pragma once
// A private X server for a test: Xvfb picks a free display number itself and tells it through a pipe
// (-displayfd), so tests running in parallel never race for one. Stopped when this goes.
#include <sys/types.h>

#include <string>

namespace testing_support {

class PrivateDisplay {
 public:
  PrivateDisplay(int width, int height);
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  bool started() const { return !name_.empty(); }
  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }
  // Why it did not start.
  const std::string& problem() const { return problem_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string problem_;
};

}  // namespace testing_support
