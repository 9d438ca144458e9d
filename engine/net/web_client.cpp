/*
 * Runs HTTPS GET requests over one libcurl multi handle without waiting on the network. get()
 * files a request in the map under a new id and either hands it to libcurl or marks it failed;
 * poll() advances the transfers, has finish() turn libcurl's results into a WebResponse, then runs
 * the callbacks that are due. Each id in `due` names a request still in the map. A request must be
 * released from libcurl before it is destroyed, because libcurl holds pointers into it.
 */
#include "engine/net/web_client.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/curl_library.h"

namespace engine {
namespace {

bool startsWithHttps(const std::string& url) {
  static constexpr char kScheme[] = "https://";
  if (url.size() < sizeof(kScheme) - 1) return false;
  for (std::size_t i = 0; i + 1 < sizeof(kScheme); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kScheme[i]) return false;
  }
  return true;
}

std::string trimmed(const char* text) {
  std::string s(text);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

std::string sizeCapError(std::size_t maxBytes) {
  return "reply larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

struct WebClient::Impl {
  // libcurl keeps the address of the request and of its errorBuffer, so a Request lives behind a
  // unique_ptr and must not move while `easy` is set.
  struct Request {
    RequestId id = 0;
    Callback done;
    CURL* easy = nullptr;  // null for a request that failed before it started
    std::size_t maxBytes = 0;
    bool overCap = false;
    WebResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };

  const net_detail::CurlLibrary* curl = nullptr;  // loaded with the first request
  CURLM* multi = nullptr;
  bool startFailed = false;
  // Counts up without reuse, so an old id cannot cancel a newer request; 0 is not handed out.
  RequestId nextId = 1;
  std::map<RequestId, std::unique_ptr<Request>> requests;
  // Finished requests (failed before they started, or done in curl) whose callbacks are due.
  std::vector<RequestId> due;

  static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* request = static_cast<Request*>(user);
    // The body never exceeds maxBytes, so the subtraction below cannot wrap. With a cap of 65536
    // and 65000 bytes held, 536 still fit and a chunk of 600 aborts.
    std::size_t n = size * count;
    // Returning short makes libcurl abort the transfer with a write error; overCap says why.
    if (n > request->maxBytes - request->response.body.size()) {
      request->overCap = true;
      return 0;
    }
    request->response.body.append(data, n);
    return n;
  }

  // Loads libcurl and makes the transfer set on the first request; a failure is logged once.
  bool start() {
    if (multi != nullptr) return true;
    if (startFailed) return false;
    const char* why = "libcurl did not start";
    curl = net_detail::curlLibrary(&why);
    if (curl != nullptr) multi = curl->multiInit();
    if (multi == nullptr) {
      startFailed = true;
      log(std::string("web requests unavailable: ") + why);
    }
    return multi != nullptr;
  }

  // The handle leaves the set before it is freed, and the null left behind makes a second call do
  // nothing.
  void release(Request& request) {
    if (request.easy == nullptr) return;
    curl->multiRemoveHandle(multi, request.easy);
    curl->easyCleanup(request.easy);
    request.easy = nullptr;
  }

  // Queues the failure instead of calling back here, so the caller has the id from get() before
  // the callback runs.
  void failEarly(Request& request, std::string error) {
    release(request);
    request.response = WebResponse{};
    request.response.error = std::move(error);
    due.push_back(request.id);
  }

  // Returns an error text, or an empty one when every option took.
  std::string configure(Request& request, const std::string& url, const WebRequestOptions& o) {
    CURL* e = request.easy;
    CURLcode rc = CURLE_OK;
    // Keeps the first failure; later options are still attempted but cannot replace its code.
    auto set = [&rc](CURLcode result) {
      if (rc == CURLE_OK) rc = result;
    };
    set(curl->easySetopt(e, CURLOPT_ERRORBUFFER, request.errorBuffer));
    set(curl->easySetopt(e, CURLOPT_URL, url.c_str()));
    set(curl->easySetopt(e, CURLOPT_HTTPGET, 1L));
    set(curl->easySetopt(e, CURLOPT_PROTOCOLS_STR, "https"));
    set(curl->easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
    set(curl->easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl->easySetopt(e, CURLOPT_MAXREDIRS, 3L));
    set(curl->easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl->easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl->easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs));
    set(curl->easySetopt(e, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs));
    set(curl->easySetopt(e, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedBytesPerSec));
    set(curl->easySetopt(e, CURLOPT_LOW_SPEED_TIME, o.lowSpeedSeconds));
    // A declared length over the cap fails before the body comes; onData catches the undeclared ones.
    set(curl->easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes)));
    set(curl->easySetopt(e, CURLOPT_WRITEFUNCTION, &Impl::onData));
    set(curl->easySetopt(e, CURLOPT_WRITEDATA, &request));
    set(curl->easySetopt(e, CURLOPT_PRIVATE, &request));
    // No signals: the game has other threads, and the resolver here is threaded anyway.
    set(curl->easySetopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl->easySetopt(e, CURLOPT_USERAGENT, "trawler"));
    // CAINFO replaces libcurl's default bundle, so the system directory is named as well to keep
    // its authorities in use.
    if (!o.caFile.empty()) {
      set(curl->easySetopt(e, CURLOPT_CAINFO, o.caFile.c_str()));
      if (const char* dir = curl->systemCaDirectory) {
        set(curl->easySetopt(e, CURLOPT_CAPATH, dir));
      } else {
        static std::once_flag warnOnce;
        std::call_once(warnOnce, [] {
          log("libcurl has no system certificate directory: the extra CA file is the only one trusted");
        });
      }
    }
    if (rc != CURLE_OK) return std::string("could not set up the request: ") + curl->easyStrerror(rc);
    return {};
  }

  // Finds the request through the pointer configure() stored with CURLOPT_PRIVATE. The request
  // stays in the map afterwards, until poll() takes it out to run its callback.
  void finish(CURL* easy, CURLcode result) {
    char* privateData = nullptr;
    curl->easyGetinfo(easy, CURLINFO_PRIVATE, &privateData);
    auto* request = reinterpret_cast<Request*>(privateData);
    if (request == nullptr) return;
    WebResponse& r = request->response;
    curl->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
    // Tested first, because a transfer stopped by onData ends as a plain write error that would
    // hide the cause.
    if (request->overCap || result == CURLE_FILESIZE_EXCEEDED) {
      r.error = sizeCapError(request->maxBytes);
    } else if (result != CURLE_OK) {
      r.error = request->errorBuffer[0] != '\0' ? trimmed(request->errorBuffer) : curl->easyStrerror(result);
      // libcurl words a refused redirect as a missing protocol; say what really happened.
      if (result == CURLE_UNSUPPORTED_PROTOCOL && r.status >= 300 && r.status <= 399) {
        r.error = "redirect refused, only https is allowed: " + r.error;
      }
    } else if (r.status < 200 || r.status > 299) {
      // The body is kept, so a callback can still read what came with a 404.
      r.error = "HTTP status " + std::to_string(r.status);
    } else {
      r.ok = true;
    }
    release(*request);
    due.push_back(request->id);
  }
};

WebClient::WebClient(WebRequestOptions defaults) : defaults_(std::move(defaults)), impl_(new Impl) {}

WebClient::~WebClient() {
  cancelAll();
  if (impl_->multi != nullptr) impl_->curl->multiCleanup(impl_->multi);
}

RequestId WebClient::get(std::string url, Callback done, std::optional<WebRequestOptions> options) {
  Impl& m = *impl_;
  auto owned = std::make_unique<Impl::Request>();
  Impl::Request& request = *owned;
  request.id = m.nextId++;
  request.done = std::move(done);
  // Filed before anything can fail, since poll() looks up due ids in the map. `request` stays
  // valid because only the owning pointer moved.
  m.requests.emplace(request.id, std::move(owned));

  // Given options replace the defaults as a whole; fields are not merged.
  const WebRequestOptions& o = options ? *options : defaults_;
  request.maxBytes = o.maxBytes;
  if (url.empty()) {
    m.failEarly(request, "empty address");
    return request.id;
  }
  if (!startsWithHttps(url)) {
    m.failEarly(request, "only https is allowed");
    return request.id;
  }
  if (!m.start() || (request.easy = m.curl->easyInit()) == nullptr) {
    m.failEarly(request, "web requests unavailable: libcurl did not start");
    return request.id;
  }
  // libcurl copies every string option, so `url` and `o` need not outlive this call.
  std::string error = m.configure(request, url, o);
  if (error.empty() && m.curl->multiAddHandle(m.multi, request.easy) != CURLM_OK) {
    error = "could not start the request";
  }
  if (!error.empty()) m.failEarly(request, std::move(error));
  return request.id;
}

void WebClient::poll() {
  Impl& m = *impl_;
  // Due requests are still in the map, so the two sizes are equal when libcurl has nothing left to
  // do: three filed and three due skips the call.
  if (m.multi != nullptr && m.requests.size() > m.due.size()) {
    int running = 0;
    m.curl->multiPerform(m.multi, &running);
    int left = 0;
    while (CURLMsg* msg = m.curl->multiInfoRead(m.multi, &left)) {
      // Both fields are passed by value, since releasing the handle inside finish() invalidates
      // msg.
      if (msg->msg == CURLMSG_DONE) m.finish(msg->easy_handle, msg->data.result);
    }
  }
  // Snapshot: callbacks may start or cancel requests while these run.
  std::vector<RequestId> due;
  due.swap(m.due);
  for (RequestId id : due) {
    auto it = m.requests.find(id);
    if (it == m.requests.end()) continue;  // cancelled by an earlier callback
    // Taken out of the map first, so a callback that calls cancelAll() cannot destroy the response
    // it is reading.
    std::unique_ptr<Impl::Request> request = std::move(it->second);
    m.requests.erase(it);
    if (request->done) request->done(request->response);
  }
}

bool WebClient::cancel(RequestId id) {
  Impl& m = *impl_;
  auto it = m.requests.find(id);
  if (it == m.requests.end()) return false;
  m.release(*it->second);
  m.requests.erase(it);
  // Ids already in poll()'s own snapshot are not reached here; poll() skips them when its lookup
  // fails.
  std::erase(m.due, id);
  return true;
}

void WebClient::cancelAll() {
  Impl& m = *impl_;
  for (auto& [id, request] : m.requests) m.release(*request);
  m.requests.clear();
  m.due.clear();
}

// Counts failed and finished requests still waiting for poll(); one whose callback is running is
// already gone.
std::size_t WebClient::pending() const {
  return impl_->requests.size();
}

}  // namespace engine
