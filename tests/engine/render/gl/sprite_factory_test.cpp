/*
 * Checks the sprites that are drawn by name: each listed name yields a usable shape, loose
 * spellings resolve to the listed names, and unknown names yield a panel. The tests judge shapes
 * by their alpha channel, where a pixel counts as ink above 127.
 */
#include "engine/render/gl/sprite_factory.h"

#include <gtest/gtest.h>

#include "engine/ui/sprite_names.h"

namespace {

using engine::gl::makeSprite;
using engine::gl::Sprite;

// The image must not be empty, as the ink is divided by its pixel count; the caller asserts that
// first.
float inkShare(const Sprite& s) {
  std::size_t ink = 0;
  for (int y = 0; y < s.image.height; ++y)
    for (int x = 0; x < s.image.width; ++x) ink += s.image.at(x, y)[3] > 127 ? 1 : 0;
  return static_cast<float>(ink) / static_cast<float>(s.image.width * s.image.height);
}

TEST(SpriteFactory, EveryNamedSpriteHasAShapeWithRoomAroundIt) {
  for (const std::string& name : engine::spriteNames()) {
    SCOPED_TRACE(name);
    Sprite s = makeSprite(name);
    EXPECT_TRUE(s.known);
    EXPECT_EQ(s.name, name);
    ASSERT_FALSE(s.image.empty());
    const float ink = inkShare(s);
    // The two limits catch a drawing that came out blank and one that fills its whole image.
    EXPECT_GT(ink, 0.02f);
    EXPECT_LT(ink, 0.99f);
    // Nine-slice borders leave a middle to stretch.
    EXPECT_LT(s.border.x + s.border.z, static_cast<float>(s.image.width));
    EXPECT_LT(s.border.y + s.border.w, static_cast<float>(s.image.height));
  }
}

TEST(SpriteFactory, NamesResolveIgnoringCaseSeparatorsAndLeadingWords) {
  // Leading words go only as far as needed: ui_marker_shark keeps its marker part. Some names are
  // plain aliases, such as next for arrow_right, and a name that matches nothing gives an empty
  // string.
  const struct {
    const char* asked;
    const char* drawn;
  } cases[] = {
      {"pause", "pause"},
      {"Pause", "pause"},
      {"btn_pause", "pause"},
      {"icon-coin", "coin"},
      {"Sound On", "sound_on"},
      {"steering_wheel", "wheel"},
      {"throttle_track", "slider_track"},
      {"throttle_handle", "handle"},
      {"ui_marker_shark", "marker_shark"},
      {"next", "arrow_right"},
      {"MiniMap", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::canonicalSpriteName(c.asked), c.drawn) << c.asked;
}

// The headless check and the window read one name table: every name it accepts has a drawing, and no drawing
// is out of its reach.
TEST(SpriteFactory, DrawsExactlyTheNamesTheTableHolds) {
  EXPECT_EQ(engine::gl::drawnSpriteNames(), engine::spriteNames());
}

TEST(SpriteFactory, AnUnknownNameGetsTheRoundedPanelReadyForSlicing) {
  Sprite s = makeSprite("no_such_picture_here");
  // The fallback can be used like any sprite, so this flag and the name are what tell the caller
  // that the request was not met.
  EXPECT_FALSE(s.known);
  EXPECT_EQ(s.name, "panel");
  EXPECT_GT(s.border.x, 0.0f);
  // Rounded: the corner texel is clear, the middle is solid white.
  EXPECT_EQ(s.image.at(0, 0)[3], 0);
  const auto* mid = s.image.at(s.image.width / 2, s.image.height / 2);
  EXPECT_EQ(mid[3], 255);
  EXPECT_EQ(mid[0], 255);
}

// The radar's markers must differ by shape, not colour alone.
TEST(SpriteFactory, RadarMarkersDifferInShape) {
  const char* names[] = {"marker_spot", "marker_shark", "marker_finish"};
  std::vector<Sprite> s;
  for (const char* n : names) s.push_back(makeSprite(n));
  for (std::size_t a = 0; a < s.size(); ++a)
    for (std::size_t b = a + 1; b < s.size(); ++b) {
      // The pixels are compared at equal coordinates, which needs images of the same width.
      ASSERT_EQ(s[a].image.width, s[b].image.width);
      std::size_t both = 0, either = 0;
      for (int y = 0; y < s[a].image.height; ++y)
        for (int x = 0; x < s[a].image.width; ++x) {
          bool ia = s[a].image.at(x, y)[3] > 127, ib = s[b].image.at(x, y)[3] > 127;
          both += ia && ib;
          either += ia || ib;
        }
      // Shared ink over combined ink: two shapes of 100 pixels that share 80 give 80 / 120 = 0.67
      // and pass, while 90 shared give 90 / 110 = 0.82 and fail. Two blank images give 0 / 0,
      // which is not less than 0.7 and so fails too.
      EXPECT_LT(static_cast<double>(both) / static_cast<double>(either), 0.7)
          << names[a] << " vs " << names[b];
    }
}

TEST(SpriteFactory, TheSameNameDrawsTheSamePixels) {
  // The drawing must not depend on chance or on earlier calls, and both spellings must lead to one
  // sprite.
  EXPECT_EQ(makeSprite("anchor").image.pixels, makeSprite("Anchor").image.pixels);
}

}  // namespace
