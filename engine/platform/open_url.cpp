#include "engine/platform/open_url.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Why the link may not be opened, or empty when it may.
std::string refusal(std::string_view url) {
  if (url.empty()) return "the link is empty";
  std::size_t rest = 0;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return "only http and https links are opened";
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return "the link holds a space or a control character";
  }
  if (rest == url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#')
    return "the link names no host";
  return {};
}

// The link as it can be shown in a log line: control characters would break the line.
std::string printable(std::string_view url) {
  std::string out;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  return out;
}

}  // namespace

bool openUrl(const std::string& url) {
  if (std::string why = refusal(url); !why.empty()) {
    log("Not opening \"" + printable(url) + "\": " + why);
    return false;
  }

  // The exec failure of the grandchild comes back through this pipe; a successful exec closes it empty.
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    log(std::string("Cannot open the link: ") + std::strerror(errno));
    return false;
  }
  std::string program = "xdg-open";
  std::string argument = url;
  std::vector<char*> argv{program.data(), argument.data(), nullptr};

  // Twice forked, so the browser's launcher is nobody's child to reap and the game waits for nothing.
  const pid_t child = fork();
  if (child < 0) {
    const int err = errno;
    close(pipeFds[0]);
    close(pipeFds[1]);
    log(std::string("Cannot open the link: ") + std::strerror(err));
    return false;
  }
  if (child == 0) {
    close(pipeFds[0]);
    const pid_t launcher = fork();
    if (launcher == 0) {
      execvp(argv[0], argv.data());
      const int err = errno;
      [[maybe_unused]] ssize_t written = write(pipeFds[1], &err, sizeof err);
      _exit(127);
    }
    _exit(launcher < 0 ? 1 : 0);
  }

  close(pipeFds[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got;
  do {
    got = read(pipeFds[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  close(pipeFds[0]);

  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    log("Cannot open the link: the launcher process could not be started");
    return false;
  }
  if (got == static_cast<ssize_t>(sizeof execError)) {
    log(std::string("Cannot open the link: xdg-open: ") + std::strerror(execError));
    return false;
  }
  return true;
}

}  // namespace engine
