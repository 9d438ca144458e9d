// The IP lookup of the region check, against a local HTTPS server with throwaway certificates.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/https_test_server.h"
#include "game/host/area_ad_mgr.h"
#include "game/host/show_ad.h"
#include "tests/game/host/host_test_world.h"

namespace trawler {
namespace {

using Mode = test::HttpsTestServer::Mode;
using namespace std::chrono_literals;

engine::WebRequestOptions trustingTestCa() {
  engine::WebRequestOptions o;
  o.caFile = test::TestPki::instance().caFile().string();
  o.totalTimeoutMs = 1500;
  return o;
}

class RegionLookup : public test::HostTestWorld {
 protected:
  RegionLookup() : HostTestWorld(trustingTestCa()) {}

  // Starts the lookup as the first ad trigger of a run does.
  AreaAdMgr& startLookup(const test::HttpsTestServer& server, const std::string& path = "") {
    settings.values.ipLookupUrl = server.url(path);
    world->createObject("Shop").addComponent<ShowAD>();
    AreaAdMgr* mgr = world->findComponent<AreaAdMgr>();
    EXPECT_NE(mgr, nullptr);
    return *mgr;
  }

  std::vector<std::string> lookupLines() const {
    std::vector<std::string> out;
    for (const std::string& e : journal)
      if (e.rfind("log ", 0) == 0 && e.find("special days") == std::string::npos &&
          e.find("工作日获取成功") == std::string::npos)
        out.push_back(e);
    return out;
  }
};

std::string tenMebibyteReply() {
  // Valid JSON naming a restricted city: only the size cap keeps it from setting the flag.
  return R"({"code":0,"data":{"city":"成都市"},"pad":")" + std::string(10 * 1024 * 1024, 'x') + "\"}";
}

struct LookupCase {
  const char* what;
  Mode mode;
  std::string body;
  int status;
  bool restricted;
  std::string logged;  // how the one line the lookup writes starts
  std::string detail;  // and what it says further on
};

TEST_F(RegionLookup, RepliesAndFaultsEachEndWithOneLine) {
  const std::string got = "log Failed to get city address: ";
  const std::string read = "log Failed to read city address: ";
  const std::string chengdu = R"({"data":{"city":"成都市"}})";
  const LookupCase cases[] = {
      {"成都市 is restricted", Mode::Reply,
       R"({"code":0,"data":{"country":"中国","province":"四川省","city":"成都市","ip":"1.2.3.4","server_time":1709690400}})",
       200, true, "log 成都市", ""},
      {"深圳市 is restricted", Mode::Reply, R"({"code":0,"data":{"city":"深圳市"}})", 200, true, "log 深圳市",
       ""},
      {"南京市 is restricted", Mode::Reply, R"({"data":{"city":"南京市"}})", 200, true, "log 南京市", ""},
      {"成都 is not 成都市", Mode::Reply, R"({"code":0,"data":{"city":"成都"}})", 200, false, "log 成都", ""},
      {"another city", Mode::Reply, R"({"code":0,"data":{"city":"北京市"}})", 200, false, "log 北京市", ""},
      {"not JSON", Mode::Reply, "<html>busy</html>", 200, false, read, "not JSON"},
      {"no data.city", Mode::Reply, R"({"code":0,"data":{"province":"四川省"}})", 200, false, read,
       "data.city: missing"},
      {"no data", Mode::Reply, R"({"code":1})", 200, false, read, "data"},
      {"city of the wrong type", Mode::Reply, R"({"data":{"city":510100}})", 200, false, read,
       "data.city: expected string"},
      {"an ignored field of the wrong type", Mode::Reply, R"({"code":"0","data":{"city":"成都市"}})", 200,
       false, read, "code: expected integer"},
      {"10 MiB reply", Mode::Reply, tenMebibyteReply(), 200, false, got, "reply larger than the limit"},
      {"endless reply", Mode::HugeReply, "", 200, false, got, "reply larger than the limit"},
      {"server never answers", Mode::Stall, "", 200, false, got, "timed out"},
      {"unknown CA", Mode::UnknownCa, chengdu, 200, false, got, "unable to get local issuer certificate"},
      {"expired certificate", Mode::Expired, chengdu, 200, false, got, "certificate has expired"},
      {"certificate for another host", Mode::WrongHost, chengdu, 200, false, got, "target host name"},
      {"server error", Mode::Reply, chengdu, 500, false, got, "HTTP status 500"},
      {"redirect to plain HTTP", Mode::RedirectToHttp, "", 200, false, got,
       "redirect refused, only https is allowed"},
      {"redirect to a file", Mode::RedirectToFile, "", 200, false, got,
       "redirect refused, only https is allowed"},
      {"redirect loop", Mode::RedirectLoop, "", 200, false, got, "Maximum (3) redirects"},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case is a fresh run: a new world, so a new manager whose lookup has not started.
    newWorld();
    journal.clear();

    test::HttpsTestServer server(c.mode, c.body, c.status);
    AreaAdMgr& mgr = startLookup(server);
    EXPECT_TRUE(mgr.禁区判断);
    // Every fault ends by itself; the line it writes names the limit that ended it.
    ASSERT_TRUE(framesUntilLookupEnds());
    EXPECT_EQ(mgr.是禁区, c.restricted);
    auto lines = lookupLines();
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(lines[0].rfind(c.logged, 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.detail), std::string::npos) << lines[0];
    // One request at most: a refused certificate ends the connection before the request is sent.
    // A redirect loop is followed three times, then refused.
    EXPECT_LE(server.requestCount(), c.mode == Mode::RedirectLoop ? 4 : 1);
    EXPECT_EQ(web.pending(), 0u);
    world.reset();
  }
}

TEST_F(RegionLookup, AsksForGetIpUnderTheConfiguredAddress) {
  test::HttpsTestServer server(Mode::Reply, R"({"data":{"city":"成都市"}})");
  AreaAdMgr& mgr = startLookup(server, "/");
  ASSERT_TRUE(framesUntilLookupEnds());
  EXPECT_EQ(server.lastPath(), "/getIp");
  EXPECT_TRUE(mgr.是禁区);
}

TEST_F(RegionLookup, EmptyAddressFailsAtOnce) {
  settings.values.ipLookupUrl.clear();
  world->createObject("Shop").addComponent<ShowAD>();
  AreaAdMgr* mgr = world->findComponent<AreaAdMgr>();
  ASSERT_NE(mgr, nullptr);
  // Already written during the trigger's creation, before any frame.
  EXPECT_EQ(lookupLines(),
            (std::vector<std::string>{
                "log Failed to get city address: no IP-lookup address is set (setting ip_lookup_url)"}));
  EXPECT_EQ(world->scheduler().routineCount(), 0u);
  EXPECT_EQ(web.pending(), 0u);
  EXPECT_FALSE(mgr->是禁区);
  EXPECT_TRUE(mgr->禁区判断);
}

TEST_F(RegionLookup, FramesGoOnWhileTheServerStalls) {
  engine::WebRequestOptions patient = trustingTestCa();
  patient.totalTimeoutMs = 60000;
  patient.lowSpeedSeconds = 60;
  engine::WebClient slow(patient);
  world->services().web = &slow;
  test::HttpsTestServer server(Mode::Stall);
  AreaAdMgr& mgr = startLookup(server);

  // Frames run as the engine owner runs them while the request hangs. A frame that waited on the network
  // would not come back before the server answers, which it never does, or the 60 s limit ends the request:
  // either way the request could not still be out after the frames below.
  for (int i = 0; i < 2000 && server.requestCount() == 0; ++i) {
    slow.poll();
    world->frame(1.0f / 60.0f);
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_EQ(server.requestCount(), 1);
  for (int i = 0; i < 120; ++i) {
    slow.poll();
    world->frame(1.0f / 60.0f);
  }
  EXPECT_EQ(slow.pending(), 1u);
  EXPECT_FALSE(mgr.是禁区);
  EXPECT_TRUE(lookupLines().empty());
  // The run ends with the request still out: destroying the manager drops it.
  world.reset();
  EXPECT_EQ(slow.pending(), 0u);
}

TEST_F(RegionLookup, AReplyOfOneByteASecondIsCutByTheLowSpeedLimit) {
  // A total time-out far away, so only the low-speed limit can end it.
  engine::WebRequestOptions o = trustingTestCa();
  o.totalTimeoutMs = 30000;
  o.lowSpeedSeconds = 2;
  engine::WebClient slow(o);
  world->services().web = &slow;
  test::HttpsTestServer server(Mode::Trickle);
  AreaAdMgr& mgr = startLookup(server);

  // The server's one byte a second is the clock: a frame that waited for the next byte would run about once
  // per byte, a frame loop that only polls runs many times per byte even on a slow, loaded machine.
  int frames = 0;
  while (world->scheduler().routineCount() > 0 && frames < 100000) {
    slow.poll();
    world->frame(1.0f / 60.0f);
    ++frames;
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(world->scheduler().routineCount(), 0u);
  EXPECT_GT(frames, 5 * (server.bytesTrickled() + 1)) << "a frame waited on the network";
  EXPECT_FALSE(mgr.是禁区);
  const auto lines = lookupLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("log Failed to get city address: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("too slow"), std::string::npos) << lines[0];
  world.reset();
}

TEST_F(RegionLookup, OneLookupPerRunWhateverTheNumberOfTriggers) {
  test::HttpsTestServer server(Mode::Reply, R"({"data":{"city":"成都市"}})");
  settings.values.ipLookupUrl = server.url();
  world->scenes().add("A", [](engine::World& w) { w.createObject("PanelA").addComponent<ShowAD>(); });
  world->scenes().add("B", [](engine::World& w) {
    w.createObject("PanelB1").addComponent<ShowAD>();
    w.createObject("PanelB2").addComponent<ShowAD>();
  });
  ASSERT_TRUE(world->loadSceneNow("A"));
  ASSERT_TRUE(world->loadScene("B"));
  frame();
  ASSERT_NE(world->find("PanelB2"), nullptr);
  ASSERT_TRUE(framesUntilLookupEnds());
  world->createObject("Late").addComponent<ShowAD>();
  for (int i = 0; i < 5; ++i) frame();

  EXPECT_EQ(server.requestCount(), 1);
  ASSERT_EQ(world->findComponents<AreaAdMgr>().size(), 1u);
  EXPECT_TRUE(world->findComponent<AreaAdMgr>()->是禁区);
  EXPECT_EQ(entriesStartingWith("log special days: ").size(), 1u);
  EXPECT_EQ(entriesStartingWith("log 工作日获取成功,今天是工作日:").size(), 1u);
  EXPECT_EQ(entriesStartingWith("log 成都市").size(), 1u);
}

}  // namespace
}  // namespace trawler
