// The publisher menu on its real template: language and remote switches,
// permissions per kind, the three links driven by taps, opening and
// closing, and the share with a picture of the screen.
#include "engine/core/Engine.h"
#include "engine/core/FileService.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "engine/image/PngTexture.h"
#include "engine/ui/UiDrawList.h"
#include "game/app/AppKitLink.h"
#include "game/publisherkit/AppShare.h"
#include "game/publisherkit/AppShareConfig.h"
#include "game/publisherkit/ButtonLineAddFriend.h"
#include "game/publisherkit/ButtonNUVCollectingMenu.h"
#include "game/publisherkit/ButtonNUVWeb.h"
#include "game/publisherkit/ButtonShare.h"
#include "game/publisherkit/LineButtonConfig.h"
#include "game/publisherkit/NUVCollectingMenu.h"
#include "game/publisherkit/NUVCollectingMenuSingleton.h"
#include "game/publisherkit/NUVWebConfig.h"
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace heist::test {
namespace {

// Screen points of the menu's buttons on a 1080 x 1920 screen.
const glm::vec2 kShare{540, 1230};
// These points are fixed numbers 200 apart, not read from the template, so moving a button there
// makes the taps miss until they are changed here too.
const glm::vec2 kWeb{540, 1030};
const glm::vec2 kLine{540, 830};
const glm::vec2 kClose{540, 560};

// These values are static and outlive an engine, so they are put back both before and after each
// test. A null permission means that no class default is set and clicks go through.
void ResetKitConfig() {
  LineButtonConfig::AddFriendURL = "https://line.example/friend";
  NUVWebConfig::AppListURL_JP = "https://maker.example/apps/ja";
  NUVWebConfig::AppListURL_EN = "https://maker.example/apps/en";
  AppShareConfig::ShareText_JP = "日本語の本文";
  AppShareConfig::ShareText_EN = "English text";
  AppShareConfig::ShareURL_JP = "https://maker.example/ja";
  AppShareConfig::ShareURL_EN = "https://maker.example/en";
  ButtonShare::DefaultClickPermit = nullptr;
  ButtonNUVWeb::DefaultClickPermit = nullptr;
  ButtonLineAddFriend::DefaultClickPermit = nullptr;
  ButtonNUVCollectingMenu::DefaultClickPermit = nullptr;
}

// SetUp only prepares the folder and the config. Each test calls Start itself, because the
// language has to be known before the menu is created, and some tests start several times.
class MenuTest : public ::testing::Test {
 public:
  std::string dir;
  std::unique_ptr<Engine> engine;
  // Not cleared by Start: links opened under an earlier engine stay in the list until a test
  // clears them.
  std::vector<std::string> opened;
  // Belongs to the engine, so it points to nothing valid once the engine is reset, until Start
  // sets it again.
  NUVCollectingMenu* menu = nullptr;

  void SetUp() override {
    dir = std::string(HEIST_TEST_OUTPUT) + "/menu/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Share files left by an earlier run would otherwise be counted by Shared.
    std::filesystem::remove_all(dir);
    ResetKitConfig();
  }
  void TearDown() override {
    engine.reset();
    ResetKitConfig();
  }

  void Start(SystemLanguage lang) {
    // Destroys the old engine before the new one is built; assignment alone would have both alive
    // for a moment, with the old menu still the static instance.
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->application().SetPersistentDataPath(dir);
    engine->application().SetSystemLanguage(lang);
    // The opener only records the address, so no browser starts. It holds a pointer to the
    // fixture, which outlives the engine because TearDown resets that first.
    engine->application().SetLinkOpener([this](const std::string& url) { opened.push_back(url); });
    engine->input().SetScreen(1080, 1920);
    NUVCollectingMenuSingleton* single = NUVCollectingMenuSingleton::CreateInstance(*engine);
    ASSERT_NE(single, nullptr);
    menu = single->Menu;
    ASSERT_NE(menu, nullptr);
    Step();
  }
  void Step(const std::vector<InputEvent>& events = {}) {
    engine->input().BeginFrame();
    for (const InputEvent& e : events) InputScript::ApplyEvent(e, engine->input());
    engine->Frame(1.0f / 60.0f);
  }
  // Takes two frames, one for the press and one for the release, and returns after the release
  // frame's late step has run.
  void Tap(glm::vec2 p) {
    Step({{InputEvent::Kind::TouchDown, p.x, p.y, 0}});
    Step({{InputEvent::Kind::TouchUp, p.x, p.y, 0}});
  }
  // True only if the node and all its parents are active, so the menu has to be open. A misspelt
  // path also reads as not shown.
  bool Shown(const char* path) const {
    Transform* t = menu->transform()->Find(path);
    return t && t->gameObject().activeInHierarchy();
  }
  // The texts the share sheet received, in order.
  std::vector<std::string> Shared() const {
    std::vector<std::string> out;
    // The name has three fixed zeros and one digit, so this reads share_0001 to share_0009 and
    // ends at the first number that is not there.
    for (int i = 1; i < 10; ++i) {
      std::string error;
      auto text = FileService::ReadFile(dir + "/share/share_000" + std::to_string(i) + ".txt", &error);
      if (!text) break;
      out.push_back(*text);
    }
    return out;
  }
};

constexpr const char* kWindow = "Panel/SafeArea/InnerArea/Window";

TEST_F(MenuTest, StartsHiddenOpensAtOnceAndTheCloseButtonHidesItInTheLateStep) {
  Start(SystemLanguage::English);
  EXPECT_FALSE(menu->CurrentActiveState());
  EXPECT_EQ(NUVCollectingMenuSingleton::CreateInstance(*engine)->Menu, menu) << "one live menu";
  menu->Open();
  EXPECT_TRUE(menu->CurrentActiveState());
  // The release frame also runs the late step, so the menu is already hidden when Tap returns.
  Tap(kClose);
  EXPECT_FALSE(menu->CurrentActiveState());
  EXPECT_TRUE(opened.empty());

  // A hide asked for later in the frame loses to a show at once.
  menu->SetActiveAsync(false);
  // The order matters: the later show must also cancel the hide still waiting. The Step after it
  // gives that hide its chance to run, which would expose one that was not cancelled.
  menu->SetActiveSoon(true);
  Step();
  EXPECT_TRUE(menu->CurrentActiveState());
}

TEST_F(MenuTest, GroupsFollowTheSwitchesAndTheDeviceLanguage) {
  // line_shown is separate from line because the messenger group needs both its switch and a
  // Japanese device: in the first case the switch is on, yet the group stays hidden in English.
  struct Case {
    SystemLanguage lang;
    bool line, share, web;
    bool line_shown;
  };
  const Case cases[] = {
      {SystemLanguage::English, true, true, true, false},
      {SystemLanguage::Japanese, true, true, true, true},
      {SystemLanguage::Japanese, false, false, true, false},
      {SystemLanguage::English, true, true, false, false},
  };
  for (const Case& c : cases) {
    // A new engine for each case, so no switch set by the previous one carries over.
    Start(c.lang);
    // Opened first, since Shown would report false for everything in a hidden menu.
    menu->SetActiveSoon(true);
    menu->SetEnableLine(c.line);
    menu->SetEnableShare(c.share);
    menu->SetEnableNUVWeb(c.web);
    const std::string w = kWindow;
    EXPECT_EQ(Shown((w + "/Links/Line").c_str()), c.line_shown);
    EXPECT_EQ(Shown((w + "/Links/Share").c_str()), c.share);
    EXPECT_EQ(Shown((w + "/Links/Web").c_str()), c.web);
    const bool ja = c.lang == SystemLanguage::Japanese;
    EXPECT_EQ(Shown((w + "/Button_Close/Label-JP").c_str()), ja);
    EXPECT_EQ(Shown((w + "/Button_Close/Label-EN").c_str()), !ja);
  }
}

TEST_F(MenuTest, EachLinkButtonOpensItsLinkForTheDeviceLanguage) {
  Start(SystemLanguage::Japanese);
  menu->Open();
  Tap(kWeb);
  Tap(kLine);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://maker.example/apps/ja", "https://line.example/friend"}));

  Start(SystemLanguage::English);
  menu->Open();
  // Drops the two links of the Japanese half, which Start keeps.
  opened.clear();
  Tap(kWeb);
  Tap(kLine);  // the messenger group is hidden on this device
  EXPECT_EQ(opened, std::vector<std::string>{"https://maker.example/apps/en"});

  // A configured link that is no web address is handed on and refused there.
  NUVWebConfig::AppListURL_EN = "javascript:alert(1)";
  LogCapture log;
  // The changed link is used without a restart, so the button reads it at the press. The count
  // stays at one from the earlier tap: the refused address is logged but does not reach the
  // opener.
  Tap(kWeb);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(log.Contains("javascript:alert(1)"));
}

// The front screen and the HUD reach the menu through the application's kit
// link on "App", not the logged stand-in.
TEST_F(MenuTest, TheScreensKitLinkOpensTheMenuAndItsLinks) {
  Start(SystemLanguage::English);
  engine->CreateGameObject("App")->AddComponent<AppKitLink>();
  // Looked up only after AppKitLink has been added, so that the lookup can find it.
  ScreenKitLink& kit = ScreenKitLink::Of(*engine);
  kit.OpenPublisherMenu();
  EXPECT_TRUE(menu->CurrentActiveState());
  // Goes by the link's name, not by a tap, and must end at the same address as the web button.
  kit.OnPublisherLink("Web");
  EXPECT_EQ(opened, std::vector<std::string>{"https://maker.example/apps/en"});
}

TEST_F(MenuTest, AKindsPermissionGoesThroughTheMenuAndFallsBackToTheClassDefault) {
  Start(SystemLanguage::English);
  menu->Open();
  std::vector<ClickPermitButton*> asked;
  menu->SetNuvWeb_ClickPermit([&](ClickPermitButton* b) {
    asked.push_back(b);
    // Records who asked and then refuses, so the tap reaches the function but opens nothing.
    return false;
  });
  Tap(kWeb);
  EXPECT_TRUE(opened.empty());
  // Must be an ASSERT, as the next line reads the first entry.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], menu->buttonNuvWebs.at(0));

  // Back to none: the buttons use the class default again.
  ButtonNUVWeb::DefaultClickPermit = [](ClickPermitButton*) { return false; };
  // The class default refuses, so the next tap opening nothing shows that the button went back to
  // it and not to allowing everything.
  menu->SetNuvWeb_ClickPermit(nullptr);
  Tap(kWeb);
  EXPECT_TRUE(opened.empty());
  ButtonNUVWeb::DefaultClickPermit = nullptr;
  // With neither a function nor a class default the press goes through, and the cleared default
  // takes effect without a restart.
  Tap(kWeb);
  EXPECT_EQ(opened.size(), 1u);

  // Other kinds are not touched by the web function.
  menu->SetShare_ClickPermit([](ClickPermitButton*) { return false; });
  menu->SetNuvWeb_ClickPermit([](ClickPermitButton*) { return false; });
  menu->OnLink("Share");
  EXPECT_TRUE(Shared().empty());
  // Only the share function is removed. The web one still refuses, so a share that now succeeds
  // shows that the two kinds are kept apart.
  menu->SetShare_ClickPermit(nullptr);
  menu->OnLink("Share");
  EXPECT_EQ(Shared().size(), 1u);
}

TEST_F(MenuTest, ShareUsesTheDeviceLanguagesTextAndLink) {
  Start(SystemLanguage::Japanese);
  menu->Open();
  LogCapture log;
  Tap(kShare);
  // Start keeps the data folder, so this second share gets the next number and Shared returns
  // both, the Japanese one first.
  Start(SystemLanguage::English);
  // A link of blanks counts as none: the shared text is then the bare text, without the tab and
  // the address that follow it in the Japanese share.
  AppShareConfig::ShareURL_EN = "  ";
  // The menu was not opened after this Start; a link called by name works while it is hidden.
  menu->OnLink("Share");
  EXPECT_EQ(Shared(), (std::vector<std::string>{"日本語の本文\thttps://maker.example/ja", "English text"}));
  EXPECT_EQ(log.Count("sharing without a picture"), 2) << "no renderer in these runs";
  EXPECT_FALSE(std::filesystem::exists(dir + "/NUVShare.png"));
}

TEST_F(MenuTest, TheMenuButtonOpensTheMenuAndClosingSetsTheWantedStateOnly) {
  Start(SystemLanguage::English);
  GameObject* obj = engine->CreateGameObject("MenuButton");
  auto* button = obj->AddComponent<ButtonNUVCollectingMenu>();
  // The class default is set after the button was made and still refuses its click, so it is
  // looked up at each press.
  ButtonNUVCollectingMenu::DefaultClickPermit = [](ClickPermitButton*) { return false; };
  button->OnClick();
  EXPECT_FALSE(menu->CurrentActiveState());
  ButtonNUVCollectingMenu::DefaultClickPermit = nullptr;
  button->OnClick();
  EXPECT_TRUE(menu->CurrentActiveState());
  menu->OnClickClose();
  EXPECT_TRUE(menu->CurrentActiveState()) << "hidden in the late step, not at once";
  // The late step of this frame carries out the hide that OnClickClose only asked for.
  Step();
  EXPECT_FALSE(menu->CurrentActiveState());
}

// Uses the fixture with a real renderer, which the tests above do without, so a picture can be
// made.
class ShareRenderTest : public RenderFixture {};

TEST_F(ShareRenderTest, TheShareCarriesAPictureOfTheScreenAsItIsNow) {
  const std::string dir = OutputPath("share_render");
  std::filesystem::remove_all(dir);
  ResetKitConfig();
  engine_.application().SetPersistentDataPath(dir);
  engine_.application().SetSystemLanguage(SystemLanguage::English);
  // The fixture keeps ownership of the renderer: the deleter does nothing, so dropping the service
  // does not free it a second time.
  engine_.SetService<Renderer>(std::shared_ptr<Renderer>(renderer_.get(), [](Renderer*) {}));
  // The clear colour is what the picture is checked for: 0.9, 0.2 and 0.1 times 255 give about
  // 230, 51 and 26.
  AddCamera({0, 5, -8}, {0.9f, 0.2f, 0.1f, 1.0f});
  // Nothing has been drawn yet: the share draws the screen it shows.
  AppShare* share = AppShare::CreateInstance(engine_);
  // The picture is read back without running a frame, so the share has to draw and save it within
  // this call.
  share->TemplateShare();
  engine_.SetService<Renderer>(nullptr);
  EXPECT_TRUE(share->isCached);
  TexturePtr picture = LoadPngTexture(dir + "/share/share_0001.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, kWidth);
  EXPECT_EQ(picture->height, kHeight);
  EXPECT_TRUE(Near(PixelAt(*picture, kWidth / 2, kHeight / 2), {230, 51, 26, 255})) << Show(PixelAt(*picture, 135, 240));
}

// Shared from the menu's own button: the picture shows the game, not the
// menu's shade and window, and the menu stays open.
TEST_F(ShareRenderTest, TheMenuIsLeftOutOfThePicture) {
  const std::string dir = OutputPath("share_render_menu");
  std::filesystem::remove_all(dir);
  ResetKitConfig();
  engine_.application().SetPersistentDataPath(dir);
  engine_.application().SetSystemLanguage(SystemLanguage::English);
  engine_.SetService<Renderer>(std::shared_ptr<Renderer>(renderer_.get(), [](Renderer*) {}));
  // Without a UI source the menu would be absent from any picture, and the test would pass without
  // proving anything.
  renderer_->SetUiSource(CollectUiDrawList);
  AddCamera({0, 5, -8}, {0.9f, 0.2f, 0.1f, 1.0f});
  NUVCollectingMenu* menu = NUVCollectingMenuSingleton::CreateInstance(engine_)->Menu;
  ASSERT_NE(menu, nullptr);
  menu->Open();
  // The share button's tap, on this quarter-size screen.
  for (InputEvent::Kind k : {InputEvent::Kind::TouchDown, InputEvent::Kind::TouchUp}) {
    engine_.input().BeginFrame();
    // The tap points are for 1080 x 1920, so they are divided by four: (540, 1230) becomes (135,
    // 307.5).
    InputScript::ApplyEvent({k, kShare.x / 4, kShare.y / 4, 0}, engine_.input());
    engine_.Frame(1.0f / 60.0f);
  }
  engine_.Frame(1.0f / 60.0f);
  engine_.SetService<Renderer>(nullptr);
  // The menu and its share button must be active again after the picture, not left hidden by it.
  EXPECT_TRUE(menu->CurrentActiveState());
  EXPECT_TRUE(menu->buttonShares.at(0)->gameObject()->activeInHierarchy());
  TexturePtr picture = LoadPngTexture(dir + "/share/share_0001.png");
  ASSERT_TRUE(picture);
  // The centre is (540, 960) at full size, between the web and messenger buttons, so a menu left
  // in the picture would show here instead of the clear colour.
  EXPECT_TRUE(Near(PixelAt(*picture, kWidth / 2, kHeight / 2), {230, 51, 26, 255})) << Show(PixelAt(*picture, 135, 240));
}

}  // namespace
}  // namespace heist::test
