// What the splash looks like through the heist binary's renderer: dark while
// the logo layer is still fading in, then the logo on its white ground.
#include "engine/image/PngTexture.h"
#include "engine/image/Texture.h"
#include "support/RunHeist.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace heist::test {
namespace {

namespace fs = std::filesystem;

// RGB at (x, y) counted from the bottom-left, as the screen counts.
glm::ivec3 Rgb(const Texture& t, int x, int y) {
  const size_t i = (static_cast<size_t>(t.height - 1 - y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
  return {t.pixels[i], t.pixels[i + 1], t.pixels[i + 2]};
}

bool Near(const glm::ivec3& got, const glm::ivec3& want) {
  return std::abs(got.x - want.x) <= 16 && std::abs(got.y - want.y) <= 16 && std::abs(got.z - want.z) <= 16;
}

TEST(SplashShotTest, TheLogoFadesInOverTheDarkThenStandsOnWhite) {
  const fs::path dir = fs::path(HEIST_TEST_OUTPUT) / "splash";
  fs::create_directories(dir);
  struct Shot {
    int frame;
    const char* name;
  };
  const Shot shots[] = {{3, "splash_fading_in"}, {60, "splash"}};
  TexturePtr png[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path file = dir / (std::string(shots[i].name) + ".png");
    fs::remove(file);
    RunResult r = Heist("--headless --screen 540x960 --data-dir " + (dir / "data").string() + " --frames " +
                        std::to_string(shots[i].frame) + " --screenshot " + file.string() + " --screenshot-frame " +
                        std::to_string(shots[i].frame));
    ASSERT_EQ(r.status, 0) << r.output;
    png[i] = LoadPngTexture(file.string());
    ASSERT_TRUE(png[i] && png[i]->width == 540 && png[i]->height == 960) << file;
  }
  // The badge sits 90 px above the middle of a 540 x 960 screen: its navy
  // corner, the yellow ring, and the white ground around it.
  const glm::ivec3 navy{31, 41, 82}, yellow{250, 189, 51}, white{255, 255, 255};
  EXPECT_TRUE(Near(Rgb(*png[1], 5, 5), white));
  EXPECT_TRUE(Near(Rgb(*png[1], 270 + 70, 570 + 70), navy));
  EXPECT_TRUE(Near(Rgb(*png[1], 270 + 69, 570), yellow));
  // Three frames into the 0.5 s fade the ground is still dark.
  EXPECT_LT(Rgb(*png[0], 5, 5).x, 80);
}

}  // namespace
}  // namespace heist::test
