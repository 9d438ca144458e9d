// Drawn runs: the windowed program under Xvfb with Mesa's software renderer, a script that takes a
// screenshot, and checks of what the picture must show. The pictures stay in the build folder
// (tests/app/drawn/pictures) for a person to look at.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/gl/png_io.h"
#include "tests/app/drawn/expectations.h"
#include "tests/app/drawn/picture_checks.h"
#include "tests/support/private_display.h"

namespace fs = std::filesystem;
using trawler::drawn::Box;
using trawler::drawn::Expectations;
using trawler::drawn::Picture;

namespace {

// One drawn run. To check another scene (a level's start, the boat selection, a result panel), add a row
// with its scene, how long to let it run, and the names its HUD uses; leave out what it does not show.
struct DrawnCase {
  std::string name;
  std::string scene;
  double seconds = 1.0;
  glm::ivec2 screen{1280, 720};
  bool clock = true;        // the HUD clock text
  bool boat = true;         // the player's boat in the 3D view
  bool water = true;        // open water around it
  bool radar = true;        // the radar with the minimap texture and the markers in range
  std::size_t markers = 0;  // at least this many markers in range
  trawler::drawn::SceneNames names{};
  std::string prelude;       // script lines before the wait (clicks that open a panel, say)
  double renderScale = 0.0;  // the 3D view's share of the resolution; 0: the renderer's choice (0.5 here)
  bool autopilot = false;    // the game's autopilot plays from the first frame
  bool shadow = false;       // the boat's shadow darkens the water beside it
  bool wake = false;         // foam on the arms of the boat's wake
  bool clouds = false;       // white clouds in a blue sky
};

DrawnCase shows(std::string name, std::string scene, double seconds, glm::ivec2 screen, bool clock, bool boat,
                bool water, bool radar, std::size_t markers) {
  DrawnCase c;
  c.name = std::move(name);
  c.scene = std::move(scene);
  c.seconds = seconds;
  c.screen = screen;
  c.clock = clock, c.boat = boat, c.water = water, c.radar = radar, c.markers = markers;
  return c;
}

DrawnCase withPrelude(DrawnCase c, std::string prelude) {
  c.prelude = std::move(prelude);
  return c;
}

DrawnCase withEffects(DrawnCase c, bool autopilot, bool shadow, bool wake, bool clouds) {
  c.autopilot = autopilot, c.shadow = shadow, c.wake = wake, c.clouds = clouds;
  return c;
}

DrawnCase atScale(DrawnCase c, double renderScale) {
  c.renderScale = renderScale;
  return c;
}

// clang-format off
//                   name               scene           s    screen        clock  boat  water  radar  markers
const DrawnCase kCases[] = {
    shows("HarbourAt720p",   "DrawnHarbour", 1.0, {1280, 720},  true,  true, true,  true,  4),
    shows("HarbourAt1080p",  "DrawnHarbour", 1.0, {1920, 1080}, true,  true, true,  true,  4),
    atScale(shows("HarbourAt720pFullScale", "DrawnHarbour", 1.0, {1280, 720}, true, true, true, true, 4), 1.0),
    shows("BoatTestDriving", "BoatTest",     2.0, {1280, 720},  false, true, true,  false, 0),
    withEffects(shows("Level1Start", "Level1", 2.0, {1280, 720}, true, true, true, true, 0), false, true, false, true),
    // autopilot, shadow, wake, clouds
    withEffects(shows("Level1UnderWay", "Level1", 4.0, {1280, 720}, true, true, true, true, 0), true, false, true, true),
    shows("UpgradeScreen",   "Upgrade",      1.0, {1280, 720},  false, false, false, false, 0),
    withPrelude(shows("Level1Complete", "Level1", 1.0, {1280, 720}, false, false, false, false, 0),
                "frames 5\nhost InGameUI OnLevelComplete\n"),
};
// clang-format on

// Test names and failures show the case's name, not its bytes.
void PrintTo(const DrawnCase& c, std::ostream* os) {
  *os << c.name;
}

std::string describe(glm::vec3 c) {
  std::ostringstream s;
  s << "(" << std::lround(c.x * 255) << ", " << std::lround(c.y * 255) << ", " << std::lround(c.z * 255)
    << ")";
  return s.str();
}

std::string describe(const Box& b) {
  std::ostringstream s;
  s << "[" << b.min.x << ", " << b.min.y << " .. " << b.max.x << ", " << b.max.y << "]";
  return s.str();
}

class DrawnRun : public ::testing::TestWithParam<DrawnCase> {
 protected:
  static fs::path pictures() { return fs::path(DRAWN_OUTPUT_DIR) / "pictures"; }

  // Runs the probe under Xvfb; returns the exit code, with the trace's events.
  int run(const DrawnCase& c, const fs::path& picture, std::vector<nlohmann::json>& events) {
    fs::create_directories(pictures());
    const fs::path script = pictures() / (c.name + ".script");
    const fs::path trace = pictures() / (c.name + ".trace.jsonl");
    const fs::path log = pictures() / (c.name + ".log");
    std::ofstream(script) << (c.autopilot ? "autopilot on\n" : "") << c.prelude << "wait " << c.seconds
                          << "\nscreenshot " << picture.string() << "\nquit\n";
    fs::remove(picture);
    const testing_support::PrivateDisplay display(c.screen.x, c.screen.y);
    if (!display.started()) {
      std::ofstream(log) << display.problem() << "\n";
      return -1;
    }
    std::ostringstream cmd;
    cmd << "DISPLAY=" << display.name() << " " << DRAWN_PROBE << " --scene " << c.scene << " --width "
        << c.screen.x << " --height " << c.screen.y << " --seed 1 --render-scale " << c.renderScale
        << " --script " << script << " --trace " << trace << " >" << log << " 2>&1";
    int status = std::system(cmd.str().c_str());
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_P(DrawnRun, ShowsWhatTheSceneHolds) {
  const DrawnCase& c = GetParam();
  const Expectations e =
      trawler::drawn::expect(c.scene, std::lround(c.seconds * 60.0), c.screen, c.names, c.autopilot);
  const fs::path file = pictures() / (c.name + ".png");
  std::vector<nlohmann::json> events;
  const int code = run(c, file, events);
  ASSERT_EQ(code, 0) << "the drawn run failed; see " << (pictures() / (c.name + ".log"));
  for (const auto& ev : events) EXPECT_NE(ev["event"], "error") << ev.dump();

  std::string why;
  auto png = engine::gl::readPng(file, &why);
  ASSERT_TRUE(png) << why;
  ASSERT_EQ(png->width, c.screen.x);
  ASSERT_EQ(png->height, c.screen.y);
  const Picture pic(std::move(*png));

  // Not blank: a real frame has light and shade and many colours.
  EXPECT_GT(pic.luminanceSpread(), 0.05f);
  EXPECT_GT(pic.distinctColours(), 2000u);

  glm::vec3 water(-1.0f);
  if (c.water) {
    ASSERT_GE(e.waterPoints.size(), 4u) << "no open water in view to check";
    std::vector<glm::vec3> samples;
    int watery = 0;
    for (glm::vec2 p : e.waterPoints) {
      glm::vec3 m = trawler::drawn::median(pic.pixels({p - 4.0f, p + 4.0f}));
      samples.push_back(m);
      if (trawler::drawn::looksLikeWater(m)) ++watery;
    }
    water = trawler::drawn::median(samples);
    EXPECT_TRUE(trawler::drawn::looksLikeWater(water)) << "the open water reads " << describe(water);
    EXPECT_GE(watery * 10, static_cast<int>(samples.size()) * 6)
        << watery << " of " << samples.size() << " water points look like water";
  }

  if (c.boat) {
    ASSERT_TRUE(e.boat) << "the boat is not in the main camera's view";
    auto px = pic.pixels(e.boat->shrunk(0.3f), e.hud);
    ASSERT_GT(px.size(), 100u) << "the boat's box " << describe(*e.boat) << " is hidden by the HUD";
    glm::vec3 ref = c.water ? water : glm::vec3(0.1f, 0.35f, 0.5f);
    EXPECT_GT(trawler::drawn::shareFar(px, ref, 0.25f), 0.4f)
        << "the boat's box " << describe(*e.boat) << " shows mostly water "
        << describe(trawler::drawn::median(px));
  }

  // Effects on the water, against the open water's brightness.
  auto meanLuminance = [&](const std::vector<glm::vec2>& points) {
    float sum = 0.0f;
    std::size_t n = 0;
    for (glm::vec2 p : points)
      for (const glm::vec3& px : pic.pixels({p - 3.0f, p + 3.0f})) sum += trawler::drawn::luminance(px), ++n;
    return n ? sum / static_cast<float>(n) : 0.0f;
  };
  const float open = water.x >= 0.0f ? trawler::drawn::luminance(water) : 0.0f;
  if (c.shadow) {
    ASSERT_GE(e.shadowPoints.size(), 3u) << "the water beside the boat is not in view";
    EXPECT_LT(meanLuminance(e.shadowPoints), open - 0.03f)
        << "no shadow beside the boat: open water " << open;
  }
  if (c.wake) {
    ASSERT_GE(e.wakePoints.size(), 3u) << "the water astern of the boat is not in view";
    ASSERT_GE(e.besideWake.size(), 3u) << "the water beside the wake is not in view";
    std::vector<glm::vec3> beside;
    for (glm::vec2 p : e.besideWake)
      beside.push_back(trawler::drawn::median(pic.pixels({p - 3.0f, p + 3.0f})));
    const float reference = trawler::drawn::luminance(trawler::drawn::median(beside));
    EXPECT_GT(meanLuminance(e.wakePoints), reference + 0.03f)
        << "no foam of a wake astern: beside it " << reference;
  }
  if (c.clouds) {
    ASSERT_GE(e.skyPoints.size(), 20u) << "too little sky in view";
    std::vector<glm::vec3> sky;
    for (glm::vec2 p : e.skyPoints)
      for (const glm::vec3& px : pic.pixels({p - 2.0f, p + 2.0f})) sky.push_back(px);
    std::size_t white = 0, blue = 0;
    for (const glm::vec3& px : sky) {
      const float lo = std::min({px.x, px.y, px.z}), hi = std::max({px.x, px.y, px.z});
      white += lo > 0.78f && hi - lo < 0.14f ? 1 : 0;
      blue += px.z - px.x > 0.15f ? 1 : 0;
    }
    EXPECT_GT(white * 20, sky.size()) << white << " of " << sky.size() << " sky pixels are cloud white";
    EXPECT_GT(blue * 20, sky.size()) << blue << " of " << sky.size() << " sky pixels are blue sky";
  }

  if (c.clock) {
    ASSERT_TRUE(e.clock) << "no HUD clock named " << c.names.clock;
    auto px = pic.pixels(*e.clock);
    ASSERT_FALSE(px.empty());
    // Glyphs in the text's colour, on something else: neither a missing label nor a filled block.
    const float ink = trawler::drawn::shareNear(px, e.clockColour, 0.12f);
    EXPECT_GT(ink, 0.03f) << "no text of colour " << describe(e.clockColour) << " in " << describe(*e.clock);
    EXPECT_LT(ink, 0.6f) << "the clock's rect " << describe(*e.clock) << " is one block of the text colour";
  }

  if (c.radar) {
    ASSERT_TRUE(e.radar) << "no radar named " << c.names.radar;
    ASSERT_TRUE(e.minimap) << "the radar shows no camera texture";
    auto map = pic.pixels(e.minimap->shrunk(0.2f));
    int watery = 0;
    for (const glm::vec3& p : map) watery += trawler::drawn::looksLikeWater(p) ? 1 : 0;
    EXPECT_GT(watery * 3, static_cast<int>(map.size())) << "the minimap shows no water";
    ASSERT_GE(e.markers.size(), c.markers) << "markers in range on the radar";
    for (const auto& m : e.markers) {
      auto px = pic.pixels(m.box);
      EXPECT_GT(trawler::drawn::shareNear(px, m.colour, 0.15f), 0.08f)
          << "marker " << m.name << " of colour " << describe(m.colour) << " is not at " << describe(m.box);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, DrawnRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DrawnCase>& i) { return i.param.name; });

}  // namespace
