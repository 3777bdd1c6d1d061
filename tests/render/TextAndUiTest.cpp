// Texts through the system font, and the UI drawn over the scene.
#include "RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/image/PngTexture.h"
#include "engine/render/TextRasterizer.h"

namespace heist::test {
namespace {

// Bounding box of pixels with alpha (or brightness) above a threshold.
struct Ink {
  int count = 0, min_x = 1 << 30, min_y = 1 << 30, max_x = -1, max_y = -1;
};
Ink FindInk(const Texture& t, bool by_alpha, int threshold = 128) {
  Ink ink;
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      const uint8_t* p = &t.pixels[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
      int v = by_alpha ? p[3] : (p[0] + p[1] + p[2]) / 3;
      if (v <= threshold) continue;
      ++ink.count;
      int yb = t.height - 1 - y;  // from the bottom
      ink.min_x = std::min(ink.min_x, x);
      ink.max_x = std::max(ink.max_x, x);
      ink.min_y = std::min(ink.min_y, yb);
      ink.max_y = std::max(ink.max_y, yb);
    }
  return ink;
}

TEST(TextRasterizerTest, JapaneseAndLatinRenderFromOneFont) {
  ASSERT_TRUE(TextRasterizer::FindFont("ja")) << "fontconfig finds no font for Japanese";
  TextRasterizer text;
  TexturePtr t = text.Render("Start スタート", 32);
  ASSERT_TRUE(t);
  EXPECT_GT(FindInk(*t, true).count, 100);
  // Every kana glyph has ink: a missing-glyph box would be the same for each.
  TexturePtr kana = text.Render("ス", 32), other = text.Render("タ", 32);
  ASSERT_TRUE(kana && other);
  EXPECT_NE(kana->pixels, other->pixels);
  EXPECT_EQ(text.Render("Start スタート", 32), t) << "the same string comes from the cache";
  EXPECT_FALSE(text.Render("", 32));
}

TEST(TextRasterizerTest, WrappingMakesMoreLinesAndIdleStringsAreDropped) {
  TextRasterizer text;
  // Japanese has no spaces to break at; it must wrap all the same.
  for (const std::string words : {"one two three four five six seven", "宝をすべて集めるとステージクリアです"}) {
    SCOPED_TRACE(words);
    TexturePtr line = text.Render(words, 24);
    TexturePtr wrapped = text.Render(words, 24, 120);
    ASSERT_TRUE(line && wrapped);
    EXPECT_LE(wrapped->width, 120);
    EXPECT_GE(wrapped->height, line->height * 3);
  }
  EXPECT_EQ(text.cachedCount(), 4u);
  for (int i = 0; i < 3; ++i) text.EndFrame(2);
  EXPECT_EQ(text.cachedCount(), 0u);
}

// A text longer than a texture can hold is cut at the texture's height
// with one warning, instead of a surface of hundreds of megabytes.
TEST(TextRasterizerTest, AnOverlongWrappedTextIsCutWithOneWarning) {
  std::string words;
  for (int i = 0; i < 16000; ++i) words += i ? " treasure" : "treasure";
  TextRasterizer text;
  heist::LogCapture log;
  TexturePtr t = text.Render(words, 24, 600);
  ASSERT_TRUE(t);
  EXPECT_LE(t->width, 600);
  EXPECT_LE(t->height, 8192);
  EXPECT_GT(t->height, 4096);
  EXPECT_EQ(log.Count("text: \"treasure treasure"), 1) << (log.Lines().empty() ? "" : log.Lines()[0]);
  EXPECT_TRUE(log.Contains("lines; only the first"));
}

TEST(TextRasterizerTest, AScalingTextKeepsOnlyAFewFontSizesOpen) {
  // Each open size of the CJK face held megabytes; a text that grows in an
  // animation passes through dozens of sizes.
  TextRasterizer text;
  TexturePtr first = text.Render("スタート", 20);
  ASSERT_TRUE(first);
  for (int size = 21; size < 80; ++size) ASSERT_TRUE(text.Render("スタート", size)) << size;
  EXPECT_LE(text.openFontCount(), TextRasterizer::kMaxOpenFonts);
  // A size whose face was closed renders the same again.
  for (int i = 0; i < 3; ++i) text.EndFrame(1);
  TexturePtr again = text.Render("スタート", 20);
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);
  EXPECT_EQ(again->pixels, first->pixels);
}

TEST_F(RenderFixture, UiQuadsAndTextsDrawOverTheScene) {
  AddCamera({0, 5, -8}, {0, 0, 0, 1});
  AddMesh("plane", {0, 0, 0}, {0, 1, 0, 1})->transform()->SetLocalScale(glm::vec3(40));
  renderer_->RenderScene(engine_, kWidth, kHeight);
  std::vector<UiDrawItem> items(3);
  items[0].min = {20, 20};
  items[0].max = {120, 80};
  items[0].color = {0, 0, 1, 1};
  items[0].corner_radius = 20;
  items[1].kind = UiDrawItem::Kind::Text;
  items[1].text = "スタート";
  items[1].min = {0, 300};
  items[1].max = {270, 400};
  items[1].font_size = 40;
  items[1].color = {1, 1, 1, 1};
  items[1].align = TextAlign::UpperLeft;
  items[2] = items[0];
  items[2].min = {150, 20};
  items[2].max = {250, 80};
  items[2].corner_radius = 0;
  items[2].color = {1, 0, 0, 0.5f};
  renderer_->RenderUi(items, kWidth, kHeight);
  Texture frame = renderer_->ReadPixels(kWidth, kHeight);
  SavePngTexture(OutputPath("ui_over_scene.png"), frame);

  EXPECT_TRUE(Near(PixelAt(frame, 70, 50), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(PixelAt(frame, 21, 21), {0, 255, 0, 255})) << "rounded corner shows the scene";
  EXPECT_TRUE(Near(PixelAt(frame, 70, 21), {0, 0, 255, 255})) << "the edge between corners is filled";
  EXPECT_TRUE(Near(PixelAt(frame, 151, 21), {128, 128, 0, 255}, 16)) << "square corner, half alpha";

  // White ink only inside the text's rect, at its upper left.
  Texture text_area(kWidth, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < kWidth; ++x) {
      glm::ivec4 c = PixelAt(frame, x, 300 + y);
      size_t i = (static_cast<size_t>(99 - y) * kWidth + static_cast<size_t>(x)) * 4;
      bool white = c.x > 180 && c.y > 180 && c.z > 180;
      text_area.pixels[i] = text_area.pixels[i + 1] = text_area.pixels[i + 2] = white ? 255 : 0;
    }
  Ink ink = FindInk(text_area, false);
  EXPECT_GT(ink.count, 150);
  EXPECT_LT(ink.min_x, 10);
  EXPECT_LT(ink.max_x, kWidth / 2 + 40) << "four 40-pixel glyphs from the left";
  EXPECT_GT(ink.max_y, 80) << "upper alignment";
  EXPECT_EQ(renderer_->drawCallsLastFrame(), 1 + 3) << "scene, then quad, text, quad";
}

TEST_F(RenderFixture, TextAlignsInsideItsRect) {
  struct Case {
    TextAlign align;
    bool right, top;
  };
  const Case cases[] = {{TextAlign::LowerRight, true, false}, {TextAlign::UpperLeft, false, true},
                        {TextAlign::MiddleCenter, false, false}};
  for (const Case& c : cases) {
    renderer_->RenderScene(engine_, kWidth, kHeight);  // no camera: black
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Text;
    item.text = "ab";
    item.font_size = 30;
    item.min = {10, 10};
    item.max = {260, 470};
    item.align = c.align;
    renderer_->RenderUi({item}, kWidth, kHeight);
    Ink ink = FindInk(renderer_->ReadPixels(kWidth, kHeight), false);
    ASSERT_GT(ink.count, 20);
    int cx = (ink.min_x + ink.max_x) / 2, cy = (ink.min_y + ink.max_y) / 2;
    if (c.align == TextAlign::MiddleCenter) {
      EXPECT_NEAR(cx, 135, 12);
      EXPECT_NEAR(cy, 240, 16);
    } else {
      EXPECT_EQ(cx > 135, c.right) << static_cast<int>(c.align);
      EXPECT_EQ(cy > 240, c.top) << static_cast<int>(c.align);
      EXPECT_LT(c.right ? 260 - ink.max_x : ink.min_x - 10, 8);
    }
  }
}

}  // namespace
}  // namespace heist::test
