/*
 * Drives a stage from start to end as a state machine. StartGame sets INIT, and UpdateOne then
 * runs one function per step through INIT_WAIT, START, RUN and END to MAX, where the flow rests
 * until StartGame is called again. The frame's later hooks let UIAdIF continue after an ad and
 * refresh the performance text. Scene objects are bound once in Start and tested for null before
 * use, so the flow also runs in a partial scene.
 */
#include "game/app/AppMain.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/admobwrapper/AppAdManagerV2.h"
#include "game/admobwrapper/UIAdIF.h"
#include "game/analytics/GameAnalyticsHelper.h"
#include "game/app/EventBase.h"
#include "game/app/EventStageStart_00.h"
#include "game/app/EventStageStart_01.h"
#include "game/app/GameStage.h"
#include "game/app/GameStageConfig.h"
#include "game/app/SettingData.h"
#include "game/camera/BirdViewCamera.h"
#include "game/camera/TopViewCamera.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcLogic.h"
#include "game/chara/PCController.h"
#include "game/chara/RelativePosMoveInput.h"
#include "game/effect/Effect2D.h"
#include "game/map/MapObject.h"
#include "game/perf/PerfChecker.h"
#include "game/ui/FrontScreen.h"
#include "game/ui/FrontUI.h"
#include "game/ui/HomeTop.h"
#include "game/ui/Popup.h"

#include <fmt/format.h>

namespace heist {

namespace {

// Enable and GetSumTick must be given the same probe name.
constexpr const char* kPerfProbe = "k update";

void SetActive(GameObject* obj, bool active) {
  if (obj) obj->SetActive(active);
}

}  // namespace

AppMain::AppMain() = default;
AppMain::~AppMain() = default;

void AppMain::Awake() { engine().time().targetFrameRate = 60; }

void AppMain::Start() {
  // Comes first, as the steps below use the pointers it fills. No stage begins here; that takes a
  // StartGame call.
  Bind();
  FillActions();
  b_first_play = true;
  if (frontScreen) frontScreen->SetViewStage(false);
  // Whether home shows is decided at each stage start; until the first one
  // its "tap to play" would answer nothing.
  if (home_top) home_top->gameObject()->SetActive(false);
  SetActive(layer_home, false);
  GameAnalyticsHelper::Init(engine());
}

// Follows the names down from this object, one level of direct children per name. Among children
// of the same name the first wins, any missing level gives null, and an empty path gives this
// object itself.
GameObject* AppMain::Child(std::initializer_list<const char*> path) const {
  const Transform* t = transform();
  for (const char* name : path) {
    const Transform* next = nullptr;
    for (int i = 0; i < t->childCount() && !next; ++i)
      if (t->GetChild(i)->gameObject().name() == name) next = t->GetChild(i);
    if (!next) return nullptr;
    t = next;
  }
  return &t->gameObject();
}

// The scene layout under the application root; a missing piece is named
// once, and the flow runs without it.
void AppMain::Bind() {
  pc_controller = ComponentAt<PCController>({"LayerMap", "CharController", "PCController"});
  npc_controller = ComponentAt<NPCController>({"LayerMap", "CharController", "NPCController"});
  main_camera = Child({"LayerMap", "Env", "Main Camera"});
  topview_camera = Child({"LayerMap", "Env", "TopViewCamera"});
  title_camera = Child({"LayerMap", "Env", "TitleScene", "TitleCamera"});
  bird_camera = Child({"LayerMap", "Env", "BirdViewCamera"});
  layer_home = Child({"LayerHome"});
  home_top = ComponentAt<HomeTop>({"LayerHome", "Canvas", "SimpeSafeArea", "HomeTop"});
  frontScreen = ComponentAt<FrontScreen>({"LayerMap", "FrontScreen"});
  frontUI = ComponentAt<FrontUI>({"LayerMap", "FrontUI"});
  popup = ComponentAt<Popup>({"LayerMap", "Popup"});
  appAdManager = GetComponent<AppAdManagerV2>();
  settingData = GetComponent<SettingData>();
  game_stage_ = GetComponent<GameStage>();
  config_ = GetComponent<GameStageConfig>();

  std::string missing;
  // Collects the missing names into one comma-separated list, so a scene without two pieces still
  // logs a single warning. The pieces not passed to it, such as the bird camera, the ad manager
  // and the setting data, may be absent without a message.
  auto note = [&missing](const void* p, const char* name) {
    if (!p) missing += missing.empty() ? name : std::string(", ") + name;
  };
  note(pc_controller, "LayerMap/CharController/PCController");
  note(npc_controller, "LayerMap/CharController/NPCController");
  note(topview_camera, "LayerMap/Env/TopViewCamera");
  note(frontScreen, "LayerMap/FrontScreen");
  note(frontUI, "LayerMap/FrontUI");
  note(popup, "LayerMap/Popup");
  note(home_top, "LayerHome/Canvas/SimpeSafeArea/HomeTop");
  note(game_stage_, "GameStage");
  note(config_, "GameStageConfig");
  if (!missing.empty())
    Log::Warning("AppMain: \"{}\" lacks {}; the flow runs without them", gameObject()->name(), missing);
}

void AppMain::FillActions() {
  actions.clear();
  // NONE and MAX have empty functions instead of no entry, so UpdateOne still updates the two
  // character controllers in these states.
  actions[STATE::NONE] = [] {};
  actions[STATE::INIT] = [this] { UpdateInit(); };
  actions[STATE::INIT_WAIT] = [this] { UpdateInitWait(); };
  actions[STATE::START] = [this] { UpdateStart(); };
  actions[STATE::RUN] = [this] { UpdateRun(); };
  actions[STATE::END] = [this] { UpdateEnd(); };
  actions[STATE::MAX] = [] {};
}

// The stick must not convert through a camera of an unloaded scene.
void AppMain::OnDestroy() {
  // Cleared only while it is still this object's camera; another one set since then stays.
  if (cnv_camera_ && RelativePosMoveInput::cnv_camera == cnv_camera_) RelativePosMoveInput::cnv_camera = nullptr;
}

void AppMain::UpdateOne() {
  const STATE entry = state;
  auto it = actions.find(state);
  if (it != actions.end()) {
    // The controllers move before the state's function, so the stage logic of this step sees their
    // new state.
    if (pc_controller) pc_controller->UpdateOne();
    if (npc_controller) npc_controller->UpdateOne();
    // The function may replace the table's entries (a restart), so it runs
    // from a copy.
    std::function<void()> step = it->second;
    if (step) step();
  }
  // Counts the steps spent in a state, starting at 0. When UpdateInitWait switches to START, the
  // count becomes 0, UpdateStart sees 0 once and creates its event, and the next step sees 1.
  state_cnt = state == entry ? state_cnt + 1 : 0;
}

void AppMain::UpdateLast() { UIAdIF::UpdateAndCheck(); }

void AppMain::LateUpdateLast() { UpdatePerfText(); }

void AppMain::UpdatePerfText() {
  GameObject* perf = check_perf ? engine().Find("PerfText") : nullptr;
  if (!perf) {
    // Dropped while the display is off, so that old frames do not enter a later average.
    perf_list.clear();
    PerfChecker::DisableAll();
    return;
  }
  PerfChecker::Enable(kPerfProbe);
  perf_list.push_back(PerfChecker::GetSumTick(kPerfProbe));
  while (perf_list.size() > kPerfFrames) perf_list.erase(perf_list.begin());
  float sum = 0.0f;
  for (int64_t t : perf_list) sum += static_cast<float>(t);
  // At least 1, to keep the division below defined when nothing was called.
  const int calls = std::max(1, GetCallCount());
  // Average ticks per call over the kept frames, rounded by the added 0.5: frames of 100, 200 and
  // 330 ticks with 2 calls give 630 / 2 / 3 = 105.
  const int ave = static_cast<int>(sum / static_cast<float>(calls) / static_cast<float>(perf_list.size()) + 0.5f);
  if (auto* text = perf->GetComponent<Text>()) text->text = fmt::format("ave tick:{0}", ave);
  PerfChecker::Clear();
}

// Clears the screens, settles the stage and requests INIT. The stage itself is built by the
// following UpdateOne steps, so this may be called from inside a state function or an event.
void AppMain::StartGame(bool b_home) {
  b_open_home = b_home;
  if (frontUI) {
    frontUI->VisibleHUD(false);
    frontUI->VisibleHUDInput(false);
    frontUI->SetReset(false, nullptr);
  }
  if (popup) popup->CloseAll();
  if (frontScreen) {
    frontScreen->SetViewStage(false);
    frontScreen->HideAllScreen();
  }
  if (npc_controller) npc_controller->LookCamera(false);
  ChooseStage();
  // Checked after ChooseStage, which may have just loaded the stage. Stage indexes up to 1 start
  // without the home screen, whatever the caller asked for.
  if (config_ && config_->stage_index <= 1) b_open_home = false;
  if (config_) NpcLogic::enemy_speed = config_->enemy_speed;
  // A restart from inside the stage-start event drops the event here.
  state = STATE::INIT;
}

// An empty identifier is the first start since launch: the saved progress
// decides, unless it was written by an older data version.
void AppMain::ChooseStage() {
  // With an identifier already set, as after NextStage or on a restart, the current stage is kept.
  if (!config_ || !config_->stage_id.empty()) return;
  config_->LoadStageVersion();
  if (config_->dataversion != GameStageConfig::kStageDataVersion) {
    config_->ClearStage();
    // Stored at once, so the outdated version is not met again at the next launch.
    config_->SaveStageVersion();
    return;
  }
  config_->LoadStage();
  // Advances from the progress just loaded, so the order of these two calls matters.
  config_->NextStage();
}

void AppMain::NextStage() {
  if (config_) config_->NextStage();
  if (game_stage_) {
    game_stage_->ClearData();
    // A new stage starts counting failures afresh, while RestartStage leaves the count alone.
    game_stage_->gameover_count = 0;
  }
  // Otherwise a pause set in the old stage would carry over into the new one.
  if (config_) config_->is_pause = false;
  StartGame(false);
}

void AppMain::RestartStage() {
  if (game_stage_) game_stage_->ClearData();
  if (config_) config_->is_pause = false;
  StartGame(false);
}

void AppMain::AddGameoverCount() {
  if (game_stage_) game_stage_->gameover_count += 1;
}

void AppMain::SetupBannerCallback() {
  // Unless the setting is exactly 1, show_ad_banner is left as it was.
  if (!settingData || !settingData->Data() || settingData->Data()->ad_banner != 1 || !frontScreen) return;
  AppAdManagerV2* ads = appAdManager;
  frontScreen->show_ad_banner = [ads](bool b) {
    if (!ads) return;
    if (b)
      ads->ShowBanner();
    else
      ads->HideBanner();
  };
}

void AppMain::UpdateInit() {
  SetupBannerCallback();
  // An event left from an interrupted start must not be stepped against the new stage.
  start_event.reset();
  // The stage controller finds only active cameras; the bird view is off in
  // play, so the flow points it at the new player itself.
  if (auto* bird = bird_camera ? bird_camera->GetComponent<BirdViewCamera>() : nullptr) bird->SetTarget(nullptr);
  // Begins the stage setup; UpdateInitWait polls IsReady and completes it with InitStageEnd.
  if (game_stage_) game_stage_->InitStageStart();
  state = STATE::INIT_WAIT;
}

void AppMain::UpdateInitWait() {
  // Stays in INIT_WAIT, trying again each step. Without a stage controller there is nothing to
  // wait for.
  if (game_stage_ && !game_stage_->IsReady()) return;
  SetActive(main_camera, false);
  SetActive(title_camera, false);
  // The top view has to be on before InitStageEnd, since the stage controller finds only active
  // cameras.
  SetActive(topview_camera, true);
  SetActive(bird_camera, false);
  if (game_stage_) game_stage_->InitStageEnd();
  if (auto* bird = bird_camera ? bird_camera->GetComponent<BirdViewCamera>() : nullptr)
    bird->SetTarget(pc_controller && pc_controller->character.model ? &pc_controller->character.model->transform()
                                                                    : nullptr);
  // Remembered so that OnDestroy can tell whether the stick still uses this camera.
  cnv_camera_ = topview_camera ? topview_camera->GetComponent<Camera>() : nullptr;
  RelativePosMoveInput::cnv_camera = cnv_camera_;
  if (frontScreen) frontScreen->SetViewStage(true);
  state = STATE::START;
  if (auto* top = topview_camera ? topview_camera->GetComponent<TopViewCamera>() : nullptr) top->StartZoom(20, 40, 100);
}

void AppMain::UpdateStart() {
  // Without a config the index is -1, which takes the ordinary start event and no tutorial.
  const int index = config_ ? GameStageConfig::ConvStatgeIndex(config_->stage_id) : -1;
  if (state_cnt == 0) {
    if (b_open_home)
      OpenHome();
    else
      CloseHome();
    // Made only on the first step in START; later steps go on with the same event.
    CreateStartEvent(index);
  }
  if (!start_event) return;
  // Steps the event once per game step, including the one that created it.
  start_event->Step();
  // A progress reset inside the event starts the flow again and drops it.
  if (state != STATE::START || !start_event || !start_event->IsEnd()) return;
  EndStartEvent(index);
}

void AppMain::CreateStartEvent(int index) {
  const bool need_review = settingData && settingData->Data() && index == settingData->Data()->review_stage_index;
  // Both scripts take the same screens and switches.
  auto shared = [&](auto& ev) {
    ev.frontScreen = frontScreen;
    ev.frontUI = frontUI;
    ev.popup = popup;
    ev.b_first_play = b_first_play;
    ev.needReview = need_review;
    ev.banner_visible = [this](bool b) { SetActiveBottomAdBanner(b); };
  };
  // Indexes 0 and 1 take the script that leads into a tutorial; every other index, -1 included,
  // takes the ordinary one, which also needs this object.
  if (index == 0 || index == 1) {
    auto ev = std::make_unique<EventStageStart_01>(engine());
    shared(*ev);
    start_event = std::move(ev);
  } else {
    auto ev = std::make_unique<EventStageStart_00>(engine());
    shared(*ev);
    ev->app_main = this;
    start_event = std::move(ev);
  }
  // Last, so that Init finds the screens and switches already filled in.
  start_event->Init();
}

void AppMain::EndStartEvent(int index) {
  // Looked up by name at this moment, independently of the pointers Bind stored.
  auto* pc = engine().FindComponent<PCController>("PCController");
  auto* npc = engine().FindComponent<NPCController>("NPCController");
  auto* objects = engine().FindComponent<MapObject>("MapObject");
  if (npc && objects && npc->npcList.empty()) objects->StartView(MapObject::OBJ_TYPE::TREASURE, -1);
  // Lets the player's character update from here on, now that the start event is over.
  if (pc) pc->character.b_update = true;
  if (npc) npc->EndStartAnim();
  if (frontUI) {
    frontUI->VisibleHUD(true);
    frontUI->VisibleStage(true);
    frontUI->InitKeyIcon();
    frontUI->SetReset(false, nullptr);
  }
  if (index == 0 || index == 1) {
    // Stage 0 or 1 shows the HUD but hides its input until the tutorial calls CalbackEndTutorial;
    // stage 5, for example, gets its input at once.
    if (frontUI) frontUI->VisibleHUDInput(false);
    auto done = [this] { CalbackEndTutorial(); };
    if (frontScreen && index == 0) frontScreen->Tutorial01(done);
    if (frontScreen && index == 1) frontScreen->Tutorial02(done);
  } else if (frontUI) {
    frontUI->VisibleHUDInput(true);
  }
  if (auto* effect = engine().FindComponent<Effect2D>("Effect2D")) effect->StartEffect("none");
  if (game_stage_) game_stage_->SetStartState();
  // Step has returned by now, so the event is not destroyed during its own call.
  start_event.reset();
  state = STATE::RUN;
  // Later start events in this run are told that it is not the first play.
  b_first_play = false;
}

void AppMain::UpdateRun() {
  // The stage waits while home is open; CloseHome clears the flag and the next step runs it.
  if (b_open_home || !game_stage_) return;
  game_stage_->Run();
  if (game_stage_->IsEndStage()) state = STATE::END;
}

void AppMain::UpdateEnd() {
  // Runs for a single step, because MAX follows at once and does nothing more.
  if (game_stage_) game_stage_->ClearData();
  state = STATE::MAX;
}

void AppMain::OpenHome() {
  SetActive(layer_home, true);
  if (home_top) {
    // Switched on separately from the layer, since Start and CloseHome turn both off.
    home_top->gameObject()->SetActive(true);
    // The way out of home: it restores the front UI and lets UpdateRun go on.
    home_top->ReturnCallBack = [this] { CloseHome(); };
  }
  if (frontUI) frontUI->gameObject()->SetActive(false);
  if (frontScreen) frontScreen->bTapOff = true;
}

void AppMain::CloseHome() {
  if (home_top) home_top->gameObject()->SetActive(false);
  SetActive(layer_home, false);
  if (frontUI) frontUI->gameObject()->SetActive(true);
  if (frontScreen) frontScreen->bTapOff = false;
  // UpdateRun tests this flag, so without this line the stage would stay held after home closes.
  b_open_home = false;
}

void AppMain::CalbackEndTutorial() {
  if (frontUI) frontUI->VisibleHUDInput(true);
}

void AppMain::SetActiveBottomAdBanner(bool active) {
  // False moves the banner to the top instead of hiding it; hiding goes through show_ad_banner.
  if (appAdManager) appAdManager->ShowBanner(active ? ads::AdPosition::Bottom : ads::AdPosition::Top);
}

void AppMain::DebugSwitchCamera() {
  // Swaps between top and bird view, judged by which one is active; when neither is, nothing
  // changes.
  if (topview_camera && topview_camera->activeSelf()) {
    topview_camera->SetActive(false);
    SetActive(bird_camera, true);
  } else if (bird_camera && bird_camera->activeSelf()) {
    bird_camera->SetActive(false);
    SetActive(topview_camera, true);
  }
}

}  // namespace heist
