/*
 * Checks that pictures survive being written to PNG and read back, and that failed writes and
 * reads explain themselves. Each test gets a folder path of its own, which the setup clears but
 * does not create, so writing has to make the missing folders.
 */
#include "engine/render/gl/png_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using engine::gl::RgbaImage;

class PngFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("trawler-png-" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// Width and height must be at least 2, because the colour steps divide by w - 1 and h - 1. Without
// opaque, the alpha of a 37 by 21 picture runs from 0 to 56, so the test also sees whether colour
// survives under a fully clear pixel.
RgbaImage gradient(int w, int h, bool opaque) {
  RgbaImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = img.at(x, y);
      p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
      p[2] = 77;
      p[3] = opaque ? 255 : static_cast<std::uint8_t>((x + y) % 256);
    }
  return img;
}

TEST_F(PngFiles, RoundTripsPixelsExactlyIntoNewFolders) {
  for (bool opaque : {true, false}) {
    RgbaImage img = gradient(37, 21, opaque);
    fs::path file = dir / "deep" / "er" / (opaque ? "opaque.png" : "alpha.png");
    std::string why;
    ASSERT_TRUE(engine::gl::writePng(file, img, &why)) << why;
    // No .part file may remain beside the finished picture.
    EXPECT_FALSE(fs::exists(file.string() + ".part"));
    auto back = engine::gl::readPng(file, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->height, 21);
    // Exact equality, as PNG is lossless: colour multiplied by alpha on the way would fail here.
    EXPECT_EQ(back->pixels, img.pixels);
  }
}

TEST_F(PngFiles, FailuresSayWhyAndLeaveNothingBehind) {
  std::string why;
  EXPECT_FALSE(engine::gl::writePng(dir / "empty.png", RgbaImage(), &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(fs::exists(dir / "empty.png"));

  // An ofstream does not create folders, so the folder must exist before the blocker file can be
  // written.
  fs::create_directories(dir);
  std::ofstream(dir / "blocker") << "a file where a folder should be";
  EXPECT_FALSE(engine::gl::writePng(dir / "blocker" / "shot.png", gradient(4, 4, true), &why));
  EXPECT_NE(why.find("shot.png"), std::string::npos);

  EXPECT_FALSE(engine::gl::readPng(dir / "missing.png", &why));
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // readPng looks at it.
  std::ofstream(dir / "fake.png") << "not a picture";
  EXPECT_FALSE(engine::gl::readPng(dir / "fake.png", &why));
  EXPECT_NE(why.find("fake.png"), std::string::npos);
}

}  // namespace
