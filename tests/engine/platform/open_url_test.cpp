// Links that must never reach a browser, and a launcher that cannot be started: none of these starts
// anything.
#include "engine/platform/open_url.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/log_capture.h"

namespace {

// Captures the log for each test, since the reason for a refusal is visible only there. The
// reference must stay declared after captured.
class OpenUrl : public ::testing::Test {
 protected:
  testing_support::LogCapture captured;
  std::vector<std::string>& lines = captured.lines;
};

TEST_F(OpenUrl, RefusesWhatIsNoWebLinkWithAHost) {
  struct Case {
    std::string url;
    std::string why;
  };
  // The reasons show the order of the checks: a leading space is reported as a wrong scheme, not
  // as a space. The last row gives its length of 22, which is 20 characters, the zero byte and the
  // x, because a plain literal would end at the zero.
  const std::vector<Case> cases = {
      {"", "the link is empty"},
      {"file:///etc/passwd", "only http and https links are opened"},
      {"ftp://example.com/game", "only http and https links are opened"},
      {"javascript:alert(1)", "only http and https links are opened"},
      {"--help", "only http and https links are opened"},
      {"example.com", "only http and https links are opened"},
      {" https://example.com", "only http and https links are opened"},
      {"https://", "the link names no host"},
      {"http:///etc/passwd", "the link names no host"},
      {"https://?q=1", "the link names no host"},
      {"https://example.com/a b", "the link holds a space or a control character"},
      {"https://example.com/\n--new-window", "the link holds a space or a control character"},
      {std::string("https://example.com/\0x", 22), "the link holds a space or a control character"},
  };
  for (const Case& c : cases) {
    // Each link must log exactly one line, so the lines of the previous row are removed first.
    lines.clear();
    EXPECT_FALSE(engine::openUrl(c.url)) << c.url;
    ASSERT_EQ(lines.size(), 1u) << c.url;
    EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find('\n'), std::string::npos) << "the log line must stay one line";
  }
}

TEST_F(OpenUrl, SaysSoWhenTheLauncherCannotBeFound) {
  // An empty search path: the launcher is not found, so nothing is started.
  const char* old = std::getenv("PATH");
  // Copied before setenv, which may make the pointer from getenv invalid.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  // The process id keeps test runs that share the temporary directory apart.
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("trawler-open-url-empty-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  setenv("PATH", empty.c_str(), 1);
  // The result is kept and checked only after PATH is back, because a failing ASSERT leaves the
  // test at once and would skip the cleanup.
  const bool opened = engine::openUrl("https://example.com/download");
  if (saved)
    setenv("PATH", saved->c_str(), 1);
  else
    unsetenv("PATH");
  std::filesystem::remove(empty);
  EXPECT_FALSE(opened);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Cannot open the link: xdg-open: No such file or directory");
}

}  // namespace
