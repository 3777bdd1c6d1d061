// Screenshots of the screens a player meets, in both languages, from the
// heist binary's UICheck scene, written to the test output folder so a
// person can look at them ("gameui/<screen>_<lang>.png"). Each one must be
// a full-size picture, and the two languages must differ where the words are.
#include "engine/image/PngTexture.h"

#include "support/RunHeist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace heist::test {
namespace {

namespace fs = std::filesystem;

struct Shot {
  const char* screen;
  int w = 1080, h = 1920;
};

void PrintTo(const Shot& s, std::ostream* os) { *os << s.screen << " " << s.w << "x" << s.h; }

std::string OutDir() {
  fs::path dir = fs::path(HEIST_TEST_OUTPUT) / "gameui";
  fs::create_directories(dir);
  return dir.string();
}

class ScreenshotTest : public ::testing::TestWithParam<Shot> {
 public:
  TexturePtr Take(const std::string& lang) {
    const Shot& s = GetParam();
    const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    const std::string file = OutDir() + "/" + s.screen + (s.h * 9 > s.w * 16 ? "_921" : "") + "_" + lang + ".png";
    fs::remove(file);
    // 60 frames: entry animations have ended.
    RunResult r =
        Heist("--headless --scene UICheck --ui-screen " + std::string(s.screen) + " --lang " + lang + " --screen " +
              size + " --frames 60 --screenshot-frame 60 --screenshot " + file + " --data-dir " + OutDir() + "/data");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("UICheck: no screen named"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("E ["), std::string::npos) << "no error while showing it:\n" << r.output;
    std::string error;
    TexturePtr t = DecodeImageFile(file, error);
    EXPECT_TRUE(t) << file << ": " << error;
    return t;
  }
};

TEST_P(ScreenshotTest, BothLanguagesAreDrawnAndDiffer) {
  TexturePtr ja = Take("ja"), en = Take("en");
  ASSERT_TRUE(ja && en);
  const Shot& s = GetParam();
  ASSERT_EQ(ja->width, s.w);
  ASSERT_EQ(ja->height, s.h);
  ASSERT_EQ(en->width, s.w);
  size_t differ = 0;
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < ja->pixels.size(); i += 4) {
    if (ja->pixels[i] != en->pixels[i] || ja->pixels[i + 1] != en->pixels[i + 1] ||
        ja->pixels[i + 2] != en->pixels[i + 2])
      ++differ;
    if (colours.size() < 64)
      colours.insert(uint32_t{ja->pixels[i]} << 16 | uint32_t{ja->pixels[i + 1]} << 8 | ja->pixels[i + 2]);
  }
  EXPECT_GE(colours.size(), 16u) << "a picture, not a flat fill";
  // Words in the other language change at least a few thousand pixels.
  EXPECT_GT(differ, 3000u) << s.screen << ": the Japanese and English screens look alike";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotTest,
                         ::testing::Values(Shot{"start"}, Shot{"hud"}, Shot{"clear"}, Shot{"failed"}, Shot{"home"},
                                           Shot{"exit"}, Shot{"error"}, Shot{"tutorial1"}, Shot{"tutorial2"},
                                           Shot{"reset"}, Shot{"dead"}, Shot{"clear", 1080, 2520}),
                         [](const auto& shot) {
                           return std::string(shot.param.screen) + (shot.param.h == 2520 ? "_921" : "");
                         });

}  // namespace
}  // namespace heist::test
