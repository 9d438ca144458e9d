/*
 * Runs the https client against a local TLS server and checks how requests end: with a reply, an
 * error, or no callback at all. Most tests start a server in some mode, make a client that trusts
 * the test CA, record the callback in an Outcome and poll until it has run, since callbacks arrive
 * from poll() and not from get(). Servers and outcomes are declared before the client, so they
 * outlive it. The tests on callback order and cancelling use empty addresses, which fail at the
 * next poll and need no server.
 */
#include "engine/net/web_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/https_test_server.h"

namespace engine {
namespace {

using trawler::test::HttpsTestServer;
using Mode = HttpsTestServer::Mode;
using namespace std::chrono_literals;

// Counts the calls as well as keeping the last response, so a callback that runs twice shows up as
// 2.
struct Outcome {
  int calls = 0;
  WebResponse response;
};

// The callback holds a reference to `out`, which therefore has to outlive every poll that might
// still run it.
WebClient::Callback record(Outcome& out) {
  return [&out](const WebResponse& r) {
    ++out.calls;
    out.response = r;
  };
}

// Polls as the frame loop would until the callback has run; false if it has not within `patience`, which
// is far beyond every limit under test (loading the system CA store under the sanitizers on a busy machine
// alone can take seconds), so only a request that ignores its limits fails here.
bool pollUntilDone(WebClient& client, const Outcome& out, std::chrono::milliseconds patience = 120s) {
  // A steady clock keeps a change of the system time from shortening or stretching the wait.
  auto giveUp = std::chrono::steady_clock::now() + patience;
  while (out.calls == 0 && std::chrono::steady_clock::now() < giveUp) {
    client.poll();
    std::this_thread::sleep_for(2ms);
  }
  return out.calls != 0;
}

// The short total limit lets the fault cases end quickly. Tests that need a transfer to last
// longer raise it on the returned copy.
WebRequestOptions trusting(const HttpsTestServer& server) {
  WebRequestOptions o;
  o.caFile = server.caFile();
  o.totalTimeoutMs = 1500;
  return o;
}

// Includes non-ASCII text, so comparing the body also shows that UTF-8 bytes come through
// unchanged.
constexpr const char* kCityReply = R"({"code":0,"data":{"city":"深圳市"}})";

TEST(WebClient, GoodReplySucceedsWithTheExtraCa) {
  HttpsTestServer server(Mode::Reply, kCityReply);
  WebClient client(trusting(server));
  Outcome out;
  client.get(server.url("/getIp"), record(out));
  ASSERT_TRUE(pollUntilDone(client, out));
  EXPECT_EQ(out.calls, 1);
  EXPECT_TRUE(out.response.ok) << out.response.error;
  EXPECT_EQ(out.response.status, 200);
  EXPECT_EQ(out.response.body, kCityReply);
  EXPECT_EQ(out.response.error, "");
  EXPECT_EQ(server.lastPath(), "/getIp");
  EXPECT_EQ(client.pending(), 0u);
}

TEST(WebClient, TestCaIsNotTrustedWithoutTheExtraCaFile) {
  HttpsTestServer server(Mode::Reply, kCityReply);
  // Generous limits: under sanitizers on a busy machine the handshake alone can take seconds, and this test
  // is about the certificate, not the time-out.
  WebRequestOptions slow;
  slow.connectTimeoutMs = 30000;
  slow.totalTimeoutMs = 60000;
  WebClient client(slow);
  Outcome out;
  client.get(server.url("/getIp"), record(out));
  ASSERT_TRUE(pollUntilDone(client, out));
  EXPECT_FALSE(out.response.ok);
  // Looks for one word and not the whole message, as the test needs no more than proof that the
  // certificate was the reason.
  EXPECT_NE(out.response.error.find("certificate"), std::string::npos) << out.response.error;
  EXPECT_EQ(out.response.body, "");
}

TEST(WebClient, FollowsAnHttpsRedirect) {
  HttpsTestServer server(Mode::RedirectThenReply, kCityReply);
  WebClient client(trusting(server));
  Outcome out;
  client.get(server.url("/getIp"), record(out));
  ASSERT_TRUE(pollUntilDone(client, out));
  EXPECT_TRUE(out.response.ok) << out.response.error;
  EXPECT_EQ(out.response.body, kCityReply);
  // One request for the original path and one for the redirect's target.
  EXPECT_EQ(server.requestCount(), 2);
  EXPECT_EQ(server.lastPath(), "/final");
}

// One row of the fault table. `status` is what the server is told to send, while `responseStatus`
// is what the client has to report. They differ when the mode overrides the reply, as with a
// redirect (200 given, 302 reported), or when no reply arrives, as with a refused certificate (200
// given, 0 reported).
struct FaultCase {
  const char* name;
  Mode mode;
  const char* body;
  int status;
  // Applied over the trusting options with a 1500 ms total time-out.
  void (*tweak)(WebRequestOptions&);
  // Matched as a part of the error text, so a row need not spell out the whole message.
  const char* errorPart;
  long responseStatus = 0;
};

// Changes nothing. Rows without special limits need it because the loop calls `tweak` without
// checking for null.
void keep(WebRequestOptions&) {}

const FaultCase kFaults[] = {
    {"huge reply without length", Mode::HugeReply, "", 200, keep,
     "reply larger than the limit of 65536 bytes", 200},
    {"stall", Mode::Stall, "", 200, keep, "timed out after"},
    {"one byte a second", Mode::Trickle, "", 200,
     [](WebRequestOptions& o) {
       // The total limit is raised well above the low-speed limit of one second. At the usual 1500
       // ms the two would lie so close that the total time-out could end the transfer first, with
       // a different error.
       o.totalTimeoutMs = 20000;
       o.lowSpeedSeconds = 1;
     },
     "too slow", 200},
    {"redirect to http", Mode::RedirectToHttp, "", 200, keep,
     "redirect refused, only https is allowed: Protocol \"http\"", 302},
    {"redirect to file", Mode::RedirectToFile, "", 200, keep,
     "redirect refused, only https is allowed: Protocol \"file\"", 302},
    {"redirect loop", Mode::RedirectLoop, "", 200, keep, "Maximum (3) redirects", 302},
    {"unknown CA", Mode::UnknownCa, "{}", 200, keep, "unable to get local issuer certificate"},
    {"wrong host name", Mode::WrongHost, "{}", 200, keep,
     "subject name matches target host name '127.0.0.1'"},
    {"expired certificate", Mode::Expired, "{}", 200, keep, "certificate has expired"},
    {"not found", Mode::Reply, "gone", 404, keep, "HTTP status 404", 404},
    {"server error", Mode::Reply, "", 500, keep, "HTTP status 500", 500},
};

// Each row gets its own server and client, so no connection or option carries over to the next. A
// failed EXPECT lets the remaining rows run, but a request that never finishes stops the whole
// test at the ASSERT.
TEST(WebClient, EveryFaultFailsWithAClearErrorWithinItsLimit) {
  for (const FaultCase& c : kFaults) {
    // Adds the row's name to any failure message from inside the loop.
    SCOPED_TRACE(c.name);
    HttpsTestServer server(c.mode, c.body, c.status);
    WebRequestOptions options = trusting(server);
    c.tweak(options);
    WebClient client(options);
    Outcome out;
    client.get(server.url("/getIp"), record(out));
    ASSERT_TRUE(pollUntilDone(client, out));
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.response.ok);
    EXPECT_NE(out.response.error.find(c.errorPart), std::string::npos) << out.response.error;
    EXPECT_EQ(out.response.status, c.responseStatus);
    EXPECT_EQ(client.pending(), 0u);
  }
}

TEST(WebClient, PollDoesNotWaitForAStalledServer) {
  HttpsTestServer server(Mode::Stall);
  WebRequestOptions options = trusting(server);
  // Far longer than the ten seconds the loop below may take, so the time-out cannot end the
  // request and run the callback in the middle of the test.
  options.totalTimeoutMs = 60000;
  WebClient client(options);
  Outcome out;
  RequestId id = client.get(server.url("/getIp"), record(out));
  // Wait until the request has really reached the server, so each poll below has a live transfer to drive.
  auto giveUp = std::chrono::steady_clock::now() + 10s;
  while (server.requestCount() == 0 && std::chrono::steady_clock::now() < giveUp) {
    client.poll();
    std::this_thread::sleep_for(2ms);
  }
  // Stops here if the server was never reached, since the checks below would then say nothing
  // about a live transfer.
  ASSERT_EQ(server.requestCount(), 1);
  client.poll();
  EXPECT_EQ(out.calls, 0);
  EXPECT_EQ(client.pending(), 1u);

  EXPECT_TRUE(client.cancel(id));
  // The first cancel removed the request, so the same id now finds nothing and the answer is
  // false.
  EXPECT_FALSE(client.cancel(id));
  EXPECT_EQ(client.pending(), 0u);
  // A cancelled request has to vanish silently: one more poll must not deliver it as a failure.
  client.poll();
  EXPECT_EQ(out.calls, 0);
}

// The limit is inclusive: a body of 1000 bytes passes with maxBytes at 1000 and fails with 999.
TEST(WebClient, SizeCapAllowsExactlyTheLimit) {
  const std::string body(1000, 'x');
  HttpsTestServer server(Mode::Reply, body);
  WebRequestOptions atLimit = trusting(server);
  atLimit.maxBytes = 1000;
  // Copied from the other options so that the size limit is the sole difference and both requests
  // trust the server.
  WebRequestOptions underLimit = atLimit;
  underLimit.maxBytes = 999;
  // The client's defaults are too small; a request's own options replace them whole.
  WebClient client(underLimit);
  Outcome fits, tooBig;
  client.get(server.url("/a"), record(fits), atLimit);
  client.get(server.url("/b"), record(tooBig));
  ASSERT_TRUE(pollUntilDone(client, fits));
  // Both requests share the client, so the wait above may already have finished this one; the
  // helper then returns at once without polling.
  ASSERT_TRUE(pollUntilDone(client, tooBig));
  EXPECT_TRUE(fits.response.ok) << fits.response.error;
  EXPECT_EQ(fits.response.body, body);
  EXPECT_FALSE(tooBig.response.ok);
  EXPECT_EQ(tooBig.response.error, "reply larger than the limit of 999 bytes");
}

TEST(WebClient, MissingExtraCaFileIsAClearError) {
  HttpsTestServer server(Mode::Reply, "{}");
  WebRequestOptions options = trusting(server);
  // The server itself is fine and the suffix makes a path that does not exist, so the missing file
  // is the one cause of failure. The error has to name that path.
  options.caFile = server.caFile() + ".absent";
  WebClient client(options);
  Outcome out;
  client.get(server.url("/"), record(out));
  ASSERT_TRUE(pollUntilDone(client, out));
  EXPECT_FALSE(out.response.ok);
  EXPECT_NE(out.response.error.find(options.caFile), std::string::npos) << out.response.error;
}

// Here `error` is compared as the whole message, unlike the partial match in the fault table.
struct RejectedAddress {
  const char* url;
  const char* error;
};

// Walks through the life of a refused request: get() queues it without calling back, one poll
// delivers the error, and a second poll shows that it is not delivered again. Status stays 0
// because no server answered. An address with no scheme, or with one slash after it, gets the same
// error as plain http.
TEST(WebClient, RejectedAddressesFailOnTheNextPoll) {
  const RejectedAddress cases[] = {
      {"", "empty address"},
      {"http://127.0.0.1/getIp", "only https is allowed"},
      {"file:///etc/passwd", "only https is allowed"},
      {"ftp://127.0.0.1/", "only https is allowed"},
      {"127.0.0.1/getIp", "only https is allowed"},
      {"https:/127.0.0.1", "only https is allowed"},
  };
  for (const RejectedAddress& c : cases) {
    SCOPED_TRACE(c.url);
    WebClient client;
    Outcome out;
    client.get(c.url, record(out));
    EXPECT_EQ(out.calls, 0) << "never from inside get()";
    EXPECT_EQ(client.pending(), 1u);
    client.poll();
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.response.ok);
    EXPECT_EQ(out.response.status, 0);
    EXPECT_EQ(out.response.error, c.error);
    EXPECT_EQ(client.pending(), 0u);
    client.poll();
    EXPECT_EQ(out.calls, 1);
  }
}

TEST(WebClient, SchemeIsMatchedWithoutRegardToCase) {
  HttpsTestServer server(Mode::Reply, "{}");
  WebClient client(trusting(server));
  Outcome out;
  std::string url = server.url("/");
  // Overwrites the first five characters, the "https" of the server's address, and leaves the rest
  // as it was.
  url.replace(0, 5, "HTTPS");
  client.get(url, record(out));
  ASSERT_TRUE(pollUntilDone(client, out));
  EXPECT_TRUE(out.response.ok) << out.response.error;
}

TEST(WebClient, CallbacksMayStartAndCancelRequests) {
  WebClient client;
  std::vector<std::string> order;
  // Declared ahead of the first request because that callback reads it by reference. The id is
  // filled in below, in time for the poll, as get() does not run callbacks itself.
  RequestId second = 0;
  client.get("", [&](const WebResponse&) {
    order.push_back("first");
    // The second request is due in this same poll, yet cancelling it here must still keep its
    // callback from running.
    client.cancel(second);
    // A request started inside a callback waits for the next poll. Otherwise a callback that
    // restarts itself could keep one poll() going forever.
    client.get("", [&](const WebResponse&) { order.push_back("started by first"); });
  });
  second = client.get("", [&](const WebResponse&) { order.push_back("second"); });
  client.get("", [&](const WebResponse&) { order.push_back("third"); });

  client.poll();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
  // What is left is the request started by the first callback; the cancelled one no longer counts.
  EXPECT_EQ(client.pending(), 1u);
  client.poll();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "third", "started by first"}));
}

TEST(WebClient, CancelAllFromACallbackStopsTheRest) {
  WebClient client;
  int calls = 0;
  client.get("", [&](const WebResponse&) {
    ++calls;
    // Runs while the client is still delivering, so poll() has to cope with its list of requests
    // being emptied under it.
    client.cancelAll();
  });
  client.get("", [&](const WebResponse&) { ++calls; });
  client.poll();
  // A second poll shows that the other request was dropped and not merely put off.
  client.poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client.pending(), 0u);
}

// The inner block ends the client while the stalled server still owes a reply. `out` lives outside
// it, so a callback run by the destructor would be counted and fail the test.
TEST(WebClient, DestroyingTheClientDropsPendingRequests) {
  HttpsTestServer server(Mode::Stall);
  Outcome out;
  {
    WebClient client(trusting(server));
    client.get(server.url("/"), record(out));
    client.poll();
  }
  EXPECT_EQ(out.calls, 0);
}

}  // namespace
}  // namespace engine
