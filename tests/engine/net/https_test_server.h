#pragma once
// A tiny HTTPS server on 127.0.0.1 (a free port chosen by the system) for tests of web requests. Each
// connection gets one reply shaped by the mode, then the connection closes. The server certificate chains
// to TestPki's CA, which clients add through caFile(), except in the certificate-fault modes.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/net/test_pki.h"

namespace trawler::test {

class HttpsTestServer {
 public:
  enum class Mode {
    Reply,              // `status` and `body`, with a Content-Length
    HugeReply,          // status 200 and megabytes of body, no Content-Length, until the client gives up
    Stall,              // reads the request and never answers
    Trickle,            // headers, then one byte of body a second
    RedirectToHttp,     // 302 to http:// on the same port
    RedirectToFile,     // 302 to file:///etc/passwd
    RedirectLoop,       // 302 to itself, forever
    RedirectThenReply,  // any path but /final: 302 to /final, which answers as Reply
    UnknownCa,          // answers as Reply, with a certificate from a CA no client trusts
    WrongHost,          // answers as Reply, with a certificate for another host name
    Expired,            // answers as Reply, with a certificate that has expired
  };

  // Listening when the constructor returns; throws std::runtime_error when it cannot. `body` and `status`
  // shape the reply of the modes that answer as Reply.
  explicit HttpsTestServer(Mode mode, std::string body = {}, int status = 200);
  // Stops: every connection, stalled ones included, is closed and its thread joined.
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "https://127.0.0.1:PORT" followed by `path`.
  std::string url(std::string_view path = "/") const;
  // The extra CA file a client needs to trust this server's good certificate.
  std::string caFile() const { return TestPki::instance().caFile().string(); }

  // Requests read so far (redirected hops count one each), and the path of the last one.
  int requestCount() const;
  std::string lastPath() const;
  // Body bytes the Trickle mode has sent so far, one a second: a clock on the server's side.
  int bytesTrickled() const;

 private:
  void acceptLoop();
  void serve(int fd);
  void answer(void* ssl, const std::string& path);
  bool waitForStop(int ms);

  Mode mode_;
  std::string body_;
  int status_;
  void* ctx_ = nullptr;  // SSL_CTX*, kept out of this header
  int listenFd_ = -1;
  int wakeFd_ = -1;
  std::uint16_t port_ = 0;
  std::thread acceptThread_;
  std::vector<std::thread> connections_;  // touched by the accept thread, then by the destructor

  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::set<int> openFds_;
  int requestCount_ = 0;
  int bytesTrickled_ = 0;
  std::string lastPath_;
};

}  // namespace trawler::test
