// The "KitCheck" developer view as a player would see it: the banners of
// the file host built with the game on the strip, and the menu over it.
#include "engine/image/PngTexture.h"
#include "support/RunHeist.h"

#include <glm/vec4.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace heist::test {
namespace {

glm::ivec4 Pixel(const Texture& t, int x, int y_from_bottom) {
  const size_t i = (static_cast<size_t>(t.height - 1 - y_from_bottom) * static_cast<size_t>(t.width) +
                    static_cast<size_t>(x)) * 4;
  return {t.pixels[i], t.pixels[i + 1], t.pixels[i + 2], t.pixels[i + 3]};
}

TEST(KitCheckSceneTest, ShowsTheDownloadedBannerAndTheMenuOverIt) {
  const std::string dir = std::string(HEIST_TEST_OUTPUT) + "/kitcheck";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Downloads finish on wall-clock time while headless frames run as fast
  // as they can: the shot is taken late enough for a slow machine.
  for (const char* view : {"banner", "menu"}) {
    const std::string shot = dir + "/" + view + ".png";
    RunResult r = Heist("--headless --scene KitCheck --ui-screen " + std::string(view) + " --data-dir " + dir +
                        "/data --frames 20000 --screenshot " + shot + " --screenshot-frame 20000");
    ASSERT_EQ(r.status, 0) << r.output;
    TexturePtr t = LoadPngTexture(shot);
    ASSERT_TRUE(t);
    // The strip's middle shows an image, not its dark frame; the menu's
    // window is light.
    const glm::ivec4 strip = Pixel(*t, 540, 990), window = Pixel(*t, 120, 1500);
    if (std::string(view) == "banner") {
      EXPECT_NE(r.output.find("KitCheck: 3 banners ready"), std::string::npos) << r.output;
      EXPECT_GT(strip.x + strip.y + strip.z, 200) << strip.x << "," << strip.y << "," << strip.z;
      EXPECT_LT(window.x + window.y + window.z, 300) << "no menu";
    } else {
      EXPECT_GT(window.x + window.y + window.z, 600) << window.x << "," << window.y << "," << window.z;
    }
  }
}

}  // namespace
}  // namespace heist::test
