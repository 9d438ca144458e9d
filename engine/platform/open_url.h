#pragma once
// Opens a web link in the desktop's browser. The link is handed to xdg-open as one argument of its own,
// never through a shell, and only http and https links with a host are accepted: anything else is logged
// and refused, so a link from a setting cannot run a command or open a local file.
#include <string>

namespace engine {

// Starts xdg-open on the link and returns at once (the browser is not waited for). False, with a log line
// saying why, when the link is refused or xdg-open cannot be started.
bool openUrl(const std::string& url);

}  // namespace engine
