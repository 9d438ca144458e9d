#pragma once
// A world with the services the host features use, built by hand as the engine owner would: an in-memory
// preference store, a device clock, a web client, settings and a host bridge whose calls are recorded.
// Log lines and host calls go into one journal, in the order they happened.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/web_client.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/host_bridge.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/settings.h"
#include "game/host/area_ad_mgr.h"
#include "game/host/show_ad.h"
#include "tests/support/log_capture.h"

namespace trawler::test {

// Milliseconds since the Unix epoch of a wall-clock time on a device `offsetHours` east of UTC.
inline std::int64_t momentOf(int year, int month, int day, int hour, int minute, int second,
                             double offsetHours) {
  engine::LocalTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return engine::DeviceClock::wallClockMs(t) - static_cast<std::int64_t>(offsetHours * 3'600'000);
}

class HostTestWorld : public ::testing::Test {
 protected:
  explicit HostTestWorld(engine::WebRequestOptions webOptions = {}) : web(webOptions) {
    host =
        engine::HostBridge::script([this](const std::string& method, const std::vector<std::string>& args) {
          std::string entry = "host " + method;
          for (const std::string& a : args) entry += " " + a;
          journal.push_back(entry);
        });
    // A Wednesday working hour in Beijing, so the work-day line is always the same.
    clock.setOverride(momentOf(2024, 3, 6, 10, 0, 0, 8), 8 * 3600);

    newWorld();
  }

  ~HostTestWorld() override {
    // The scene goes first, while the services its last hooks may use still exist.
    world.reset();
  }

  // A fresh run: a new world over the same services (the old world, if any, goes first).
  void newWorld() {
    world.reset();
    world = std::make_unique<engine::World>();
    engine::Services& s = world->services();
    s.prefs = prefs.get();
    s.deviceClock = &clock;
    s.web = &web;
    s.settings = &settings;
    s.host = host.get();
  }

  // One frame as the engine owner runs it: web replies, the host's calls back, then the world's frame.
  void frame() {
    web.poll();
    host->deliverPending(*world);
    world->frame(1.0f / 60.0f);
  }

  // Frames until no routine is left (the IP lookup has ended), or false after `patience`.
  // The patience only bounds a failing run: far beyond every request limit, even under the sanitizers.
  bool framesUntilLookupEnds(std::chrono::milliseconds patience = std::chrono::seconds(120)) {
    auto giveUp = std::chrono::steady_clock::now() + patience;
    while (world->scheduler().routineCount() > 0) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  std::vector<std::string> entriesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& e : journal)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }

  std::vector<std::string> journal;
  testing_support::LogCapture captured{
      [this](std::string_view line) { journal.push_back("log " + std::string(line)); }};
  std::unique_ptr<engine::PreferenceStore> prefs = engine::PreferenceStore::inMemory();
  engine::DeviceClock clock;
  engine::WebClient web;
  engine::Settings settings;
  std::unique_ptr<engine::HostBridge> host;
  std::unique_ptr<engine::World> world;
};

}  // namespace trawler::test
