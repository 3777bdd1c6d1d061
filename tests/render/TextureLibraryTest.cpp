// PNG files and the asset-path texture cache.
#include "engine/core/Log.h"
#include "engine/image/PngTexture.h"
#include "engine/render/TextureLibrary.h"

#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace heist::test {
namespace {

namespace fs = std::filesystem;

// The values are picked so that a slip shows: four different pixels reveal swapped rows or
// channels, and the colours under alpha 128 and 0 would change if they were stored multiplied by
// their alpha.
TEST(PngTextureTest, RoundTripKeepsChannelsAndRowOrder) {
  Texture t(2, 2);
  t.pixels = {255, 0, 0, 255, 0, 255, 0, 128,  // top row: red, half-clear green
              0, 0, 255, 255, 10, 20, 30, 0};  // bottom row: blue, clear
  std::string path = OutputPath("roundtrip.png");
  ASSERT_TRUE(SavePngTexture(path, t));
  TexturePtr back = LoadPngTexture(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 2);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->pixels, t.pixels);
  EXPECT_EQ(back->name, path);
}

TEST(PngTextureTest, UnreadableFilesAreNamedInTheLog) {
  LogCapture log;
  std::string garbage = OutputPath("not_a.png");
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the load below.
  std::ofstream(garbage) << "not an image";
  EXPECT_FALSE(LoadPngTexture(garbage));
  EXPECT_FALSE(LoadPngTexture(OutputPath("missing.png")));
  EXPECT_TRUE(log.Contains("not_a.png"));
  EXPECT_TRUE(log.Contains("missing.png"));
  EXPECT_FALSE(SavePngTexture(OutputPath("empty.png"), Texture()));
}

TEST(TextureLibraryTest, PathsMustStayUnderTheAssetRoot) {
  struct Case {
    const char* path;
    bool ok;
  };
  // The two accepted paths fail later, for want of a file. a//b and a/./b would stay under the
  // root, yet they are refused as well for their empty and dot segments.
  const Case cases[] = {{"ui/button", true}, {"tex", true},        {"", false},      {"../secret", false},
                        {"/etc/passwd", false}, {"a/../../b", false}, {"a//b", false}, {"a/./b", false},
                        {"a\\..\\b", false},  {"a/", false}};
  for (const Case& c : cases) {
    TextureLibrary lib;
    // A new capture for each case, so a refusal logged for one path does not count for the next.
    LogCapture log;
    EXPECT_EQ(lib.Get(HEIST_DEFAULT_ASSET_ROOT, c.path), nullptr) << c.path;  // nothing by these names is packaged
    // Get returns null for a refused path and an absent file alike; the log line tells the two
    // apart.
    EXPECT_EQ(log.Contains("refused asset path"), !c.ok) << c.path;
  }
}

TEST(TextureLibraryTest, LoadsOnceAndReportsAMissingFileOnce) {
  fs::path root = fs::path(OutputPath("texture_library"));
  fs::create_directories(root / "ui");
  Texture t(1, 1);
  t.pixels = {1, 2, 3, 4};
  ASSERT_TRUE(SavePngTexture((root / "ui" / "dot.png").string(), t));
  const std::string r = root.string();
  {
    LogCapture log;
    TextureLibrary lib;
    TexturePtr a = lib.Get(r, "ui/dot");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pixels, t.pixels);
    EXPECT_EQ(lib.Get(r, "ui/dot"), a);
    EXPECT_FALSE(lib.Get(r, "ui/none"));
    EXPECT_FALSE(lib.Get(r, "ui/none"));
    EXPECT_EQ(log.Count("ui/none"), 1);
    // This path resolves to the very dot.png loaded above, so the null comes from the path check
    // and not from an absent file.
    EXPECT_FALSE(lib.Get(r, "../texture_library/ui/dot"));
    EXPECT_TRUE(log.Contains("refused asset path"));
  }
}

}  // namespace
}  // namespace heist::test
