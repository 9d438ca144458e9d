/*
 * Packs glyph bitmaps left to right on shelves stacked from the top. glyph() looks in the cache,
 * else rasterises, has place() find room, copies the coverage in and widens the dirty rows, which
 * the texture upload reads and resets with markClean(). A returned pointer lasts until the next
 * clear(), which glyph() itself calls when room runs out.
 */
#include "engine/render/gl/glyph_atlas.h"

#include <algorithm>

namespace engine::gl {
namespace {
constexpr int kPadding = 1;  // keeps neighbours out of a glyph's filtered edge
}

GlyphAtlas::GlyphAtlas(int size) : size_(size), texels_(static_cast<std::size_t>(size) * size, 0) {
  clear();
}

void GlyphAtlas::clear() {
  std::fill(texels_.begin(), texels_.end(), 0);
  shelves_.clear();
  glyphs_.clear();
  nextShelfY_ = 0;
  ++generation_;
  // All rows count as changed, since a texture made from the atlas still holds the old glyphs.
  dirtyTop_ = 0;
  dirtyBottom_ = size_;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
  // A glyph 19 rows high needs 20 with padding and accepts shelves of 20 to 30 rows; at 31, 62 >
  // 60 rules the shelf out.
  const int pw = w + kPadding, ph = h + kPadding;
  if (pw > size_ || ph > size_) return false;
  // The lowest shelf that is tall enough without wasting more than a third of its height.
  for (Shelf& s : shelves_)
    if (s.height >= ph && s.height * 2 <= ph * 3 && s.nextX + pw <= size_) {
      x = s.nextX, y = s.y;
      s.nextX += pw;
      return true;
    }
  if (nextShelfY_ + ph > size_) return false;
  shelves_.push_back({nextShelfY_, ph, pw});
  x = 0, y = nextShelfY_;
  nextShelfY_ += ph;
  return true;
}

const AtlasGlyph* GlyphAtlas::glyph(FontFace& font, char32_t c, int px) {
  px = FontFace::clampPixels(px);
  if (auto it = glyphs_.find(key(c, px)); it != glyphs_.end()) return &it->second;
  FontFace::Bitmap b = font.render(c, px);
  AtlasGlyph g;
  g.width = b.width, g.height = b.height, g.left = b.left, g.top = b.top;
  g.advance = font.advance(c, px);
  if (g.width > 0 && g.height > 0) {
    if (!place(g.width, g.height, g.x, g.y)) {
      clear();
      if (!place(g.width, g.height, g.x, g.y)) return nullptr;
    }
    for (int row = 0; row < g.height; ++row)
      std::copy_n(&b.alpha[static_cast<std::size_t>(row) * g.width], g.width,
                  &texels_[static_cast<std::size_t>(g.y + row) * size_ + g.x]);
    dirtyTop_ = std::min(dirtyTop_, g.y);
    dirtyBottom_ = std::max(dirtyBottom_, g.y + g.height);
  }
  return &glyphs_.emplace(key(c, px), g).first->second;
}

}  // namespace engine::gl
