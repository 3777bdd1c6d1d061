/*
 * Drives start-up as a state machine that is polled once per frame. Start finds the loader,
 * connects the ad interface and begins the settings download; Update then moves through the
 * download, the ad layer and the remaining assets until the game can start. Components are looked
 * up again in each step instead of being cached. A problem that rules out playing goes through
 * Fail, which leaves a state that Update ignores.
 */
#include "game/app/MainSceneLauncher.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/admobwrapper/AppAdManagerV2.h"
#include "game/admobwrapper/UIAdIF.h"
#include "game/app/AppMain.h"
#include "game/app/GameStage.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceLoader.h"
#include "game/app/SettingData.h"
#include "game/app/StageInfo.h"
#include "game/app/StartUpResources.h"
#include "game/publisherkit/AppReviewTemplate.h"
#include "game/ui/FrontScreen.h"
#include "game/ui/FrontUI.h"
#include "game/ui/SystemUI.h"

namespace heist {

void MainSceneLauncher::Start() {
  // The lookup works only once the GlobalObject of that name has run its Awake, because that is
  // where the name is registered.
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  auto* loader = core ? core->gameObject()->GetComponent<ResourceLoader>() : nullptr;
  if (!loader) {
    Fail("no ResourceLoader on \"SystemCore\"");
    return;
  }
  // Assets are queued before the first Update of this component, so the IsLoading wait in
  // UpdateSetting covers them while the settings and ads proceed in parallel.
  StartUpResources::Register(*loader);
  // The loader, the tables and the system screen outlive this scene.
  if (!core->transform()->parent()) engine().scenes().DontDestroyOnLoad(core->gameObject());
  AppReviewTemplate::CreateInstance(engine());
  UIAdIF::Reset();
  UIAdIF::appAdManager = GetComponent<AppAdManagerV2>();
  UIAdIF::engine = &engine();
  // Full-screen ads hold the screens' input lock of the system screen.
  UIAdIF::set_lock = [](bool b) { SystemUI::SetLlock(b); };
  auto* settings = GetComponent<SettingData>();
  if (!settings) {
    Fail("no SettingData on the application root");
    return;
  }
  settings->Download();
  // Set last: after an early return above, the state is FAIL and Update does nothing.
  state_ = STATE::DOWNLOAD_FILE;
}

// The ad interface must not keep pointing at a manager of this scene.
void MainSceneLauncher::OnDestroy() {
  // The pointers are cleared only while they still refer to this launcher's objects, so values
  // that another one has installed since then survive.
  if (UIAdIF::appAdManager == GetComponent<AppAdManagerV2>()) UIAdIF::appAdManager = nullptr;
  if (UIAdIF::engine == &engine()) UIAdIF::engine = nullptr;
  UIAdIF::set_lock = nullptr;
}

void MainSceneLauncher::Update() {
  // Each state falls through to the next once its condition holds.
  if (state_ == STATE::DOWNLOAD_FILE) UpdateDownload();
  if (state_ == STATE::INIT_AD) UpdateInitAd();
  if (state_ == STATE::SETTING) UpdateSetting();
}

void MainSceneLauncher::UpdateDownload() {
  auto* settings = GetComponent<SettingData>();
  if (settings->State() == SettingData::STATE::DOWNLOADING) return;
  // A finished download without data counts as a failure too, because the code below dereferences
  // the data.
  if (settings->State() != SettingData::STATE::DOWNLOAD_SUCCESSED || !settings->Data()) {
    Log::Error("error:download setting file");
    Fail("the remote settings did not load");
    return;
  }
  const SETTING_DATA& data = *settings->Data();
  if (auto* front = engine().FindComponent<FrontScreen>("FrontScreen")) {
    front->SetVisibleLine(data.enable_line);
    front->SetVisibleShare(data.enable_share);
  }
  auto* ads = GetComponent<AppAdManagerV2>();
  if (ads) ads->Init(std::optional<std::string>("release"));
  state_ = STATE::INIT_AD;
}

void MainSceneLauncher::UpdateInitAd() {
  auto* ads = GetComponent<AppAdManagerV2>();
  // Without an ad manager there is nothing to wait for, so start-up goes on instead of stalling
  // here.
  if (ads && ads->State() != AppAdManagerV2::eState::Ready) return;
  state_ = STATE::SETTING;
}

void MainSceneLauncher::UpdateSetting() {
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  auto* loader = core ? core->gameObject()->GetComponent<ResourceLoader>() : nullptr;
  // The game must not start while loads are queued or running. A loader that has gone away does
  // not hold it back.
  if (loader && loader->IsLoading()) return;
  if (auto* settings = GetComponent<SettingData>(); settings && settings->Data())
    FrontUI::EnableNUVMenu = settings->Data()->enable_nuvMenu;
  // Set before the AppMain check, so a missing AppMain is logged once and not again on every
  // frame.
  state_ = STATE::READY;
  auto* config = GetComponent<GameStageConfig>();
  if (config) config->debug_stage_id = "";
  if (auto* stage = GetComponent<GameStage>()) stage->gameover_count = 0;
  auto* app = GetComponent<AppMain>();
  if (!app) {
    Log::Error("MainSceneLauncher: no AppMain on \"{}\"; no stage starts", gameObject()->name());
    return;
  }
  app->StartGame(false);
  // The override is set after the start cleared it, so that it holds.
  const std::string stage = engine().application().launchOption("stage");
  // No option means a normal start. A malformed id is only logged, since the game has already been
  // started above.
  if (!stage.empty() && !StageInfo::IsValidStageId(stage)) {
    Log::Error("MainSceneLauncher: --stage '{}' is no stage id (letters, digits, '_' and '-'); ignored", stage);
  } else if (config && !stage.empty()) {
    config->debug_stage_id = stage;
    Log::Info("MainSceneLauncher: playing stage {} (--stage)", stage);
  }
  // Start-up is finished, so this component needs no more updates.
  SetEnabled(false);
}

// Callers must return right after this call. FAIL matches none of the branches in Update, so the
// error scene is requested only once.
void MainSceneLauncher::Fail(const char* why) {
  Log::Error("MainSceneLauncher: {}; loading the scene \"{}\"", why, kErrorScene);
  state_ = STATE::FAIL;
  engine().scenes().LoadScene(kErrorScene);
}

}  // namespace heist
