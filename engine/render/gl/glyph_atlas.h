#pragma once
// Rasterised glyphs packed into one coverage picture (8 bits a texel), keyed by character and pixel size,
// so a text costs one texture and a glyph is rasterised once. When the picture is full it starts over
// (generation() changes): whoever placed glyphs from the old one places them again.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/font_face.h"

namespace engine::gl {

struct AtlasGlyph {
  int x = 0, y = 0;           // texel of the top-left corner in the atlas (rows from the top)
  int width = 0, height = 0;  // 0 for a glyph without ink (a space)
  int left = 0, top = 0;      // from the pen and above the baseline, in pixels
  int advance = 0;
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int size = 2048);

  // The glyph, rasterised and packed on first use. Null only when the glyph cannot fit even an empty atlas.
  const AtlasGlyph* glyph(FontFace& font, char32_t c, int px);

  int size() const { return size_; }
  const std::vector<std::uint8_t>& texels() const { return texels_; }
  std::uint32_t generation() const { return generation_; }
  // Rows [dirtyTop, dirtyBottom) changed since the last markClean(); empty when top >= bottom.
  int dirtyTop() const { return dirtyTop_; }
  int dirtyBottom() const { return dirtyBottom_; }
  void markClean() { dirtyTop_ = size_, dirtyBottom_ = 0; }
  std::size_t glyphCount() const { return glyphs_.size(); }
  void clear();

 private:
  bool place(int w, int h, int& x, int& y);
  static std::uint64_t key(char32_t c, int px) { return (static_cast<std::uint64_t>(px) << 32) | c; }

  struct Shelf {
    int y, height, nextX;
  };
  int size_;
  std::vector<std::uint8_t> texels_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  std::uint32_t generation_ = 0;
  int dirtyTop_ = 0, dirtyBottom_ = 0;
};

}  // namespace engine::gl
