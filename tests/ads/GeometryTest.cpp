// The rectangle ad's placement: pixels on screen to the SDK's
// device-independent corner, per platform rule.
#include "AdsFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/admobwrapper/PxRectanglePosition.h"
#include "game/admobwrapper/RectanglePosition.h"
#include "game/admobwrapper/Utils.h"

#include <cmath>
#include <limits>

namespace heist {
namespace {

using test::AdsFixture;
// 300 x 250 dp; the expected corners below rest on this size.
const ads::AdSize kRect = ads::AdSize::MediumRectangle();

TEST(RectanglePositionTest, RulesGiveTheDocumentedCorners) {
  struct Case {
    const char* name;
    RectanglePosition got;
    // Vertical comes first, so each row ends in top, then left.
    int y, x;
  };
  // Worked from 300 x 250 dp. Android: top 960 / 3 = 320, left (1080 / 3 - 300) / 2 = 30. iOS
  // takes the notch off first: (960 - 120) / 3 = 280. Editor: top -125 - 960 / 2 = -605, left 90 /
  // 2 = 45. In the second tie, centre 1 gives 391.5, which rounds to the even 392.
  const Case cases[] = {
      // 1080 x 1920 at 3 px per dp, the default place (0, 960).
      {"android default", RectanglePosition::BuildFromUpCenterPos_Android(kRect, 0, 960, 1080, 3), 320, 30},
      // Ties go to the even integer: 390.5 gives 390.
      {"android tie", RectanglePosition::BuildFromUpCenterPos_Android(kRect, 0, 0, 1081, 1), 0, 390},
      {"android tie up", RectanglePosition::BuildFromUpCenterPos_Android(kRect, 1, 0, 1081, 1), 0, 392},
      {"scale 0 counts as 1", RectanglePosition::BuildFromUpCenterPos_Android(kRect, 0, 100, 1000, 0), 100, 350},
      // The safe area's top 1800 px from the bottom: 120 px of notch.
      {"ios", RectanglePosition::BuildFromUpCenterPos_iOS(kRect, 0, 960, 1080, 1920, 1800, 3), 280, 30},
      {"editor", RectanglePosition::BuildFromUpCenterPos_Editor(kRect, 90, 960, 2), -605, 45},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.yPosDp, c.y) << c.name;
    EXPECT_EQ(c.got.xPosDp, c.x) << c.name;
  }
  // NaN, infinity and values outside the 32-bit range give the smallest integer, a fixed answer
  // where a plain C++ cast would be undefined.
  EXPECT_EQ(RectanglePosition::Nearest(std::numeric_limits<float>::quiet_NaN()), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(RectanglePosition::Nearest(std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(RectanglePosition::Nearest(1e20f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(RectanglePosition::Nearest(-2.5f), -2);
}

class GeometryTest : public AdsFixture {};

TEST_F(GeometryTest, AnUnknownPlatformLogsAndTakesTheEditorRule) {
  AdPlatform::Set(RuntimePlatform::Other);
  RectanglePosition p = RectanglePosition::BuildFromUpCenterPos(engine, kRect, 0, 960);
  EXPECT_TRUE(log.Contains("未対応の端末です。"));
  // The device scale is 3: -125 - 320.
  EXPECT_EQ(p.yPosDp, -445);
  AdPlatform::Set(RuntimePlatform::Editor);
  // The editor's scale is the screen's height over its width, about 1.78, unlike the 3 used above,
  // although both cases place by the same rule.
  EXPECT_FLOAT_EQ(Utils::GetDeviceScale(engine), 1920.0f / 1080.0f);
}

TEST_F(GeometryTest, APositionFromAUiRectangleIsItsTopCentre) {
  GameObject* canvas = engine.CreateGameObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* box = engine.CreateGameObject("Box", &canvas->transform());
  auto* rt = box->AddComponent<RectTransform>();
  // Both anchors sit at the canvas centre, so the offset set below counts from the middle of the
  // screen.
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->sizeDelta = {300, 200};
  rt->SetAnchoredPosition({100, -50});
  Step();
  PxRectanglePosition p = PxRectanglePosition::FromUiRect(*rt, 1080, 1920);
  EXPECT_FLOAT_EQ(p.AdCenterPosPxXOnScreen, 100);
  // Measured down from the screen's top: the middle is 960, the box centre lies 50 lower, and its
  // top edge is half of 200 higher, giving 910.
  EXPECT_FLOAT_EQ(p.AdUpPosPxYOnScreen, 960 + 50 - 100);
  PxRectanglePosition d = PxRectanglePosition::DefaultPosition(engine);
  EXPECT_FLOAT_EQ(d.AdCenterPosPxXOnScreen, 0);
  EXPECT_FLOAT_EQ(d.AdUpPosPxYOnScreen, 960);
}

}  // namespace
}  // namespace heist
