/*
 * Finds a font file, opens it at the pixel sizes asked for and turns single glyphs into trimmed
 * coverage bitmaps. openPreferred() tries the configured file first and falls back to
 * findCjkFont(); both ways end in open(), which proves the face usable by loading one size. After
 * that the measuring and drawing methods get their font from at(), which keeps a limited set of
 * sizes open and closes the one unused for longest. A pointer from at() may therefore be closed by
 * a later call and must not be kept.
 */
#include "engine/render/gl/font_face.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"

namespace engine::gl {
namespace {

// Characters every Chinese text of the game needs: a face without them would show boxes.
constexpr FcChar32 kProbe[] = {0x4E2D, 0x9C7C, 0x91D1, 0x5E01};  // 中 鱼 金 币

// The character set belongs to the pattern, so it is read here and not freed.
bool coversProbe(FcPattern* font) {
  FcCharSet* set = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &set) != FcResultMatch || !set) return false;
  for (FcChar32 c : kProbe)
    if (!FcCharSetHasChar(set, c)) return false;
  return true;
}

std::optional<FontLocation> locationOf(FcPattern* font) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  // The index stays 0, the first face, when the pattern does not give one.
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  // Copies the path into a string, since the pattern's own text goes away with the font set.
  return FontLocation{reinterpret_cast<const char*>(file), index};
}

}  // namespace

std::optional<FontLocation> findCjkFont(std::string* why) {
  if (!FcInit()) {
    if (why) *why = "fontconfig does not start";
    return std::nullopt;
  }
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // The list is ordered by closeness to the pattern, so the first font that passes the probe is
  // also the best match.
  FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  std::optional<FontLocation> best, any;
  if (sorted) {
    for (int i = 0; i < sorted->nfont && !best; ++i) {
      FcPattern* f = sorted->fonts[i];
      auto where = locationOf(f);
      // Fontconfig may still list a file that has since been removed, so its presence is checked.
      if (!where || !std::filesystem::exists(where->path)) continue;
      if (!any) any = where;
      if (coversProbe(f)) best = where;
    }
    FcFontSetDestroy(sorted);
  }
  FcPatternDestroy(pattern);
  if (best) return best;
  if (any) {
    // Here a font is returned and a reason is set as well; openPreferred() logs that reason as a
    // warning.
    if (why) *why = "no installed font has Chinese glyphs (install fonts-wqy-microhei); using " + any->path;
    return any;
  }
  if (why) *why = "fontconfig knows no font at all";
  return std::nullopt;
}

std::unique_ptr<FontFace> FontFace::open(const FontLocation& where, std::string* error) {
  // SDL2_ttf counts its starts. A failed start returns before a FontFace exists, so the
  // destructor's TTF_Quit() runs only for starts that succeeded.
  if (TTF_Init() != 0) {
    if (error) *error = std::string("SDL2_ttf does not start: ") + TTF_GetError();
    return nullptr;
  }
  std::unique_ptr<FontFace> face(new FontFace());
  face->where_ = where;
  if (!face->at(32)) {
    if (error) *error = "cannot open the font " + where.path + ": " + TTF_GetError();
    return nullptr;  // the destructor balances TTF_Init
  }
  return face;
}

std::unique_ptr<FontFace> FontFace::openPreferred(const std::string& fontFile, std::string* error) {
  if (!fontFile.empty()) {
    std::string why;
    if (auto f = open(FontLocation{fontFile, 0}, &why)) return f;
    log("text: the font setting names " + fontFile + ", which does not open (" + why +
        "); using the system's");
  }
  std::string why;
  auto where = findCjkFont(&why);
  if (!where) {
    if (error) *error = why;
    return nullptr;
  }
  if (!why.empty()) log("text: " + why);
  return open(*where, error);
}

FontFace::~FontFace() {
  // The fonts have to be closed before TTF_Quit(), which may shut the library down under them.
  for (auto& [px, f] : sizes_) TTF_CloseFont(f);
  TTF_Quit();
}

int FontFace::clampPixels(int px) {
  return std::clamp(px, kMinPixels, kMaxPixels);
}

TTF_Font* FontFace::at(int px) {
  px = clampPixels(px);
  auto it = sizes_.find(px);
  // Moves the size to the back of the list, whether or not it is open yet.
  std::erase(recent_, px);
  recent_.push_back(px);
  if (it != sizes_.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(where_.path.c_str(), px, where_.index);
  if (!f) {
    // Takes the failed size out again, so that recent_ and sizes_ hold the same sizes.
    std::erase(recent_, px);
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  TTF_SetFontKerning(f, 1);
  sizes_[px] = f;
  // Opening a 25th size closes the one at the front. The new size is at the back, so it is never
  // the one closed.
  while (recent_.size() > kOpenSizes) {
    int old = recent_.front();
    recent_.erase(recent_.begin());
    TTF_CloseFont(sizes_[old]);
    sizes_.erase(old);
  }
  return f;
}

FontFace::Metrics FontFace::metrics(int px) {
  TTF_Font* f = at(px);
  if (!f) return {};
  return {TTF_FontAscent(f), TTF_FontDescent(f), TTF_FontLineSkip(f)};
}

int FontFace::advance(char32_t c, int px) {
  TTF_Font* f = at(px);
  int minx, maxx, miny, maxy, adv = 0;
  // A failure gives 0, so the pen does not move for that character.
  if (!f || TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &adv) != 0) return 0;
  return adv;
}

int FontFace::kerning(char32_t left, char32_t right, int px) {
  TTF_Font* f = at(px);
  return f ? TTF_GetFontKerningSizeGlyphs32(f, left, right) : 0;
}

bool FontFace::hasGlyph(char32_t c) {
  // Which characters a face has does not depend on the size; 32 is the size open() loaded.
  TTF_Font* f = at(32);
  return f && TTF_GlyphIsProvided32(f, c) != 0;
}

FontFace::Bitmap FontFace::render(char32_t c, int px) {
  Bitmap out;
  TTF_Font* f = at(px);
  if (!f) return out;
  int minx = 0, maxx, miny, maxy, adv;
  if (TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &adv) != 0) return out;
  // Drawn in white, so the coverage is in the alpha channel alone.
  SDL_Surface* s = TTF_RenderGlyph32_Blended(f, c, SDL_Color{255, 255, 255, 255});
  if (!s) return out;
  // alphaAt() below reads 32-bit pixels with alpha in the top byte, so another layout is converted
  // first.
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!converted) return out;
    s = converted;
  }
  SDL_LockSurface(s);
  // The surface starts at the pen (or further left for a glyph that reaches back) with the baseline at the
  // font's ascent; trim it to the ink.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  auto alphaAt = [&](int x, int y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    return static_cast<std::uint8_t>(row[x] >> 24);
  };
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (alphaAt(x, y)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  // A glyph without ink, such as a space, leaves x1 at -1, and the empty bitmap is returned.
  if (x1 >= x0) {
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    // With minx = -2 and ink from column 0, left is -2; with minx = 3 and ink from column 3, it is
    // 3.
    out.left = std::min(0, minx) + x0;
    // Surface rows count downwards: with an ascent of 30 and the first ink in row 8, the top is 22
    // above the baseline.
    out.top = TTF_FontAscent(f) - y0;
    out.alpha.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.alpha[static_cast<std::size_t>(y) * out.width + x] = alphaAt(x0 + x, y0 + y);
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return out;
}

}  // namespace engine::gl
