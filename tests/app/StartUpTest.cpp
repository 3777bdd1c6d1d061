/*
 * Runs StartUp one frame at a time and checks what it passes on before the first stage starts. The
 * fixture fills the settings by hand, shortens the simulated ad latencies and replaces the banner
 * calls, so a test can hold or release each condition by itself. StartUp moves from the downloads
 * through the ads and the asset queue to READY, or to FAIL and the error scene. A recording flow
 * component keeps what each StartGame call found. Conditions are normally set before AddStartUp
 * and the first Frame, because one frame can carry StartUp through all its steps.
 */
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/admobwrapper/AdPlatform.h"
#include "game/admobwrapper/AppAdManagerV2.h"
#include "game/admobwrapper/UIAdIF.h"
#include "game/analytics/GameAnalyticsHelper.h"
#include "game/app/GameStage.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/NetManager.h"
#include "game/app/ReleaseVersion.h"
#include "game/app/ResourceLoader.h"
#include "game/app/ResourceManager.h"
#include "game/app/SettingData.h"
#include "game/app/StartUp.h"
#include "game/app/StartUpResources.h"
#include "game/develop/DebugMenu.h"
#include "game/develop/DevelopTop.h"
#include "game/publisherkit/AppReviewConfig.h"
#include "game/publisherkit/AppShareConfig.h"
#include "game/publisherkit/LineButtonConfig.h"
#include "game/publisherkit/NUVCollectingMenu.h"
#include "game/publisherkit/NUVCollectingMenuSingleton.h"
#include "game/publisherkit/NUVOnlineBanner.h"
#include "game/publisherkit/NUVWebConfig.h"
#include "game/ui/FrontScreen.h"
#include "game/ui/FrontUI.h"
#include "game/ui/ScreenAppLink.h"
#include "sdk/ads/MobileAds.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace heist {
namespace {

namespace fs = std::filesystem;
using STATE = StartUp::STATE;
using BANNER = StartUp::BANNER_STATE;

// The application flow as start-up sees it: each start is recorded with the
// override and failure count it found.
class FakeAppMain : public ComponentOf<FakeAppMain>, public ScreenAppLink {
 public:
  static constexpr const char* kTypeName = "FakeAppMain";
  // A snapshot taken inside StartGame. It shows the order of events: a value changed after the
  // call, such as the stage override, does not alter the record.
  struct Call {
    bool b_home;
    std::string debug_stage_id;
    int32_t gameover_count;
    long frame;
  };
  std::vector<Call> calls;

  void StartGame(bool b_home) override {
    // Both components are looked up on this component's own object and used without a check, so
    // they have to sit on App beside it.
    calls.push_back({b_home, GetComponent<GameStageConfig>()->debug_stage_id, GetComponent<GameStage>()->gameover_count,
                     engine().time().frameCount});
  }
  void NextStage() override {}
  void RestartStage() override {}
  void AddGameoverCount() override {}
};

class StartUpTest : public ::testing::Test {
 protected:
  Engine engine;
  LogCapture log;
  fs::path dir;
  GameObject* app = nullptr;
  GameObject* dev_top = nullptr;
  SettingData* settings = nullptr;
  AppAdManagerV2* ads = nullptr;
  GameStageConfig* config = nullptr;
  GameStage* stage = nullptr;
  FakeAppMain* flow = nullptr;
  ResourceManager* manager = nullptr;
  ResourceLoader* loader = nullptr;
  StartUp* startup = nullptr;
  // FINISH lets the banner step pass unless a test says otherwise.
  BANNER banner_state = BANNER::FINISH;
  std::vector<std::string> banner_urls;
  int banners_built = 0;

  void SetUp() override {
    // Process id and test name together keep tests that run side by side out of each other's saved
    // data.
    dir = fs::temp_directory_path() / ("heist_startup_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // The name of a parameterised test contains a slash, so the path can be two levels deep and
    // its parent may have to be created too.
    fs::create_directories(dir);
    engine.application().SetPersistentDataPath(dir.string());
    engine.input().SetScreen(1080, 1920);
    AdPlatform::Set(RuntimePlatform::Android);
    UIAdIF::Reset();
    ads::MobileAds& sdk = ads::MobileAds::Of(engine);
    sdk.SetClockMode(ads::MobileAds::ClockMode::Frames);
    // This is a copy; the changed latencies reach the SDK through SetConfig below. At 0.1 s, or
    // about six frames of 1/60 s, they fit easily into the 600 frames Run allows.
    ads::AdSimConfig c = sdk.config();
    c.init_latency = 0.1;
    for (auto& f : c.formats) f.load_latency = 0.1;
    sdk.SetConfig(c);

    engine.scenes().CreateScene("MainScene");
    GameObject* core = engine.CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    manager = core->AddComponent<ResourceManager>();
    loader = core->AddComponent<ResourceLoader>();
    core->AddComponent<NetManager>();
    app = engine.CreateGameObject("App");
    settings = app->AddComponent<SettingData>();
    ads = app->AddComponent<AppAdManagerV2>();
    config = app->AddComponent<GameStageConfig>();
    stage = app->AddComponent<GameStage>();
    flow = app->AddComponent<FakeAppMain>();
    dev_top = engine.CreateGameObject("DevelopTop");
  }
  // The static members outlive the fixture, so they are put back for the next test. UIAdIF comes
  // before the engine shutdown because it can hold a pointer to this test's ad manager, which goes
  // away with the engine.
  void TearDown() override {
    UIAdIF::Reset();
    GameAnalyticsHelper::Shutdown();
    FrontUI::EnableNUVMenu = false;
    engine.Shutdown();
    // With an error code, a directory that cannot be removed does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Settings that have already arrived, so no request leaves the test.
  SETTING_DATA& SettingsArrived() {
    // Each call begins with default settings, so one case of a loop leaves nothing to the next.
    // Callers fill in fields through the returned reference before the frame in which StartUp
    // reads them.
    settings->data = SETTING_DATA{};
    settings->state = SettingData::STATE::DOWNLOAD_SUCCESSED;
    return *settings->data;
  }
  // Brings the ads up ahead of StartUp, so its ad step has nothing to wait for. It returns void
  // because the fatal gtest assertions require that.
  void AdsReady() {
    ads->Init(std::string("release"));
    ASSERT_TRUE(Run([&] { return ads->State() == AppAdManagerV2::eState::Ready; }));
  }
  // Loads the groups without running a frame. A test that skips this leaves StartUp waiting for
  // the loader's queue instead.
  void AssetsLoaded() {
    StartUpResources::LoadNow(
        engine, *manager,
        {"mapdata", "mapparts_0001", "char", "npc", "eff", "gimmick", "trigger", "key", "treasure", "treasure_base"});
  }
  // Makes a new StartUp on each call and points startup at it. The banner functions are replaced
  // before any frame runs, so StartUp's first update already uses these.
  void AddStartUp() {
    startup = engine.CreateGameObject("StartUp")->AddComponent<StartUp>();
    startup->banner.StartSetting = [this](const std::string& url) { banner_urls.push_back(url); };
    // Reads the fixture's field on every call, so a test can change the banner state while StartUp
    // is running.
    startup->banner.State = [this] { return banner_state; };
    startup->banner.CreateFromOnlineData = [this](bool) { ++banners_built; };
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  // Tests the condition before each frame and once more after the last, so a condition that
  // already holds costs no frame and one met in the final frame still counts.
  template <typename F>
  bool Run(F done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
};

TEST_F(StartUpTest, EverythingInPlaceStartsTheFirstStageInTheFirstFrame) {
  SETTING_DATA& d = SettingsArrived();
  d.line_add_friend_url = "line-url";
  d.apple_id = "42";
  d.nuv_applist_url_jp = "apps-jp";
  d.nuv_applist_url_en = "apps-en";
  d.share_text_jp = "text-jp";
  d.share_url_jp = "share-jp";
  d.share_text_en = "text-en";
  d.share_url_en = "share-en";
  d.enable_nuvMenu = true;
  d.enable_share = false;
  d.enable_nuvweb = false;
  AdsReady();
  AssetsLoaded();
  AddStartUp();
  // The number of the next frame. The recorded call must carry it, which proves that downloads,
  // ads, settings and assets were all passed within a single frame.
  const long first = engine.time().frameCount + 1;
  Frame();

  EXPECT_EQ(startup->state, STATE::READY);
  ASSERT_EQ(flow->calls.size(), 1u);
  EXPECT_EQ(flow->calls[0].frame, first);
  EXPECT_FALSE(flow->calls[0].b_home);
  EXPECT_TRUE(startup->IsReadyForSplash());
  EXPECT_FALSE(startup->gameObject()->activeSelf());
  EXPECT_EQ(banners_built, 1);
  ASSERT_EQ(banner_urls.size(), 1u);
  EXPECT_NE(banner_urls[0].find(NUVOnlineBanner::kSettingPath), std::string::npos) << banner_urls[0];
  EXPECT_EQ(UIAdIF::appAdManager, ads);
  EXPECT_TRUE(GameAnalyticsHelper::IsInitialize);

  EXPECT_EQ(LineButtonConfig::AddFriendURL, "line-url");
  EXPECT_EQ(AppReviewConfig::iOSAppleStoreId, "42");
  EXPECT_EQ(NUVWebConfig::AppListURL_JP, "apps-jp");
  EXPECT_EQ(NUVWebConfig::AppListURL_EN, "apps-en");
  EXPECT_EQ(AppShareConfig::ShareText_JP, "text-jp");
  EXPECT_EQ(AppShareConfig::ShareURL_JP, "share-jp");
  EXPECT_EQ(AppShareConfig::ShareText_EN, "text-en");
  EXPECT_EQ(AppShareConfig::ShareURL_EN, "share-en");
  EXPECT_TRUE(FrontUI::EnableNUVMenu);
  ASSERT_TRUE(NUVCollectingMenuSingleton::Insntace && NUVCollectingMenuSingleton::Insntace->Menu);
  const NUVCollectingMenu& menu = *NUVCollectingMenuSingleton::Insntace->Menu;
  // enable_line was left at its default above, unlike the two switches that were turned off.
  EXPECT_TRUE(menu.EnableLine());
  EXPECT_FALSE(menu.EnableShare());
  EXPECT_FALSE(menu.EnableNUVWeb());

  // The component is inactive from here: nothing starts a second time.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(flow->calls.size(), 1u);
}

// Every pair of switches differs in some case, so a switch handed to the
// wrong place, or not at all, shows; the last two banner numbers name no
// link.
TEST_F(StartUpTest, HandsTheBannerLinkAndTheLinkSwitchesToTheFrontScreenAndTheMenu) {
  struct Case {
    int banner_no;
    const char* link;
    bool line, share, web;
  };
  const Case cases[] = {{1, "store-b", true, false, false}, {-1, "", false, true, false}, {2, "", false, true, false}};
  engine.application().SetSystemLanguage(SystemLanguage::Japanese);  // the messenger link shows only there
  AssetPtr asset = AssetLoader::Of(engine).LoadNow("ui/FrontScreen");
  const TemplateAsset* tpl = asset ? asset->As<TemplateAsset>() : nullptr;
  ASSERT_TRUE(tpl && tpl->gameObject());
  // The checks look at this instance, not at the template. It exists before any StartUp is added,
  // so there is a front screen to receive the link.
  FrontScreen* front = engine.Instantiate(*tpl->gameObject())->GetComponent<FrontScreen>();
  ASSERT_NE(front, nullptr);
  GameObject* panel = front->FindPart("NUVCollecting");
  ASSERT_NE(panel, nullptr);
  GameObject& line = panel->transform().Find("Line")->gameObject();
  GameObject& share = panel->transform().Find("Share")->gameObject();
  // Once is enough for all cases: the ads and the assets stay ready from one StartUp to the next.
  AdsReady();
  AssetsLoaded();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banner_no);
    settings->state = SettingData::STATE::NONE;
    SETTING_DATA& d = SettingsArrived();
    d.banner_no = c.banner_no;
    // banner_no counts from zero: 1 picks "store-b", while -1 and 2 fall just outside the two
    // entries and give an empty link.
    d.banner_url_android = {"store-a", "store-b"};
    d.enable_line = c.line;
    d.enable_share = c.share;
    d.enable_nuvweb = c.web;
    // Without this, a StartUp that never set the link could pass the cases that expect an empty
    // one.
    front->SetBannerLinkURL(7, "stale");
    AddStartUp();
    Frame();
    ASSERT_EQ(startup->state, STATE::READY);
    EXPECT_EQ(front->banner_index, c.banner_no);
    EXPECT_EQ(front->banner_link_url, c.link);
    EXPECT_EQ(line.activeSelf(), c.line);
    EXPECT_EQ(share.activeSelf(), c.share);
    ASSERT_TRUE(NUVCollectingMenuSingleton::Insntace && NUVCollectingMenuSingleton::Insntace->Menu);
    const NUVCollectingMenu& menu = *NUVCollectingMenuSingleton::Insntace->Menu;
    EXPECT_EQ(menu.EnableLine(), c.line);
    EXPECT_EQ(menu.EnableShare(), c.share);
    EXPECT_EQ(menu.EnableNUVWeb(), c.web);
  }
}

TEST_F(StartUpTest, EachStepWaitsForItsConditionInOrder) {
  SettingsArrived();
  banner_state = BANNER::DOWNLOADING;
  AddStartUp();
  // Ten frames with the banners still downloading: the state must not move, and the ads must not
  // have been touched.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(startup->state, STATE::DOWNLOAD_FILE);
  EXPECT_EQ(ads->State(), AppAdManagerV2::eState::NotInit);

  banner_state = BANNER::FINISH;
  Frame();
  EXPECT_EQ(startup->state, STATE::INIT_AD);  // the ads SDK answers some frames later
  // This test never calls AdsReady, so it was StartUp that began the initialisation.
  EXPECT_NE(ads->State(), AppAdManagerV2::eState::NotInit);
  // Stops at the first frame after INIT_AD, which catches SETTING before the queue has drained.
  ASSERT_TRUE(Run([&] { return startup->state != STATE::INIT_AD; }));
  EXPECT_EQ(startup->state, STATE::SETTING);  // 49 queued assets still loading
  EXPECT_TRUE(loader->IsLoading());
  EXPECT_TRUE(flow->calls.empty());
  EXPECT_FALSE(startup->IsReadyForSplash());

  // The queue takes two frames an entry, 98 for the 49 entries, well within the limit of 600.
  ASSERT_TRUE(Run([&] { return startup->state == STATE::READY; }));
  EXPECT_FALSE(loader->IsLoading());
  EXPECT_EQ(flow->calls.size(), 1u);
  EXPECT_TRUE(startup->IsReadyForSplash());
}

struct FailCase {
  bool settings_ok;
  BANNER banner;
  const char* line;
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // or underscores.
  const char* name;
};

class StartUpFailTest : public StartUpTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(StartUpFailTest, AFailedDownloadEndsInTheErrorSceneAndTheSplashIsNeverTold) {
  const FailCase& c = GetParam();
  if (c.settings_ok)
    SettingsArrived();
  else
    settings->state = SettingData::STATE::DOWNLOAD_FAILED;
  banner_state = c.banner;
  // With ads and assets ready, a failed download is the one thing that can keep StartUp from
  // READY.
  AdsReady();
  AssetsLoaded();
  AddStartUp();
  Frame();
  EXPECT_EQ(startup->state, STATE::FAIL);
  EXPECT_EQ(log.Count(c.line), 1) << c.line;
  // A banner failure must be reported as such and not blamed on the settings as well.
  if (c.settings_ok) {
    EXPECT_EQ(log.Count("error:download setting file"), 0);
  }
  EXPECT_TRUE(flow->calls.empty());
  EXPECT_FALSE(startup->IsReadyForSplash());
  EXPECT_EQ(banners_built, 0);
  Frame();  // the error scene replaces every other scene
  EXPECT_NE(engine.scenes().GetSceneByName("ErrorScene"), nullptr);
  EXPECT_EQ(engine.scenes().GetSceneByName("MainScene"), nullptr);
}

// In SettingsWhileBannersLoad the banners are still downloading, yet the case must fail in its
// first frame: failed settings end start-up without waiting for them.
INSTANTIATE_TEST_SUITE_P(
    Downloads, StartUpFailTest,
    ::testing::Values(FailCase{false, BANNER::FINISH, "error:download setting file", "Settings"},
                      // the settings are looked at first
                      FailCase{false, BANNER::ERROR, "error:download setting file", "Both"},
                      FailCase{false, BANNER::DOWNLOADING, "error:download setting file", "SettingsWhileBannersLoad"},
                      FailCase{true, BANNER::ERROR, "error:download banner setting file", "Banners"}),
    [](const ::testing::TestParamInfo<FailCase>& p) { return std::string(p.param.name); });

TEST_F(StartUpTest, StartGameClearsTheOverrideAndFailureCountAndStageOptionComesAfter) {
  AddStartUp();
  // No settings have arrived, so this frame starts no game and the single recorded call comes from
  // the StartGame below.
  Frame();
  config->debug_stage_id = "X009";
  stage->gameover_count = 3;
  // StartGame has to reach the flow on an inactive App and switch it on. It also hides the
  // developer top, and ReturnToDevelopTop reverses both.
  app->SetActive(false);
  startup->StartGame(true);
  ASSERT_EQ(flow->calls.size(), 1u);
  EXPECT_TRUE(flow->calls[0].b_home);
  EXPECT_EQ(flow->calls[0].debug_stage_id, "");
  EXPECT_EQ(flow->calls[0].gameover_count, 0);
  EXPECT_TRUE(app->activeSelf());
  EXPECT_FALSE(dev_top->activeSelf());

  startup->ReturnToDevelopTop();
  EXPECT_FALSE(app->activeSelf());
  EXPECT_TRUE(dev_top->activeSelf());

  // The launch option is start-up's own: the developer top's start still clears it.
  engine.application().SetLaunchOption("stage", "X003");
  // Set again so that an empty override proves the clearing. X003 here would mean the launch
  // option had leaked into this start.
  config->debug_stage_id = "X009";
  startup->StartGame(false);
  EXPECT_EQ(flow->calls.back().debug_stage_id, "");
}

TEST_F(StartUpTest, TheStageOptionIsSetAfterTheStartClearedTheOverride) {
  struct Case {
    const char* option;
    const char* override_after;
  };
  // An option that is no plain identifier would name a file elsewhere.
  const Case cases[] = {{"X003", "X003"}, {"../../etc/passwd", ""}, {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    engine.application().SetLaunchOption("stage", c.option);
    settings->state = SettingData::STATE::NONE;
    SettingsArrived();
    // True in the first pass alone; later passes find the ads still ready.
    if (ads->State() != AppAdManagerV2::eState::Ready) AdsReady();
    AssetsLoaded();
    // A leftover override. With option X003 it must be empty during the start and X003 afterwards;
    // with a refused or empty option it must stay empty and not return to X009.
    config->debug_stage_id = "X009";
    stage->gameover_count = 2;
    // Drops the previous pass's call, so index 0 below belongs to this one.
    flow->calls.clear();
    AddStartUp();
    Frame();
    ASSERT_EQ(flow->calls.size(), 1u);
    EXPECT_EQ(flow->calls[0].debug_stage_id, "");
    EXPECT_EQ(flow->calls[0].gameover_count, 0);
    EXPECT_EQ(config->debug_stage_id, c.override_after);
  }
  // The capture spans all three passes: the path is reported once, while the empty option counts
  // as none given and is passed over silently.
  EXPECT_EQ(log.Count("is no stage id"), 1);
}

TEST_F(StartUpTest, DevelopStageListIsTheMapNamesInFileOrder) {
  AddStartUp();
  // Before the map data is loaded the list stays empty and the log names the entry 0001. The same
  // StartUp can then fill it by a second call.
  startup->SetDevelopStageList();
  EXPECT_TRUE(startup->develop_stage_list.empty());
  EXPECT_TRUE(log.Contains("\"0001\""));
  AssetsLoaded();
  startup->SetDevelopStageList();
  ASSERT_GE(startup->develop_stage_list.size(), 3u);
  EXPECT_EQ(startup->develop_stage_list[0], "001");
  EXPECT_EQ(startup->develop_stage_list[1], "002");
  EXPECT_EQ(startup->develop_stage_list[2], "X003");
}

TEST_F(StartUpTest, ADeveloperBuildGetsTheStageListAndTheWayBackToTheDeveloperTop) {
  // The other tests run without a DevelopTop or a DebugMenu component, so StartUp has to work
  // whether or not they exist.
  auto* top = dev_top->AddComponent<DevelopTop>();
  auto* menu = engine.CreateGameObject("DebugMenu")->AddComponent<DebugMenu>();
  SettingsArrived();
  AdsReady();
  AssetsLoaded();
  AddStartUp();
  Frame();
  ASSERT_EQ(startup->state, STATE::READY);
  EXPECT_FALSE(dev_top->activeSelf());
  ASSERT_GE(top->stage_id_list.size(), 3u);
  EXPECT_EQ(top->stage_id_list[2], "X003");
  ASSERT_TRUE(menu->return_to_develop_top);
  // Has the same effect as ReturnToDevelopTop: the developer top comes back and App goes inactive.
  menu->return_to_develop_top();
  EXPECT_TRUE(dev_top->activeSelf());
  EXPECT_FALSE(app->activeSelf());
}

// The two constants are declared separately and compared by content, so a new stage data version
// has to be entered in both.
TEST(ReleaseVersionTest, StageDataVersionIsTheOneProgressIsCheckedAgainst) {
  EXPECT_STREQ(ReleaseVersion::STAGE_DATA_VERSION, GameStageConfig::kStageDataVersion);
}

}  // namespace
}  // namespace heist
