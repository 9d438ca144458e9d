/*
 * Turns text into positioned glyphs in two passes. layoutText first splits at newlines and has
 * breakParagraph cut each paragraph into Line ranges with measured widths; only then are the
 * block's height and each line's start known, and the second pass walks the ranges placing glyphs.
 * Both passes add up advances and kerning the same way, so a line's measured width matches where
 * its glyphs land. decodeUtf8 supplies the code points and is called separately.
 */
#include "engine/render/gl/text_layout.h"

#include <algorithm>

namespace engine::gl {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

// Closing punctuation stays with the character before it.
bool noBreakBefore(char32_t c) {
  switch (c) {
    case U'，':
    case U'。':
    case U'、':
    case U'：':
    case U'；':
    case U'！':
    case U'？':
    case U'）':
    case U'》':
    case U'」':
    case U'”':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U')':
    case U':':
      return true;
    default:
      return false;
  }
}

// The range keeps trailing spaces, but width leaves them out, so they do not shift centred or
// right-aligned text.
struct Line {
  std::size_t begin = 0, end = 0;  // into the text
  float width = 0.0f;
};

float widthOf(std::u32string_view t, std::size_t begin, std::size_t end, GlyphMetricsSource& font) {
  float w = 0.0f;
  for (std::size_t i = begin; i < end; ++i) {
    w += font.advance(t[i]);
    if (i + 1 < end) w += font.kerning(t[i], t[i + 1]);
  }
  return w;
}

// Drops trailing spaces from a line's measured extent.
std::size_t trimEnd(std::u32string_view t, std::size_t begin, std::size_t end) {
  while (end > begin && isSpace(t[end - 1])) --end;
  return end;
}

// Greedy wrapping. With advances of 10, no kerning and maxWidth 50, "aaa bbb" overflows at the
// second b (60): the line is cut at index 4 with width 30, and the next starts with "bb" already
// counted as 20.
void breakParagraph(std::u32string_view t, std::size_t begin, std::size_t end, GlyphMetricsSource& font,
                    float maxWidth, bool wrap, std::vector<Line>& out) {
  if (!wrap || maxWidth <= 0.0f) {
    std::size_t e = trimEnd(t, begin, end);
    out.push_back({begin, end, widthOf(t, begin, e, font)});
    return;
  }
  std::size_t lineStart = begin;
  std::size_t lastBreak = std::string::npos;  // a position a new line may start at
  float width = 0.0f;
  for (std::size_t i = begin; i < end; ++i) {
    const char32_t c = t[i];
    if (i > lineStart) {
      if (isSpace(t[i - 1]) && !isSpace(c))
        lastBreak = i;
      else if ((breaksAnywhere(c) || breaksAnywhere(t[i - 1])) && !noBreakBefore(c) && !isSpace(c))
        lastBreak = i;
    }
    float add = font.advance(c) + (i > lineStart ? font.kerning(t[i - 1], c) : 0.0f);
    // Spaces never force a break; they may hang past the edge. Requiring i > lineStart puts at
    // least one character on each line, even in a box narrower than a glyph.
    if (width + add > maxWidth && i > lineStart && !isSpace(c)) {
      // Break at the last opportunity, or inside the word when it alone is too wide.
      std::size_t cut = (lastBreak != std::string::npos && lastBreak > lineStart) ? lastBreak : i;
      std::size_t e = trimEnd(t, lineStart, cut);
      out.push_back({lineStart, cut, widthOf(t, lineStart, e, font)});
      lineStart = cut;
      while (lineStart < end && isSpace(t[lineStart])) ++lineStart;
      lastBreak = std::string::npos;
      // Measured afresh from the new start through c, because kerning against the previous line's
      // last character no longer applies.
      width = widthOf(t, lineStart, i + 1, font);
      if (lineStart > i) width = 0.0f;
      continue;
    }
    width += add;
  }
  // Runs for an empty paragraph too, so a blank line still takes up height.
  std::size_t e = trimEnd(t, lineStart, end);
  out.push_back({lineStart, end, widthOf(t, lineStart, e, font)});
}

}  // namespace

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(kReplacement);
      // Skips only one byte, so what follows is decoded afresh: E4 41 gives U+FFFD and then A.
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits; each continuation byte adds six more. E4 B8 AD becomes
    // U+4E2D.
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (cb & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

bool breaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

TextBlock layoutText(std::u32string_view text, GlyphMetricsSource& font, glm::vec2 box,
                     Text::Alignment alignment, bool wrap) {
  std::vector<Line> lines;
  std::size_t start = 0;
  // Going one past the end closes the last paragraph, so empty text yields one line and a final
  // newline adds an empty one.
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == U'\n') {
      std::size_t end = (i > start && text[i - 1] == U'\r') ? i - 1 : i;
      breakParagraph(text, start, end, font, box.x, wrap, lines);
      start = i + 1;
    }

  TextBlock block;
  block.lines = static_cast<int>(lines.size());
  const float skip = font.lineSkip();
  const float ascent = font.ascent();
  const float descent = font.descent();
  // The block runs from the first line's ascent to the last line's descent.
  const float height = ascent - descent + skip * static_cast<float>(std::max(0, block.lines - 1));
  float widest = 0.0f;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  block.size = {widest, block.lines ? height : 0.0f};

  // Relies on the enum listing alignments row by row, three to a row: 5 gives column 2, row 1.
  const int a = static_cast<int>(alignment);
  const int column = a % 3;  // 0 left, 1 centre, 2 right
  const int row = a / 3;     // 0 upper, 1 middle, 2 lower
  // With y up, box.y 100 and height 40, the top lies at 100, 70 or 40. Nothing is clamped, so a
  // taller block spills out of the box.
  float top = row == 0 ? box.y : row == 1 ? (box.y + height) * 0.5f : height;
  float baseline = top - ascent;
  for (const Line& l : lines) {
    float x = column == 0 ? 0.0f : column == 1 ? (box.x - l.width) * 0.5f : box.x - l.width;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      const char32_t c = text[i];
      if (i > l.begin) x += font.kerning(text[i - 1], c);
      // A space emits no glyph but still moves the pen below.
      if (!isSpace(c)) block.glyphs.push_back({c, {x, baseline}});
      x += font.advance(c);
    }
    baseline -= skip;
  }
  return block;
}

}  // namespace engine::gl
