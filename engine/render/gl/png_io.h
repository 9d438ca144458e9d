#pragma once
// PNG files through libpng: screenshots out, and back in for the tests that check them.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/gl/rgba_image.h"

namespace engine::gl {

// Writes an 8-bit RGBA PNG (RGB when every pixel is opaque). Creates missing parent folders. False with the
// reason on failure; a half-written file is removed, so a path never holds a broken picture.
bool writePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error);
// Reads any PNG as 8-bit RGBA; nullopt with the reason when the file is missing or not a valid PNG.
std::optional<RgbaImage> readPng(const std::filesystem::path& file, std::string* error);

}  // namespace engine::gl
