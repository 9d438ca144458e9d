/*
 * Checks the path from UTF-8 bytes to placed glyphs: decoding, line breaking, alignment and
 * measuring. A metrics source with fixed widths stands in for a font, so each expected position
 * can be worked out by hand. Pens are measured from the bottom left of the box with y up, so later
 * lines have smaller y.
 */
#include "engine/render/gl/text_layout.h"

#include <gtest/gtest.h>

namespace {

using engine::Text;
using engine::gl::decodeUtf8;
using engine::gl::layoutText;

// Latin characters 10 wide, CJK 20, no kerning; 18 up, 6 down, 24 between baselines.
class FixedMetrics : public engine::gl::GlyphMetricsSource {
 public:
  // The width follows the layout's own rule for characters that may break anywhere, so the two
  // cannot disagree on what counts as wide.
  float advance(char32_t c) override { return engine::gl::breaksAnywhere(c) ? 20.0f : 10.0f; }
  float kerning(char32_t, char32_t) override { return 0.0f; }
  float ascent() override { return 18.0f; }
  // Negative because it lies below the baseline; 18 + 6 equals the line skip, so lines stack
  // without a gap.
  float descent() override { return -6.0f; }
  float lineSkip() override { return 24.0f; }
};

std::u32string lineTexts(const engine::gl::TextBlock& b) {
  // The glyphs joined, with '|' where a new baseline starts.
  std::u32string out;
  for (std::size_t i = 0; i < b.glyphs.size(); ++i) {
    // Glyphs of one line share exactly the same pen y, so a plain comparison finds the breaks.
    // Spaces do not show in the result because the layout makes no glyphs for them.
    if (i > 0 && b.glyphs[i].pen.y != b.glyphs[i - 1].pen.y) out += U'|';
    out += b.glyphs[i].codepoint;
  }
  return out;
}

// Each byte that cannot be decoded becomes one U+FFFD, and decoding goes on with the next byte.
// The literal with \xFF is split because the b after it would otherwise be read as part of the hex
// escape.
TEST(TextLayout, DecodesUtf8AndMarksMalformedBytes) {
  const struct {
    std::string in;
    std::u32string out;
  } cases[] = {
      {"Time 60", U"Time 60"},
      {"千克鱼被收集", U"千克鱼被收集"},
      {"\xF0\x9F\x90\x9F", U"\U0001F41F"},
      {"a\xFF"
       "b",
       U"a\uFFFDb"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // an overlong slash
      {"\xE5\x8D", U"\uFFFD\uFFFD"},            // cut short
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.in;
}

TEST(TextLayout, WrapsBetweenWordsAndBetweenChineseCharacters) {
  FixedMetrics m;
  // Worked widths: "catch the" takes 90 of 100 and "fish" no longer fits; "3千克" takes 10 + 20 + 20
  // = 50 and just fits. In the comma case 你好 fills the 40, but the comma may not start a line, so
  // 好 moves down with it.
  const struct {
    std::u32string text;
    float width;
    std::u32string lines;
  } cases[] = {
      {U"catch the fish", 100, U"catchthe|fish"},
      {U"catch the fish", 1000, U"catchthefish"},
      {U"千克鱼被收集", 60, U"千克鱼|被收集"},
      {U"3千克鱼被收集", 50, U"3千克|鱼被|收集"},  // exactly full fits
      {U"你好，世界", 40, U"你|好，|世界"},        // the comma never starts a line
      {U"abcdefghij", 45, U"abcd|efgh|ij"},        // a word wider than the box is cut
      {U"one\ntwo", 1000, U"one|two"},
  };
  for (const auto& c : cases) {
    auto b = layoutText(c.text, m, {c.width, 100}, Text::Alignment::UpperLeft);
    EXPECT_EQ(lineTexts(b), c.lines) << "width " << c.width;
    // Holds for the cut word as well: four letters take 40 of 45, and a fifth would reach 50.
    for (const auto& g : b.glyphs) EXPECT_LE(g.pen.x + m.advance(g.codepoint), c.width);
  }
}

TEST(TextLayout, AlignsInTheBox) {
  FixedMetrics m;
  const glm::vec2 box(200, 100);
  // The text is 40 wide and 24 high, and its baseline lies 18 below its top. Centred, the top is
  // at (100 + 24) / 2 = 62 and the baseline at 44; at the lower right the top is at 24 and the
  // baseline at 6.
  const struct {
    Text::Alignment a;
    float x;  // the first pen
    float baseline;
  } cases[] = {
      {Text::Alignment::UpperLeft, 0, 100 - 18},
      {Text::Alignment::MiddleCenter, (200 - 40) / 2.0f, (100 + 24) / 2.0f - 18},
      {Text::Alignment::LowerRight, 200 - 40, 24 - 18},
  };
  for (const auto& c : cases) {
    auto b = layoutText(U"中文", m, box, c.a);
    ASSERT_EQ(b.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(b.glyphs[0].pen.x, c.x);
    EXPECT_FLOAT_EQ(b.glyphs[0].pen.y, c.baseline);
    EXPECT_FLOAT_EQ(b.glyphs[1].pen.x, c.x + 20);
  }
}

TEST(TextLayout, MeasuresTheBlockWithoutTrailingSpaces) {
  FixedMetrics m;
  auto b = layoutText(U"ab  \ncdef", m, {1000, 100}, Text::Alignment::UpperLeft);
  EXPECT_EQ(b.lines, 2);
  EXPECT_FLOAT_EQ(b.size.x, 40);
  // One line's ascent and descent plus one line skip, 48 in all, because the skip counts only
  // between lines.
  EXPECT_FLOAT_EQ(b.size.y, 18 + 6 + 24);
  EXPECT_TRUE(layoutText(U"", m, {100, 100}, Text::Alignment::UpperLeft).glyphs.empty());
}

}  // namespace
