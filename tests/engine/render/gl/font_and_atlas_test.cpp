/*
 * Checks finding and opening a font with Chinese glyphs, rendering from it, and packing its glyphs
 * into an atlas. The fixture opens the installed system font anew for each test, so the tests need
 * a real font on the machine. The atlas tests draw glyphs through that font and watch the
 * generation number, which rises when a full atlas starts over.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/gl/font_face.h"
#include "engine/render/gl/glyph_atlas.h"

namespace {

using engine::gl::FontFace;
using engine::gl::GlyphAtlas;

// The project installs a CJK font (fonts-wqy-microhei); the game's Chinese texts depend on finding it.
class Fonts : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests can use the font
  // without checking it.
  void SetUp() override {
    std::string why;
    auto where = engine::gl::findCjkFont(&why);
    ASSERT_TRUE(where) << why;
    EXPECT_TRUE(why.empty()) << why;
    font = FontFace::open(*where, &why);
    ASSERT_TRUE(font) << why;
  }
  std::unique_ptr<FontFace> font;
};

TEST_F(Fonts, TheSystemFontHasTheGameChineseGlyphs) {
  for (char32_t c : U"千克鱼被收集金币时间") {
    // The loop runs over a string literal, whose closing zero is an element too.
    if (c == 0) continue;
    EXPECT_TRUE(font->hasGlyph(c)) << static_cast<unsigned>(c);
  }
  FontFace::Bitmap b = font->render(U'鱼', 32);
  EXPECT_GT(b.width, 16);
  EXPECT_GT(b.height, 16);
  EXPECT_GT(b.top, 16);  // most of a Chinese character stands above the baseline
  EXPECT_GE(font->advance(U'鱼', 32), 28);
}

TEST_F(Fonts, ABadFontSettingFallsBackToTheSystemFont) {
  std::string why;
  auto f = FontFace::openPreferred("/nonexistent/font.ttf", &why);
  ASSERT_TRUE(f) << why;
  EXPECT_NE(f->location().path, "/nonexistent/font.ttf");
  // Unlike openPreferred, open does not fall back: it fails, and its message must name the path.
  EXPECT_FALSE(FontFace::open({"/nonexistent/font.ttf", 0}, &why));
  EXPECT_NE(why.find("/nonexistent/font.ttf"), std::string::npos);
}

TEST_F(Fonts, AtlasPacksGlyphsOnceWithoutOverlap) {
  GlyphAtlas atlas(512);
  std::vector<const engine::gl::AtlasGlyph*> placed;
  const std::u32string text = U"Trawler 千克鱼被收集 0123456789";
  for (int px : {18, 32, 48})
    for (char32_t c : text) placed.push_back(atlas.glyph(*font, c, px));
  // Still the first generation, so no restart came between the requests and all the entries
  // compared below belong to one layout.
  EXPECT_EQ(atlas.generation(), 1u);
  // Asking again gives the same entry, not a second copy.
  EXPECT_EQ(atlas.glyph(*font, U'鱼', 32), atlas.glyph(*font, U'鱼', 32));
  std::set<std::pair<int, int>> seen;
  for (std::size_t i = 0; i < placed.size(); ++i)
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const auto* a = placed[i];
      const auto* b = placed[j];
      // Repeated characters give the same entry, and glyphs without pixels take no room, so
      // neither can count as an overlap.
      if (a == b || !a->width || !b->width) continue;
      // Two boxes are apart when one ends at or before the start of the other on either axis;
      // touching edges are allowed.
      bool apart = a->x + a->width <= b->x || b->x + b->width <= a->x || a->y + a->height <= b->y ||
                   b->y + b->height <= a->y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  const auto* space = atlas.glyph(*font, U' ', 32);
  EXPECT_EQ(space->width, 0);
  EXPECT_GT(space->advance, 0);
}

TEST_F(Fonts, AFullAtlasStartsOverAndKeepsWorking) {
  GlyphAtlas atlas(128);
  const std::uint32_t first = atlas.generation();
  // Sixty full cells of 40 by 40 would need 96000 texels, while the atlas has 16384, so it has to
  // start over on the way, and each request must still succeed.
  for (char32_t c = 0x4E00; c < 0x4E00 + 60; ++c) ASSERT_NE(atlas.glyph(*font, c, 40), nullptr);
  EXPECT_GT(atlas.generation(), first);
  EXPECT_LT(atlas.glyphCount(), 60u);
  // Too big even for an empty atlas: refused, not corrupted.
  EXPECT_EQ(atlas.glyph(*font, U'鱼', 256), nullptr);
}

}  // namespace
