#pragma once
// Asynchronous HTTPS GET requests, driven from the main thread. poll() never waits on the network: the
// engine loop calls it once a frame and it runs the callbacks of the requests that have finished.
//
// Every request verifies the server's certificate and host name, speaks only HTTPS (redirects included,
// at most three), and is bounded by a connect time-out, a total time-out, a low-speed limit and a cap on
// the reply size. A WebClient is used from one thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct WebRequestOptions {
  // A value of 0 means no limit, as libcurl reads it; the defaults are what the game runs with.
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 10000;
  // The whole reply body; a larger one fails the request rather than being cut short.
  std::size_t maxBytes = 64 * 1024;
  // A transfer slower than this many bytes a second for this many seconds in a row is abandoned.
  long lowSpeedBytesPerSec = 64;
  long lowSpeedSeconds = 5;
  // A PEM file of extra certificate authorities, trusted in addition to the system's store. Empty: none.
  std::string caFile;
};

struct WebResponse {
  bool ok = false;
  // The HTTP status of the last reply, or 0 when none arrived.
  long status = 0;
  // The reply body; when !ok, whatever had arrived (possibly nothing).
  std::string body;
  // Why the request failed, for logs; empty when ok.
  std::string error;
};

using RequestId = std::uint64_t;

class WebClient {
 public:
  using Callback = std::function<void(const WebResponse&)>;

  explicit WebClient(WebRequestOptions defaults = {});
  // Drops every request still pending; their callbacks never run.
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Starts a GET with `options`, or the client's defaults when none are given. An empty or non-https
  // address, or a request that cannot be set up, fails at once: its callback runs on the next poll().
  RequestId get(std::string url, Callback done, std::optional<WebRequestOptions> options = {});
  // Moves the transfers on without blocking and runs the callbacks of the finished ones, in the order
  // they finished. Callbacks may start, cancel or cancel all requests; a request started from a callback
  // is first reported on a later poll().
  void poll();
  // Drops one pending request; its callback never runs. False when it is not pending.
  bool cancel(RequestId id);
  // Drops every pending request; their callbacks never run, including those due in the current poll().
  void cancelAll();
  // Requests whose callback has not run yet.
  std::size_t pending() const;

  const WebRequestOptions& defaults() const { return defaults_; }

 private:
  struct Impl;
  WebRequestOptions defaults_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
