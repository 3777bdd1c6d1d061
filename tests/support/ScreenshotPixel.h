#pragma once
// Reads back a screenshot the binary wrote and checks one pixel's colour
// (image rows counted from the top), within a tolerance per channel.
#include "engine/image/PngTexture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace heist::test {

inline void ExpectScreenshotPixel(const std::filesystem::path& png, int px, int py, int r, int g, int b,
                                  const std::string& run_output) {
  TexturePtr img = LoadPngTexture(png.string());
  ASSERT_TRUE(img && img->valid()) << run_output;
  ASSERT_EQ(img->width, 1080);
  size_t at = (static_cast<size_t>(py) * img->width + px) * 4;
  EXPECT_NEAR(img->pixels[at], r, 12);
  EXPECT_NEAR(img->pixels[at + 1], g, 12);
  EXPECT_NEAR(img->pixels[at + 2], b, 12);
}

}  // namespace heist::test
