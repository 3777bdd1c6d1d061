// Every screen laid out for 9:16, 9:21 (with and without a notch) and a
// tablet: the safe area follows the screen, the inner column keeps 9:16,
// and every button and text of every packaged screen stays on the screen,
// buttons inside the safe area.
#include "ScreenFixture.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/app/NodeChecker.h"
#include "game/ui/SimpeSafeArea.h"
#include "game/ui/SimpleInnerArea.h"
#include "game/ui/UILang.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/MobileAds.h"

#include <fmt/format.h>

#include <cmath>

namespace heist::test {
namespace {

struct ScreenCase {
  const char* name;
  int w, h;
  SafeArea safe;  // width 0: the whole screen
};

const std::vector<ScreenCase> kScreens = {
    {"9:16", 1080, 1920, {}},
    {"9:21", 1080, 2520, {}},
    {"9:21 notch", 1080, 2520, {0, 90, 1080, 2520 - 90 - 140}},
    {"tablet 3:4", 1536, 2048, {}},
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name << " " << c.w << "x" << c.h; }

class LayoutTest : public ScreenFixture, public ::testing::WithParamInterface<ScreenCase> {
 public:
  void SetUp() override {
    ScreenFixture::SetUp();
    const ScreenCase& c = GetParam();
    engine.input().SetScreen(c.w, c.h);
    if (c.safe.width > 0) engine.input().safeArea = c.safe;
  }
  UiRect Safe() const {
    SafeArea s = SimpeSafeArea::GetSafeArea(const_cast<Engine&>(engine).input());
    return {{s.x, s.y}, {s.x + s.width, s.y + s.height}};
  }
  static bool Inside(const UiRect& inner, const UiRect& outer) {
    constexpr float kSlack = 1.0f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
  }
  static bool Apart(const UiRect& a, const UiRect& b) {
    return a.max.x <= b.min.x || a.min.x >= b.max.x || a.max.y <= b.min.y || a.min.y >= b.max.y;
  }
  // The HUD's buttons, its stage number and its key icon.
  static std::vector<RectTransform*> HudParts(GameObject* hud) {
    std::vector<RectTransform*> parts;
    for (Button* b : hud->GetComponentsInChildren<Button>(true)) parts.push_back(b->GetComponent<RectTransform>());
    for (const char* name : {"Image_StageIndex", "Image_Key"}) {
      Transform* t = NodeChecker::FindByName(&hud->transform(), -1, name);
      EXPECT_NE(t, nullptr) << name;
      if (t) parts.push_back(t->gameObject().GetComponent<RectTransform>());
    }
    return parts;
  }
  static std::string Str(const UiRect& r) {
    return fmt::format("({}, {})-({}, {})", r.min.x, r.min.y, r.max.x, r.max.y);
  }

  // Shows every part of a screen (overlays, hidden buttons) in this
  // device's language, lets the areas settle, and checks where things land.
  void ShowAll(GameObject* root) {
    const std::string_view hidden = UILang::HiddenSuffix(engine.application().systemLanguage());
    NodeChecker::run(&root->transform(), -1, [&](Transform* t, Transform*, int) {
      const std::string& n = t->gameObject().name();
      const bool other_lang =
          n.size() >= hidden.size() && n.compare(n.size() - hidden.size(), hidden.size(), hidden) == 0;
      t->gameObject().SetActive(!other_lang);
      return true;
    });
    Steps(60);  // entry animations end, the inner column settles
  }

  void CheckAllShown(GameObject* root, const std::string& what) {
    ShowAll(root);
    const UiRect screen{{0, 0}, {static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)}};
    int buttons = 0;
    for (Button* b : root->GetComponentsInChildren<Button>(true)) {
      ++buttons;
      UiRect r = b->GetComponent<RectTransform>()->screenRect();
      EXPECT_TRUE(Inside(r, Safe())) << what << ": button " << b->gameObject()->name() << " at " << Str(r);
      EXPECT_GE(r.height(), 0.04f * static_cast<float>(GetParam().h) * 0.75f)
          << what << ": button " << b->gameObject()->name() << " too small to tap";
    }
    // The home screen has none: a tap anywhere closes it.
    if (what.rfind("ui/LayerHome", 0) != 0) {
      EXPECT_GT(buttons, 0) << what;
    }
    for (Text* t : root->GetComponentsInChildren<Text>(true)) {
      UiRect r = t->GetComponent<RectTransform>()->screenRect();
      EXPECT_TRUE(Inside(r, screen)) << what << ": text " << t->gameObject()->name() << " at " << Str(r);
    }
  }
};

TEST_P(LayoutTest, SafeAreaFollowsTheScreenAndItsInsets) {
  GameObject* canvas = engine.CreateGameObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* area = engine.CreateGameObject("SimpeSafeArea", &canvas->transform());
  auto* rt = area->AddComponent<RectTransform>();
  auto* safe = area->AddComponent<SimpeSafeArea>();
  Step();
  EXPECT_EQ(safe->pre_w, GetParam().w);
  EXPECT_EQ(safe->pre_h, GetParam().h);
  const UiRect r = rt->screenRect();
  EXPECT_NEAR(r.min.y, Safe().min.y, 1.0f);
  EXPECT_NEAR(r.max.y, Safe().max.y, 1.0f);
  EXPECT_NEAR(r.min.x, 0.0f, 1.0f);
  EXPECT_NEAR(r.max.x, static_cast<float>(GetParam().w), 1.0f);

  // Turning the device or another screen size moves it again.
  engine.input().SetScreen(GetParam().h, GetParam().w);
  Step();
  EXPECT_NEAR(rt->screenRect().max.x, static_cast<float>(GetParam().h), 1.0f);
  EXPECT_EQ(rt->anchorMin, glm::vec2(0.0f));
  EXPECT_EQ(rt->anchorMax, glm::vec2(1.0f));
}

TEST_P(LayoutTest, InnerAreaIsANineBySixteenColumnFillingTheHeight) {
  GameObject* canvas = engine.CreateGameObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* area = engine.CreateGameObject("InnerArea", &canvas->transform());
  auto* rt = area->AddComponent<RectTransform>();
  rt->StretchToParent();
  area->AddComponent<SimpleInnerArea>();
  Steps(40);
  const float w = static_cast<float>(GetParam().w), h = static_cast<float>(GetParam().h);
  const UiRect r = rt->screenRect();
  const float want_w = std::min(w, h * SimpleInnerArea::kPortraitAspect);
  EXPECT_NEAR(r.width(), want_w, 2.0f);
  EXPECT_NEAR(r.height(), h, 2.0f);
  EXPECT_NEAR(r.center().x, w * 0.5f, 1.0f);
}

TEST_P(LayoutTest, EveryPackagedScreenStaysOnTheScreenInBothLanguages) {
  for (SystemLanguage lang : {SystemLanguage::Japanese, SystemLanguage::English}) {
    engine.application().SetSystemLanguage(lang);
    const std::string tag = lang == SystemLanguage::Japanese ? " ja" : " en";
    for (const char* path : {"ui/FrontScreen", "ui/FrontUI", "ui/LayerHome", "ui/Popup", "ui/SystemUI", "ui/Dead"}) {
      GameObject* root = Spawn(path);
      ASSERT_NE(root, nullptr);
      CheckAllShown(root, path + tag);
      engine.DestroyAndDetach(root);
      Step();
      ResetShared();
    }
  }
}

// The ad banner sits at the bottom while a stage starts and at the top
// during play, over everything else; the HUD is up in both, so none of its
// buttons, its stage number or its key icon may lie under either strip.
TEST_P(LayoutTest, TheHudClearsTheAdBannerAtTheTopAndAtTheBottom) {
  GameObject* root = Spawn("ui/FrontUI");
  ASSERT_NE(root, nullptr);
  ShowAll(root);
  ads::MobileAds& sdk = ads::MobileAds::Of(engine);
  // The banner's own size rule: the anchored adaptive strip for the screen
  // width in dp.
  const int width_dp = static_cast<int>(std::floor(static_cast<float>(GetParam().w) / sdk.DeviceScale()));
  const int strip = sdk.overlay().AddStrip(
      ads::AdFormat::Banner, "layout", ads::AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(width_dp), [] {});
  const std::vector<RectTransform*> parts = HudParts(root);
  for (ads::AdPosition at : {ads::AdPosition::Top, ads::AdPosition::Bottom}) {
    sdk.overlay().PlaceStrip(strip, at);
    const glm::vec2 o = sdk.overlay().stripOrigin(strip);
    const UiRect banner{o, o + sdk.overlay().stripSize(strip)};
    for (RectTransform* rt : parts) {
      const UiRect r = rt->screenRect();
      EXPECT_TRUE(Apart(r, banner)) << rt->gameObject()->name() << " at " << Str(r) << " under the banner at "
                                    << Str(banner);
    }
  }
}

// The developer menu's open button and frame-rate text sit over play, when
// the banner is at the top: neither may hide under it or over the HUD row.
TEST_P(LayoutTest, TheDebugMenusOverlayClearsTheTopBannerAndTheHud) {
  GameObject* hud = Spawn("ui/FrontUI");
  GameObject* menu = Spawn("ui/DebugMenu");
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(menu, nullptr);
  ShowAll(hud);
  ShowAll(menu);
  ads::MobileAds& sdk = ads::MobileAds::Of(engine);
  const int width_dp = static_cast<int>(std::floor(static_cast<float>(GetParam().w) / sdk.DeviceScale()));
  const int strip = sdk.overlay().AddStrip(
      ads::AdFormat::Banner, "layout", ads::AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(width_dp), [] {});
  sdk.overlay().PlaceStrip(strip, ads::AdPosition::Top);
  const glm::vec2 o = sdk.overlay().stripOrigin(strip);
  const UiRect banner{o, o + sdk.overlay().stripSize(strip)};
  for (const char* name : {"OpenButton", "FpsText"}) {
    Transform* t = NodeChecker::FindByName(&menu->transform(), -1, name);
    ASSERT_NE(t, nullptr) << name;
    const UiRect r = t->gameObject().GetComponent<RectTransform>()->screenRect();
    EXPECT_TRUE(Apart(r, banner)) << name << " at " << Str(r) << " under the banner at " << Str(banner);
    for (RectTransform* rt : HudParts(hud))
      EXPECT_TRUE(Apart(r, rt->screenRect())) << name << " at " << Str(r) << " over " << rt->gameObject()->name();
  }
}

// While a stage starts the banner sits at the bottom under the tap prompt
// and the publisher's panel; during play and on the result screens and
// tutorials it sits at the top. No button of those overlays may lie under
// the strip of its moment.
TEST_P(LayoutTest, TheFrontScreensButtonsClearTheAdBanner) {
  GameObject* front = Spawn("ui/FrontScreen");
  ASSERT_NE(front, nullptr);
  ShowAll(front);
  ads::MobileAds& sdk = ads::MobileAds::Of(engine);
  const int width_dp = static_cast<int>(std::floor(static_cast<float>(GetParam().w) / sdk.DeviceScale()));
  const int strip = sdk.overlay().AddStrip(
      ads::AdFormat::Banner, "layout", ads::AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(width_dp), [] {});
  struct Moment {
    ads::AdPosition at;
    std::vector<const char*> overlays;
  };
  const std::vector<Moment> moments = {
      {ads::AdPosition::Bottom, {"TitleLogo", "TapStart", "NUVCollecting"}},
      {ads::AdPosition::Top, {"CompleteScreen", "FailedScreen", "Tutorial01", "Tutorial02"}}};
  for (const Moment& m : moments) {
    sdk.overlay().PlaceStrip(strip, m.at);
    const glm::vec2 o = sdk.overlay().stripOrigin(strip);
    const UiRect banner{o, o + sdk.overlay().stripSize(strip)};
    for (const char* name : m.overlays) {
      Transform* overlay = NodeChecker::FindByName(&front->transform(), -1, name);
      ASSERT_NE(overlay, nullptr) << name;
      for (Button* b : overlay->gameObject().GetComponentsInChildren<Button>(true)) {
        const UiRect r = b->GetComponent<RectTransform>()->screenRect();
        EXPECT_TRUE(Apart(r, banner)) << name << "/" << b->gameObject()->name() << " at " << Str(r)
                                      << " under the banner at " << Str(banner);
      }
    }
  }
}

// The tap prompt and the publisher's panel are up together in every tap
// wait of the first start; the panel's buttons must not cover the prompt.
TEST_P(LayoutTest, ThePublisherPanelLeavesTheTapPromptFree) {
  GameObject* front = Spawn("ui/FrontScreen");
  ASSERT_NE(front, nullptr);
  ShowAll(front);
  Transform* tap = NodeChecker::FindByName(&front->transform(), -1, "TapStart");
  Transform* panel = NodeChecker::FindByName(&front->transform(), -1, "NUVCollecting");
  ASSERT_TRUE(tap && panel);
  Transform* pill = NodeChecker::FindByName(tap, -1, "Pill");
  ASSERT_NE(pill, nullptr);
  const UiRect p = pill->gameObject().GetComponent<RectTransform>()->screenRect();
  for (Button* b : panel->gameObject().GetComponentsInChildren<Button>(true)) {
    const UiRect r = b->GetComponent<RectTransform>()->screenRect();
    EXPECT_TRUE(Apart(r, p)) << b->gameObject()->name() << " at " << Str(r) << " over the tap prompt at " << Str(p);
  }
}

// The first stage start shows the title logo while the HUD is up; the
// logo must leave the HUD's row readable.
TEST_P(LayoutTest, TheTitleLogoLeavesTheHudFree) {
  GameObject* hud = Spawn("ui/FrontUI");
  GameObject* front = Spawn("ui/FrontScreen");
  ASSERT_TRUE(hud && front);
  ShowAll(hud);
  ShowAll(front);
  Transform* logo = NodeChecker::FindByName(&front->transform(), -1, "LogoBack");
  ASSERT_NE(logo, nullptr);
  const UiRect l = logo->gameObject().GetComponent<RectTransform>()->screenRect();
  for (RectTransform* rt : HudParts(hud))
    EXPECT_TRUE(Apart(rt->screenRect(), l))
        << rt->gameObject()->name() << " at " << Str(rt->screenRect()) << " under the title logo at " << Str(l);
}

TEST_P(LayoutTest, ErrorSceneStaysOnTheScreen) {
  engine.scenes().LoadScene("ErrorScene");
  Step();
  GameObject* root = engine.Find("ErrorScene");
  ASSERT_NE(root, nullptr);
  CheckAllShown(root, "ErrorScene");
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest, ::testing::ValuesIn(kScreens), [](const auto& param_info) {
  std::string n;
  for (char ch : std::string(param_info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
});

}  // namespace
}  // namespace heist::test
