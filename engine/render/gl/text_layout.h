#pragma once
// Where each character of a label goes: UTF-8 decoded, broken into lines at newlines and, when a line is
// wider than its box, between words (between any two CJK characters, which have no spaces), then aligned in
// the box. Pure arithmetic over a font's metrics, so it is the same for every backend and testable alone.
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text.h"

namespace engine::gl {

// Malformed bytes decode as U+FFFD, one per bad sequence; nothing is dropped silently.
std::u32string decodeUtf8(std::string_view text);

class GlyphMetricsSource {
 public:
  virtual ~GlyphMetricsSource() = default;
  virtual float advance(char32_t c) = 0;
  virtual float kerning(char32_t left, char32_t right) = 0;
  virtual float ascent() = 0;
  virtual float descent() = 0;  // negative
  virtual float lineSkip() = 0;
};

struct PlacedGlyph {
  char32_t codepoint;
  glm::vec2 pen;  // the glyph's origin on its baseline, from the box's bottom-left corner, y up
};

struct TextBlock {
  std::vector<PlacedGlyph> glyphs;  // without spaces and line breaks
  int lines = 0;
  glm::vec2 size{0.0f};  // the widest line by the lines' total height
};

// True for characters that allow a line break before them without a space (CJK ideographs, kana, hangul,
// full-width punctuation that may start a line).
bool breaksAnywhere(char32_t c);

// `box` is the label's size in the same units as the metrics; wrap = false keeps each line whole.
TextBlock layoutText(std::u32string_view text, GlyphMetricsSource& font, glm::vec2 box,
                     Text::Alignment alignment, bool wrap = true);

}  // namespace engine::gl
