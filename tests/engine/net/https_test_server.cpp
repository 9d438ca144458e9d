/*
 * Runs a small HTTPS server whose replies, good or faulty, are chosen by the mode. The constructor
 * loads a certificate, listens on a free loopback port and starts an accept thread, which gives
 * each connection a thread of its own. That thread does the TLS handshake, reads one request head,
 * records it and answers by mode. The mutex guards the stop flag, the open descriptors and the
 * counters. The destructor sets the flag, wakes whatever may be blocked, and joins the accept
 * thread before the connection threads.
 */
#include "engine/net/https_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <stdexcept>

namespace trawler::test {
namespace {

SSL_CTX* asCtx(void* p) {
  return static_cast<SSL_CTX*>(p);
}

ServerCertificate certificateFor(HttpsTestServer::Mode mode) {
  using Mode = HttpsTestServer::Mode;
  switch (mode) {
    case Mode::UnknownCa:
      return ServerCertificate::UnknownCa;
    case Mode::WrongHost:
      return ServerCertificate::WrongHost;
    case Mode::Expired:
      return ServerCertificate::Expired;
    default:
      return ServerCertificate::Good;
  }
}

// The caller owns the returned context and must free it with SSL_CTX_free.
SSL_CTX* makeContext(const PemPair& pem) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (ctx == nullptr) throw std::runtime_error("test server: SSL_CTX_new failed");
  // The memory BIOs read the PEM text in place without copying it, so pem must stay alive until
  // both are freed.
  BIO* certBio = BIO_new_mem_buf(pem.certificate.data(), static_cast<int>(pem.certificate.size()));
  BIO* keyBio = BIO_new_mem_buf(pem.privateKey.data(), static_cast<int>(pem.privateKey.size()));
  X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
  bool ok = cert != nullptr && key != nullptr && SSL_CTX_use_certificate(ctx, cert) == 1 &&
            SSL_CTX_use_PrivateKey(ctx, key) == 1;
  // The context holds its own references to the certificate and key, so the local ones are dropped
  // on success and failure alike. These free functions accept null, which covers a PEM that did
  // not parse.
  X509_free(cert);
  EVP_PKEY_free(key);
  BIO_free(certBio);
  BIO_free(keyBio);
  if (!ok) {
    SSL_CTX_free(ctx);
    throw std::runtime_error("test server: cannot load the certificate");
  }
  return ctx;
}

bool writeAll(SSL* ssl, std::string_view data) {
  while (!data.empty()) {
    int n = SSL_write(ssl, data.data(), static_cast<int>(data.size()));
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The request line's path, or empty when no whole request head arrived.
std::string readRequestPath(SSL* ssl) {
  std::string head;
  char buffer[2048];
  // The blank line that ends the head may be split between two reads, so the search covers
  // everything received so far. The size check comes before the read, so the head can pass 16 KiB
  // by at most one buffer.
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (head.size() > 16 * 1024) return {};
    int n = SSL_read(ssl, buffer, sizeof(buffer));
    if (n <= 0) return {};
    head.append(buffer, static_cast<std::size_t>(n));
  }
  // The path lies between the first two spaces. In "GET /final HTTP/1.1" they are at 3 and 10, so
  // 6 characters from position 4 give "/final".
  std::size_t start = head.find(' ');
  std::size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
  if (end == std::string::npos) return {};
  return head.substr(start + 1, end - start - 1);
}

std::string reasonFor(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

std::string redirect(const std::string& location) {
  return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

}  // namespace

HttpsTestServer::HttpsTestServer(Mode mode, std::string body, int status)
    : mode_(mode), body_(std::move(body)), status_(status) {
  // A client that hangs up mid-reply must fail our write, not kill the test process.
  std::signal(SIGPIPE, SIG_IGN);
  ctx_ = makeContext(TestPki::instance().server(certificateFor(mode_)));

  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  wakeFd_ = eventfd(0, EFD_CLOEXEC);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below writes the chosen one back into
  // addr.
  addr.sin_port = 0;
  socklen_t len = sizeof(addr);
  if (listenFd_ < 0 || wakeFd_ < 0 ||
      bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(listenFd_, 16) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    // The destructor does not run when a constructor throws, so everything acquired so far is
    // released here.
    if (listenFd_ >= 0) close(listenFd_);
    if (wakeFd_ >= 0) close(wakeFd_);
    SSL_CTX_free(asCtx(ctx_));
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(addr.sin_port);
  // The thread starts last because acceptLoop uses the descriptors and the context set up above.
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

HttpsTestServer::~HttpsTestServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Unblocks connections waiting in a read or a write; they close their own descriptors.
    for (int fd : openFds_) shutdown(fd, SHUT_RDWR);
  }
  stopped_.notify_all();
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t w = write(wakeFd_, &one, sizeof(one));
  // The accept thread appends to connections_, so it must have ended before the vector is walked.
  // The descriptors and the context are released only after every thread that uses them is joined.
  acceptThread_.join();
  for (std::thread& t : connections_) t.join();
  close(listenFd_);
  close(wakeFd_);
  SSL_CTX_free(asCtx(ctx_));
}

std::string HttpsTestServer::url(std::string_view path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int HttpsTestServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return requestCount_;
}

int HttpsTestServer::bytesTrickled() const {
  std::lock_guard lock(mutex_);
  return bytesTrickled_;
}

std::string HttpsTestServer::lastPath() const {
  std::lock_guard lock(mutex_);
  return lastPath_;
}

void HttpsTestServer::acceptLoop() {
  for (;;) {
    // The wait has no timeout. The destructor's write makes wakeFd_ readable, and nothing reads it
    // back, so the wake-up cannot be lost even if it comes before this poll.
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    {
      std::lock_guard lock(mutex_);
      // A connection accepted after the destructor walked openFds_ would miss its shutdown and
      // could block the join, so it is closed here instead of being served.
      if (stopping_) {
        close(fd);
        return;
      }
      openFds_.insert(fd);
    }
    connections_.emplace_back([this, fd] { serve(fd); });
  }
}

void HttpsTestServer::serve(int fd) {
  SSL* ssl = SSL_new(asCtx(ctx_));
  if (ssl != nullptr && SSL_set_fd(ssl, fd) == 1 && SSL_accept(ssl) == 1) {
    std::string path = readRequestPath(ssl);
    if (!path.empty()) {
      {
        // The request is recorded before the answer goes out, so a client that has its reply
        // already finds it counted. A failed handshake or an incomplete head is not counted.
        std::lock_guard lock(mutex_);
        ++requestCount_;
        lastPath_ = path;
      }
      answer(ssl, path);
      SSL_shutdown(ssl);
    }
  }
  // SSL_set_fd leaves the descriptor owned by the caller, so it is closed separately below. It
  // leaves openFds_ first; otherwise the destructor could shut down an unrelated descriptor that
  // reuses the number.
  SSL_free(ssl);
  ERR_clear_error();
  {
    std::lock_guard lock(mutex_);
    openFds_.erase(fd);
  }
  close(fd);
}

bool HttpsTestServer::waitForStop(int ms) {
  std::unique_lock lock(mutex_);
  // Returns true once the server is stopping and false when the time runs out. The flag is tested
  // before waiting, so 0 ms is a plain check and a stop signalled earlier is not missed.
  return stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void HttpsTestServer::answer(void* handle, const std::string& path) {
  auto* ssl = static_cast<SSL*>(handle);
  switch (mode_) {
    case Mode::Stall:
      while (!waitForStop(1000)) {
      }
      return;
    case Mode::Trickle:
      if (!writeAll(ssl, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n")) return;
      while (!waitForStop(1000)) {
        if (!writeAll(ssl, "x")) return;
        // The lock is held only to the end of this pass; waitForStop takes the same mutex, which
        // is not recursive.
        std::lock_guard lock(mutex_);
        ++bytesTrickled_;
      }
      return;
    case Mode::HugeReply: {
      if (!writeAll(ssl, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n")) return;
      const std::string chunk(16 * 1024, 'x');
      // At most 4096 chunks of 16 KiB, 64 MiB in all, are sent; a client that hangs up or a
      // stopping server ends it sooner.
      for (int i = 0; i < 4096 && !waitForStop(0); ++i) {
        if (!writeAll(ssl, chunk)) return;
      }
      return;
    }
    case Mode::RedirectToHttp:
      writeAll(ssl, redirect("http://127.0.0.1:" + std::to_string(port_) + "/plain"));
      return;
    case Mode::RedirectToFile:
      writeAll(ssl, redirect("file:///etc/passwd"));
      return;
    case Mode::RedirectLoop:
      writeAll(ssl, redirect(url(path)));
      return;
    case Mode::RedirectThenReply:
      if (path != "/final") {
        writeAll(ssl, redirect(url("/final")));
        return;
      }
      break;
    case Mode::Reply:
    case Mode::UnknownCa:
    case Mode::WrongHost:
    case Mode::Expired:
      break;
  }
  writeAll(ssl, "HTTP/1.1 " + std::to_string(status_) + " " + reasonFor(status_) +
                    "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body_.size()) +
                    "\r\nConnection: close\r\n\r\n" + body_);
}

}  // namespace trawler::test
