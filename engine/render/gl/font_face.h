#pragma once
// The font text is drawn with: found through fontconfig (a face that has Chinese glyphs), or the file the
// `fontFile` setting names, and rasterised per pixel size through SDL2_ttf.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _TTF_Font;

namespace engine::gl {

struct FontLocation {
  std::string path;
  int index = 0;  // face inside a collection (.ttc)
};

// A sans-serif face with the CJK glyphs the game's texts use, as fontconfig knows it; without one, any face
// fontconfig has (Latin text then still shows). nullopt with the reason when fontconfig finds nothing.
std::optional<FontLocation> findCjkFont(std::string* why);

class FontFace {
 public:
  // Opens the face (and SDL2_ttf with it). Null with the reason when the file is missing or no font.
  static std::unique_ptr<FontFace> open(const FontLocation& where, std::string* error);
  // The named file when it opens, else fontconfig's CJK face; logs a line for a file that does not open.
  static std::unique_ptr<FontFace> openPreferred(const std::string& fontFile, std::string* error);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  static constexpr int kMinPixels = 4;
  static constexpr int kMaxPixels = 256;
  static int clampPixels(int px);

  struct Metrics {
    int ascent = 0;    // baseline to the top of the tallest glyphs
    int descent = 0;   // baseline to the bottom, negative
    int lineSkip = 0;  // baseline to baseline
  };
  Metrics metrics(int px);
  int advance(char32_t c, int px);
  int kerning(char32_t left, char32_t right, int px);
  bool hasGlyph(char32_t c);

  // A glyph's coverage, trimmed to its ink: `left` from the pen, `top` above the baseline (y up).
  struct Bitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> alpha;  // row by row from the top
  };
  Bitmap render(char32_t c, int px);
  const FontLocation& location() const { return where_; }

 private:
  FontFace() = default;
  _TTF_Font* at(int px);

  FontLocation where_;
  std::map<int, _TTF_Font*> sizes_;
  std::vector<int> recent_;  // sizes, most recently used last, to close the oldest beyond kOpenSizes
  static constexpr std::size_t kOpenSizes = 24;
};

}  // namespace engine::gl
