/*
 * Walks the game from launch to the first stage as a state machine that Update advances. Awake
 * resolves two scene objects; Start queues the assets, wires the ad interface and begins both
 * downloads; the Step methods then move from DOWNLOAD_FILE through INIT_AD, INIT_GA and SETTING to
 * READY. StepDownloadFile proves that the settings record exists, and the later hand-over methods
 * dereference it on that ground. A failed download leads to FAIL and the error scene instead. The
 * banner side is reached through three replaceable functions, so the steps never touch its
 * components directly.
 */
#include "game/app/StartUp.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/admobwrapper/AppAdManagerV2.h"
#include "game/admobwrapper/UIAdIF.h"
#include "game/analytics/GameAnalyticsHelper.h"
#include "game/app/GameStage.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/NodeChecker.h"
#include "game/app/RemoteHost.h"
#include "game/app/ResourceLoader.h"
#include "game/app/ResourceManager.h"
#include "game/app/SettingData.h"
#include "game/app/StageInfo.h"
#include "game/app/StartUpResources.h"
#include "game/develop/DebugMenu.h"
#include "game/develop/DevelopTop.h"
#include "game/map/MapDataManager.h"
#include "game/publisherkit/AppReviewConfig.h"
#include "game/publisherkit/AppReviewTemplate.h"
#include "game/publisherkit/AppShareConfig.h"
#include "game/publisherkit/LineButtonConfig.h"
#include "game/publisherkit/NUVBanner.h"
#include "game/publisherkit/NUVCollectingMenu.h"
#include "game/publisherkit/NUVCollectingMenuSingleton.h"
#include "game/publisherkit/NUVOnlineBanner.h"
#include "game/publisherkit/NUVWebConfig.h"
#include "game/ui/FrontScreen.h"
#include "game/ui/FrontUI.h"
#include "game/ui/ScreenAppLink.h"
#include "game/ui/SystemUI.h"

namespace heist {

const FieldList& StartUp::Fields() {
  static const FieldList fields("app_main", &StartUp::app_main_name, "dev_top", &StartUp::dev_top_name);
  return fields;
}

// An empty name gives none at once. The own scene is searched first, root by root, and the
// engine-wide search is only the fallback.
GameObject* StartUp::FindInScene(const std::string& name) const {
  if (name.empty()) return nullptr;
  // The developer top starts inactive, which a search of active objects
  // would miss: walk this scene's roots, inactive ones too.
  Scene* scene = transform()->root()->gameObject().scene();
  if (scene)
    for (GameObject* root : scene->GetRootGameObjects())
      if (Transform* found = NodeChecker::FindByName(&root->transform(), -1, name)) return &found->gameObject();
  return engine().Find(name);
}

// The first root with a match wins, in root order. The template is defined in this source file, so
// it can be used only from here unless its body moves to the header.
template <typename T>
T* StartUp::FindComponentInScene() const {
  Scene* scene = transform()->root()->gameObject().scene();
  if (!scene) return nullptr;
  for (GameObject* root : scene->GetRootGameObjects())
    if (T* found = root->GetComponentInChildren<T>(true)) return found;
  return nullptr;
}

void StartUp::Awake() {
  // A pointer that was set before wake-up is kept; the name is looked up only for one that is
  // still null.
  if (!app_main) app_main = FindInScene(app_main_name);
  if (!dev_top) dev_top = FindInScene(dev_top_name);
}

void StartUp::Start() {
  // The window drivers open portrait (the layouts' 1080x1920 reference);
  // there is no other orientation to leave.
  gameObject()->SetActive(true);

  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  // The loader is needed before anything else here: Register queues the assets whose loading
  // StepSetting later waits for. Without a loader start-up goes on, and StepSetting has no queue
  // to wait for.
  ResourceLoader* loader = core ? core->gameObject()->GetComponent<ResourceLoader>() : nullptr;
  if (loader)
    StartUpResources::Register(*loader);
  else
    Log::Error("StartUp: no ResourceLoader on \"SystemCore\"; the game assets are not loaded");
  // The loader, the tables and the system screen outlive the main scene
  // (the error scene replaces it).
  if (core && !core->transform()->parent()) engine().scenes().DontDestroyOnLoad(core->gameObject());
  AppReviewTemplate::CreateInstance(engine());

  if (!app_main) Log::Error("StartUp: no application root \"{}\" in the scene", app_main_name);
  appAdManager = app_main ? app_main->GetComponent<AppAdManagerV2>() : nullptr;
  settingData = app_main ? app_main->GetComponent<SettingData>() : nullptr;
  // Reset comes before the assignments, so that they are made on a cleared interface and are not
  // wiped by it.
  UIAdIF::Reset();
  UIAdIF::appAdManager = appAdManager;
  UIAdIF::engine = &engine();
  // Full-screen ads hold the screens' input lock of the system screen.
  UIAdIF::set_lock = [](bool b) { SystemUI::SetLlock(b); };

  // Download may fail on the spot, for example without a NetManager. Nothing is checked here,
  // because the first Update reads the resulting state and reports it.
  if (settingData) settingData->Download();
  // The banner functions must be filled before the next line calls one: calling an empty
  // std::function throws.
  FillBannerFromScene();
  banner.StartSetting(RemoteHost::Url(engine().application(), NUVOnlineBanner::kSettingPath));
  state = STATE::DOWNLOAD_FILE;
}

// The ad interface must not keep pointing at a manager of this scene.
void StartUp::OnDestroy() {
  // The pointers are cleared only while they are still this object's own, so a manager or engine
  // installed by someone else in the meantime stays in place.
  if (appAdManager && UIAdIF::appAdManager == appAdManager) UIAdIF::appAdManager = nullptr;
  if (UIAdIF::engine == &engine()) UIAdIF::engine = nullptr;
  UIAdIF::set_lock = nullptr;
}

// Fills each unset function on its own, so a caller may replace just one, say State, and still get
// the scene's versions of the other two. With all three set, the scene is not searched and no
// banner object is made.
void StartUp::FillBannerFromScene() {
  if (banner.StartSetting && banner.State && banner.CreateFromOnlineData) return;
  GlobalObject* holder = GlobalObject::GetInstance(NUVBanner::kObjectName);
  if (!holder) {
    // The banner object is part of the scene; a scene without one still
    // gets the strip, from its template.
    Log::Info("StartUp: no \"{}\" object in the scene; one is made from \"{}\"", NUVBanner::kObjectName,
              NUVBanner::kTemplatePath);
    NUVBanner::Create(engine());
    holder = GlobalObject::GetInstance(NUVBanner::kObjectName);
  }
  NUVOnlineBanner* online = holder ? holder->gameObject()->GetComponent<NUVOnlineBanner>() : nullptr;
  NUVBanner* strip = holder ? holder->gameObject()->GetComponent<NUVBanner>() : nullptr;
  if (!online || !strip) {
    // Cross-promotion is no reason to keep the player out of the game.
    Log::Error("StartUp: no NUVOnlineBanner and NUVBanner on \"{}\"; the game starts without banners",
               NUVBanner::kObjectName);
    if (!banner.StartSetting) banner.StartSetting = [](const std::string&) {};
    // Answering FINISH is what lets StepDownloadFile pass; DOWNLOADING would hold start-up for
    // ever and ERROR would open the error scene.
    if (!banner.State) banner.State = [] { return BANNER_STATE::FINISH; };
    if (!banner.CreateFromOnlineData) banner.CreateFromOnlineData = [](bool) {};
    return;
  }
  if (!banner.StartSetting) banner.StartSetting = [online](const std::string& url) { online->StartSetting(url); };
  if (!banner.State)
    banner.State = [online] {
      // The error is asked for first, so a download that failed is not taken for one still
      // running.
      if (online->IsError()) return BANNER_STATE::ERROR;
      return online->IsReady() ? BANNER_STATE::FINISH : BANNER_STATE::DOWNLOADING;
    };
  if (!banner.CreateFromOnlineData)
    banner.CreateFromOnlineData = [strip](bool b_android) { strip->CreateFromOnlineData(b_android); };
}

// The tests run in state order and each step sets the next state, so one call can fall through
// several. If the ad layer turns Ready while no asset is loading, that frame goes INIT_AD,
// INIT_GA, SETTING, READY. READY and FAIL match no test, so the final step and the failure each
// happen once.
void StartUp::Update() {
  if (state == STATE::DOWNLOAD_FILE && !StepDownloadFile()) return;
  if (state == STATE::INIT_AD && !StepInitAd()) return;
  if (state == STATE::INIT_GA) StepInitGa();
  if (state == STATE::SETTING) StepSetting();
}

bool StartUp::StepDownloadFile() {
  // A missing SettingData component counts as a failed download, and so does a state still at
  // NONE, since only DOWNLOADING is waited for. The settings are judged before the banner, so
  // their failure is the one reported when both fail.
  const SettingData::STATE setting = settingData ? settingData->State() : SettingData::STATE::DOWNLOAD_FAILED;
  if (setting == SettingData::STATE::DOWNLOADING) return false;
  if (setting != SettingData::STATE::DOWNLOAD_SUCCESSED || !settingData->Data()) {
    Fail("error:download setting file");
    return false;
  }
  const BANNER_STATE banner_state = banner.State();
  if (banner_state == BANNER_STATE::ERROR) {
    Fail("error:download banner setting file");
    return false;
  }
  if (banner_state != BANNER_STATE::FINISH) return false;

  banner.CreateFromOnlineData(true);
  // Needs the settings record, which the checks above have just proved present.
  HandOverBanner();
  if (appAdManager)
    appAdManager->Init(std::string(kAdMode));
  else
    Log::Error("StartUp: no AppAdManagerV2 on \"{}\"; the game waits for an ad layer", app_main_name);
  state = STATE::INIT_AD;
  return true;
}

// Polled once per frame until the ad manager reports Ready; no time limit applies here.
bool StartUp::StepInitAd() {
  if (!appAdManager || appAdManager->State() != AppAdManagerV2::eState::Ready) return false;
  state = STATE::INIT_GA;
  return true;
}

// Nothing is waited for after Init, so the asset check in StepSetting runs in the same frame.
void StartUp::StepInitGa() {
  GameAnalyticsHelper::Init(engine());
  state = STATE::SETTING;
}

void StartUp::StepSetting() {
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  ResourceLoader* loader = core ? core->gameObject()->GetComponent<ResourceLoader>() : nullptr;
  // Holds the state at SETTING until the queue is empty. The developer stage list is read from the
  // resource table below, and it would come out empty if its text were still loading.
  if (loader && loader->IsLoading()) return;
  HandOverPublisherKit();
  state = STATE::READY;
  ConnectDevelopTools();
  StartGame(false);
  // Must follow StartGame, which empties debug_stage_id; the other way round the launch option
  // would be lost.
  ApplyLaunchStage();
  gameObject()->SetActive(false);
  is_ready_for_splash = true;
  Log::Info("StartUp: ready; the first stage is started");
}

// The state changes before the scene load is requested, so a further Update finds no step to run
// and does not ask for the error scene again.
void StartUp::Fail(const char* message) {
  Log::Error("{}", message);
  state = STATE::FAIL;
  engine().scenes().LoadScene(kErrorScene);
}

void StartUp::HandOverBanner() {
  const SETTING_DATA& d = *settingData->Data();
  FrontScreen* front = FindComponentInScene<FrontScreen>();
  if (!front) {
    Log::Warning("StartUp: no FrontScreen in the scene; the banner link and link buttons keep their defaults");
    return;
  }
  // The number and the link are both taken from the record; a document without "banner_no" passes
  // the default -1 on to both calls.
  front->SetBannerLinkURL(d.banner_no, NUVBanner::RemoteBannerLink(d.banner_no, d.banner_url_android));
  front->SetVisibleLine(d.enable_line);
  front->SetVisibleShare(d.enable_share);
}

// Copies the record into static configuration values, which do not depend on this object's
// lifetime. Keys missing from the document arrive as the record's defaults: empty texts and links,
// the product's own store id, and switches that are on.
void StartUp::HandOverPublisherKit() {
  const SETTING_DATA& d = *settingData->Data();
  LineButtonConfig::AddFriendURL = d.line_add_friend_url;
  AppReviewConfig::iOSAppleStoreId = d.apple_id;
  NUVWebConfig::AppListURL_JP = d.nuv_applist_url_jp;
  NUVWebConfig::AppListURL_EN = d.nuv_applist_url_en;
  AppShareConfig::ShareText_JP = d.share_text_jp;
  AppShareConfig::ShareURL_JP = d.share_url_jp;
  AppShareConfig::ShareText_EN = d.share_text_en;
  AppShareConfig::ShareURL_EN = d.share_url_en;
  NUVCollectingMenuSingleton* menu = NUVCollectingMenuSingleton::CreateInstance(engine());
  // The static values above are set even when there is no menu; only its three switches are
  // skipped.
  if (menu && menu->Menu) {
    menu->Menu->SetEnableLine(d.enable_line);
    menu->Menu->SetEnableShare(d.enable_share);
    menu->Menu->SetEnableNUVWeb(d.enable_nuvweb);
  }
  FrontUI::EnableNUVMenu = d.enable_nuvMenu;
}

void StartUp::ApplyLaunchStage() {
  const std::string stage = engine().application().launchOption("stage");
  if (stage.empty()) return;
  // The identifier names a packaged file ("stageinfo/<id>"): only a plain
  // identifier may reach it.
  if (!StageInfo::IsValidStageId(stage)) {
    Log::Error("StartUp: --stage '{}' is no stage id (letters, digits, '_' and '-'); ignored", stage);
    return;
  }
  GameStageConfig* config = app_main ? app_main->GetComponent<GameStageConfig>() : nullptr;
  if (!config) return;
  // Set after the start cleared the override; the stage reads it when it is built.
  config->debug_stage_id = stage;
  Log::Info("StartUp: playing stage {} (--stage)", stage);
}

void StartUp::StartGame(bool b_home) {
  GameStageConfig* config = app_main ? app_main->GetComponent<GameStageConfig>() : nullptr;
  GameStage* stage = app_main ? app_main->GetComponent<GameStage>() : nullptr;
  // The override is emptied before the flow starts, so a stage picked earlier does not carry over
  // into this start.
  if (config) config->debug_stage_id = "";
  if (app_main) app_main->SetActive(true);
  if (dev_top) dev_top->SetActive(false);
  if (stage) stage->gameover_count = 0;
  ScreenAppLink* link = app_main ? app_main->GetComponent<ScreenAppLink>() : nullptr;
  if (link)
    link->StartGame(b_home);
  else
    Log::Error("StartUp: no application flow on \"{}\"; no stage starts", app_main_name);
}

void StartUp::ConnectDevelopTools() {
  // Only a developer build has these in its scene.
  if (dev_top) SetDevelopStageList();
  // The callback captures this object, so it may be called only while this StartUp exists.
  if (DebugMenu* menu = FindComponentInScene<DebugMenu>())
    menu->return_to_develop_top = [this] { ReturnToDevelopTop(); };
}

void StartUp::ReturnToDevelopTop() {
  // The stage is cleared while the application root is still active, and only then are the two
  // roots swapped.
  if (GameStage* stage = app_main ? app_main->GetComponent<GameStage>() : nullptr) stage->ClearData();
  if (app_main) app_main->SetActive(false);
  if (dev_top)
    dev_top->SetActive(true);
  else
    Log::Warning("StartUp: no developer top \"{}\" in the scene", dev_top_name);
}

void StartUp::SetDevelopStageList() {
  // Cleared first, so each early return below leaves an empty list and not the names of an earlier
  // call. The developer top is handed a list only after the text has parsed; without that screen
  // the names are still collected here.
  develop_stage_list.clear();
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  ResourceManager* manager = core ? core->gameObject()->GetComponent<ResourceManager>() : nullptr;
  const std::string* text = manager ? manager->GetText("0001", "mapdata") : nullptr;
  if (!text) {
    Log::Error("StartUp: the map data \"0001\" in group \"mapdata\" is not loaded; the stage list is empty");
    return;
  }
  std::string error;
  auto list = MapDataManager::ParseMapDataList(*text, &error);
  if (!list) {
    Log::Error("StartUp: map data \"0001\": {}; the stage list is empty", error);
    return;
  }
  for (const auto& entry : list->mapdata) develop_stage_list.push_back(entry.mapname);
  if (DevelopTop* top = dev_top ? dev_top->GetComponent<DevelopTop>() : nullptr) top->SetStageList(develop_stage_list);
}

}  // namespace heist
