// The "ReviewCanvas" dialog as a player sees it: shade over the game, the
// panel with its message, and two buttons with their labels.
#include "engine/image/PngTexture.h"
#include "engine/ui/UiDrawList.h"
#include "game/publisherkit/AppReviewTemplate.h"
#include "render/RenderFixture.h"

namespace heist::test {
namespace {

class ReviewDialogRenderTest : public RenderFixture {};

// Bright or dark pixels inside a box, for "some text is drawn here".
int CountPixels(const Texture& t, int x0, int y0, int x1, int y1, bool bright) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      glm::ivec4 p = PixelAt(t, x, y);
      const int v = (p.x + p.y + p.z) / 3;
      n += bright ? v > 230 : v < 110;
    }
  return n;
}

TEST_F(ReviewDialogRenderTest, ShadePanelMessageAndBothButtonsAreDrawn) {
  const std::string dir = OutputPath("review_dialog_data");
  std::filesystem::remove_all(dir);
  engine_.application().SetPersistentDataPath(dir);
  AddCamera({0, 5, -8}, {1, 1, 1, 1});
  AppReviewTemplate* tpl = AppReviewTemplate::CreateInstance(engine_);
  tpl->Request();
  engine_.Frame(1.0f / 60.0f);
  renderer_->SetUiSource(CollectUiDrawList);
  renderer_->Render(engine_, kWidth, kHeight);
  Texture frame = renderer_->ReadPixels(kWidth, kHeight);
  SavePngTexture(OutputPath("review_dialog.png"), frame);

  // The 1080 x 1920 layout at a quarter scale: buttons centred at
  // (540 +- 190, 960 - 200), 340 x 140; the panel 880 x 640 round the centre.
  const glm::ivec4 shade = PixelAt(frame, 5, 5);
  EXPECT_TRUE(Near(shade, {102, 102, 102, 255}, 20)) << "white game under a 60 % shade: " << Show(shade);
  EXPECT_TRUE(Near(PixelAt(frame, 135, 300), {255, 255, 255, 255})) << "panel";
  EXPECT_TRUE(Near(PixelAt(frame, 150, 196), {250, 158, 41, 255}, 16)) << "yes: " << Show(PixelAt(frame, 150, 196));
  EXPECT_TRUE(Near(PixelAt(frame, 55, 196), {158, 163, 179, 255}, 16)) << "no: " << Show(PixelAt(frame, 55, 196));
  EXPECT_GT(CountPixels(frame, 150, 185, 215, 195, true), 10) << "the yes label";
  EXPECT_GT(CountPixels(frame, 55, 185, 120, 195, true), 10) << "the no label";
  EXPECT_GT(CountPixels(frame, 40, 230, 230, 300, false), 40) << "the message";
}

}  // namespace
}  // namespace heist::test
