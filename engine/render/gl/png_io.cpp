/*
 * Writes and reads pictures through libpng's simplified API, with RGBA of 8 bits a channel in
 * memory. writePng() checks the picture, makes the folder, drops the alpha channel if allOpaque()
 * finds it unused, and moves the finished file into place. readPng() takes the size from the
 * header before it allocates and decodes. Both report failure by return value and fill `error`
 * only when the caller passed one.
 */
#include "engine/render/gl/png_io.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine::gl {
namespace {

bool allOpaque(const RgbaImage& image) {
  for (std::size_t i = 3; i < image.pixels.size(); i += 4)
    if (image.pixels[i] != 255) return false;
  return true;
}

}  // namespace

bool writePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // libpng gets a bare pointer and works out the length from width and height, so a shorter pixel
  // buffer would be read past its end.
  if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    return fail("no picture to write to " + file.string());
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return fail("cannot create the folder of " + file.string() + ": " + ec.message());

  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  const bool opaque = allOpaque(image);
  png.format = PNG_FORMAT_RGBA;

  // Written beside the target and renamed, so a reader never sees a partial file.
  std::filesystem::path tmp = file;
  tmp += ".part";
  std::FILE* out = std::fopen(tmp.c_str(), "wb");
  if (!out) return fail("cannot write " + file.string() + ": " + std::strerror(errno));
  std::vector<std::uint8_t> rgb;
  const void* data = image.pixels.data();
  // Nothing is lost by dropping an alpha of 255 everywhere: readPng() asks for RGBA and libpng
  // fills in 255 again.
  if (opaque) {
    png.format = PNG_FORMAT_RGB;
    rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    for (std::size_t i = 0, j = 0; i < image.pixels.size(); i += 4, j += 3) {
      rgb[j] = image.pixels[i];
      rgb[j + 1] = image.pixels[i + 1];
      rgb[j + 2] = image.pixels[i + 2];
    }
    data = rgb.data();
  }
  int ok = png_image_write_to_stdio(&png, out, 0, data, 0, nullptr);
  std::string why = ok ? "" : std::string(png.message);
  png_image_free(&png);
  // Buffered bytes may reach the disk only at the close, so a full disk can first show here. The
  // close runs even after a failed write, whose own message is then kept.
  if (std::fclose(out) != 0 && ok) {
    ok = 0;
    why = std::strerror(errno);
  }
  if (!ok) {
    std::filesystem::remove(tmp, ec);
    return fail("cannot write " + file.string() + ": " + why);
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return fail("cannot write " + file.string() + ": " + ec.message());
  }
  return true;
}

std::optional<RgbaImage> readPng(const std::filesystem::path& file, std::string* error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) {
    if (error) *error = "cannot read " + file.string() + ": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  // Set between the two calls, this makes libpng convert whatever the file holds, grey or palette
  // included, to four bytes a pixel.
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image(static_cast<int>(png.width), static_cast<int>(png.height));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    if (error) *error = "cannot read " + file.string() + ": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  // No png_image_free() is needed here, as a finished read has already released libpng's state.
  return image;
}

}  // namespace engine::gl
