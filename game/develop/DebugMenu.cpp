/*
 * Drives the developer overlay: named buttons change switches in the stage configuration, the
 * guard logic and the application flow, or run stage commands. Init binds the callbacks and hides
 * the menu; each callback then acts through App, Config, Stage or AppLink, which find their
 * targets on the application root and answer null when one is missing. Switches with a label
 * rewrite it after the change, and commands that affect the stage close the panel first. Step
 * keeps the frame-rate and stage texts current while they are visible.
 */
#include "game/develop/DebugMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/AppMain.h"
#include "game/app/GameStage.h"
#include "game/app/NodeChecker.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcLogic.h"
#include "game/chara/PCController.h"
#include "game/develop/DevelopBuild.h"
#include "game/ui/ScreenAppLink.h"

#include <fmt/format.h>

#include <numeric>

namespace heist {

std::optional<DebugMenu::WALL_MODE> DebugMenu::NextWallMode(WALL_MODE mode) {
  // The switch has no default label, so a value outside the enumeration falls through to the empty
  // answer, and compilers can warn when a new mode is not handled.
  switch (mode) {
    case WALL_MODE::NONE: return WALL_MODE::LIGHT;
    case WALL_MODE::LIGHT: return WALL_MODE::NEW;
    case WALL_MODE::NEW: return WALL_MODE::NEW2;
    case WALL_MODE::NEW2: return WALL_MODE::DEFAULT;
    case WALL_MODE::DEFAULT: return WALL_MODE::NONE;
  }
  return std::nullopt;
}

// The labels read "wall:" followed by none, heavy, light, new and B.
std::string DebugMenu::WallModeText(WALL_MODE mode) {
  switch (mode) {
    case WALL_MODE::NONE: return "壁：無";
    case WALL_MODE::DEFAULT: return "壁：重";
    case WALL_MODE::LIGHT: return "壁：軽";
    case WALL_MODE::NEW: return "壁：新";
    case WALL_MODE::NEW2: return "壁：B";
  }
  return "";
}

std::string DebugMenu::AddFps(std::vector<float>& records, float fps) {
  records.push_back(fps);
  // Drops the oldest rates: an eleventh entry pushes out the first. As one rate was just added,
  // the mean below never divides by zero; 60 and 30 give 45.
  if (records.size() > kFpsFrames) records.erase(records.begin(), records.end() - kFpsFrames);
  const float mean = std::accumulate(records.begin(), records.end(), 0.0f) / static_cast<float>(records.size());
  return fmt::format("{}fps", mean);
}

void DebugMenu::Init() {
  Setup(10);
  Bind();
  BindButtons();
  RefreshWallText();
  RefreshDeadText();
  RefreshSpeedText();
  // The panel is closed separately from the menu itself, so showing the menu later brings up only
  // the open button.
  if (Image* panel = GetImage("MainPanel")) panel->gameObject()->SetActive(false);
  gameObject()->SetActive(false);
}

void DebugMenu::Start() {
  // Whichever scene carries the menu, only a developer build may show it.
  if (!DevelopBuild::IsOn(engine())) gameObject()->SetActive(false);
}

// The scene sets nothing by code, so the references are found by name, on
// first need: the menu wakes before the objects it points at may have.
void DebugMenu::Bind() {
  App();
  // Only null references are looked up. One that is already set is kept, and one not found is
  // tried again on the next call.
  if (!pc_controller)
    if (GameObject* o = DevelopBuild::FindAny(engine(), "PCController")) pc_controller = o->GetComponent<PCController>();
  if (!npc_controller)
    if (GameObject* o = DevelopBuild::FindAny(engine(), "NPCController"))
      npc_controller = o->GetComponent<NPCController>();
}

void DebugMenu::BindButtons() {
  AddButtonCallback("OpenButton", [this] {
    Button* open = GetButton("OpenButton");
    // The button is disabled while the panel is open, so a second press does nothing until
    // ClosePanel enables it again.
    if (!open || !open->interactable) return;
    open->interactable = false;
    if (Image* panel = GetImage("MainPanel")) panel->gameObject()->SetActive(true);
    OnOpen();
  });
  AddButtonCallback("CloseButton", [this] { ClosePanel(); });
  // The hook is read from the member when the button is pressed, not when it is bound here, so it
  // may be wired after Init.
  AddButtonCallback("SwitchCamera", [this] { Call(switch_camera, "SwitchCamera"); });
  AddButtonCallback("ViewPerf", [this] { ViewPerf(); });
  AddButtonCallback("ViewFPS", [this] { ViewFps(); });
  AddButtonCallback("AdErrorInterstitial", [] {});
  AddButtonCallback("AdErrorReward", [] {});
  AddButtonCallback("ChangeWallCalc", [this] { ChangeWallCalc(); });
  AddButtonCallback("RestartStage", [this] {
    CloseThen([this] {
      if (ScreenAppLink* link = AppLink()) link->RestartStage();
    });
  });
  AddButtonCallback("NextStage", [this] {
    CloseThen([this] {
      if (ScreenAppLink* link = AppLink()) link->NextStage();
    });
  });
  AddButtonCallback("ChangeInput", [this] {
    // The player controller may not have existed at Init, so the search is repeated before use.
    Bind();
    if (pc_controller) pc_controller->ChangeInput(GetText("ChangeInputText"));
    else Log::Warning("DebugMenu: no player controller; ChangeInput does nothing");
  });
  AddButtonCallback("ChangeChase", [this] {
    if (GameStageConfig* c = Config()) c->chase_enable = !c->chase_enable;
    RefreshChaseText();
  });
  AddButtonCallback("ChangeDeadFlag", [this] {
    if (GameStageConfig* c = Config()) c->no_dead = !c->no_dead;
    RefreshDeadText();
  });
  AddButtonCallback("FourceFail", [this] {
    CloseThen([this] {
      if (GameStage* s = Stage()) s->FailStage();
    });
  });
  AddButtonCallback("FourceComplete", [this] {
    CloseThen([this] {
      if (GameStage* s = Stage()) s->CompleteStage();
    });
  });
  AddButtonCallback("KillAll", [this] {
    CloseThen([this] {
      Bind();
      if (npc_controller) npc_controller->AllKill();
    });
  });
  AddButtonCallback("NpcSpeed", [this] {
    // The flag is static, so it applies to the guard logic as a whole, needs no stage
    // configuration and outlives this menu.
    NpcLogic::slow_mode = !NpcLogic::slow_mode;
    RefreshSpeedText();
  });
  AddButtonCallback("SSMode", [this] { SsMode(); });
  AddButtonCallback("ReturnToDevelopTop",
                    [this] { CloseThen([this] { Call(return_to_develop_top, "ReturnToDevelopTop"); }); });
}

template <typename Hook, typename... Args>
void DebugMenu::Call(const Hook& hook, const char* call, Args... args) {
  // Calling an empty std::function would throw, so an unset hook ends in a log line instead.
  if (hook) hook(args...);
  else Log::Warning("DebugMenu: {} is not wired in this scene; it does nothing", call);
}

bool DebugMenu::IsOpen() const {
  const Image* panel = GetImage("MainPanel");
  // Asks for the state in the hierarchy: a panel that is switched on inside a hidden menu counts
  // as closed.
  return panel && panel->gameObject()->activeInHierarchy();
}

void DebugMenu::OnClickScreen(const std::vector<std::string>& hit_list) {
  if (IsOpen() && hit_list.empty()) ClosePanel();
}

// May be called when the panel is already closed; it simply sets the same state again.
void DebugMenu::ClosePanel() {
  if (Button* open = GetButton("OpenButton")) open->interactable = true;
  if (Image* panel = GetImage("MainPanel")) panel->gameObject()->SetActive(false);
}

void DebugMenu::CloseThen(const std::function<void()>& command) {
  ClosePanel();
  command();
}

// Chase and wall mode belong to the stage configuration and can change while the panel is closed,
// so their labels are read afresh at each opening.
void DebugMenu::OnOpen() {
  RefreshChaseText();
  RefreshWallText();
}

void DebugMenu::ChangeWallCalc() {
  if (GameStageConfig* c = Config())
    if (std::optional<WALL_MODE> next = NextWallMode(c->check_wall_line)) c->check_wall_line = *next;
  RefreshWallText();
}

void DebugMenu::ViewPerf() {
  App();
  Transform* layer = app_main ? app_main->transform().Find("LayerDevelop") : nullptr;
  if (!layer) {
    Log::Warning("DebugMenu: the application root has no \"LayerDevelop\"; ViewPerf does nothing");
    return;
  }
  // Flips the layer's own flag and passes the new value on, so the hook follows the layer: a
  // hidden layer is shown and the hook gets true.
  const bool shown = !layer->gameObject().activeSelf();
  layer->gameObject().SetActive(shown);
  Call(set_check_perf, "ViewPerf", shown);
}

void DebugMenu::ViewFps() {
  Text* fps = GetText("FpsText");
  if (!fps) return;
  const bool shown = !fps->gameObject()->activeSelf();
  // Rates are not recorded while the text is hidden, so the old ones are dropped to keep them out
  // of the new mean.
  if (shown) fps_records.clear();
  fps->gameObject()->SetActive(shown);
}

void DebugMenu::SsMode() {
  NodeChecker::run(transform(), -1, [](Transform* node, Transform*, int) {
    // Deactivates the open button, not just its input. ClosePanel below makes it interactable
    // again but does not show it.
    if (node->gameObject().name() == "OpenButton") node->gameObject().SetActive(false);
    return true;
  });
  ClosePanel();
}

void DebugMenu::Step() {
  RefreshFpsText();
  RefreshStageText();
}

void DebugMenu::RefreshFpsText() {
  Text* fps = GetText("FpsText");
  if (!fps || !fps->gameObject()->activeInHierarchy()) return;
  // A frame of no length has no rate; it would turn the mean infinite.
  const float dt = engine().time().unscaledDeltaTime;
  if (dt <= 0.0f) return;
  // The rate is the inverse of the unscaled frame time, so slowed game time does not alter it;
  // 0.02 seconds give 50.
  fps->text = AddFps(fps_records, 1.0f / dt);
}

void DebugMenu::RefreshStageText() {
  Text* stage = GetText("StageInfo");
  if (!stage || !stage->gameObject()->activeInHierarchy()) return;
  if (GameStageConfig* c = Config()) stage->text = c->GetProgressName();
}

void DebugMenu::RefreshWallText() {
  GameStageConfig* c = Config();
  // A mode without a label keeps the text it had, as the mode keeps itself.
  const std::string label = c ? WallModeText(c->check_wall_line) : std::string();
  if (!label.empty()) SetTextString("ChangeWallCalcText", label);
}

void DebugMenu::RefreshDeadText() {
  // The label tells whether death is on, the opposite of the flag: `no_dead` set shows OFF.
  if (GameStageConfig* c = Config()) SetTextString("ChangeDeadFlagText", c->no_dead ? "死亡：OFF" : "死亡：ON");
}

void DebugMenu::RefreshChaseText() {
  if (GameStageConfig* c = Config())
    SetTextString("ChangeChaseText", c->chase_enable ? "追っかけ：ON" : "追っかけ：OFF");
}

void DebugMenu::RefreshSpeedText() {
  SetTextString("NpcSpeedText", NpcLogic::slow_mode ? "NPC速度：スロー" : "NPC速度：通常");
}

GameObject* DebugMenu::App() {
  // Hooks are wired only when the root is found by the search below. Code that sets `app_main`
  // itself must also set the hooks, or their buttons only log.
  if (app_main) return app_main;
  app_main = DevelopBuild::FindAny(engine(), "App");
  if (auto* flow = app_main ? app_main->GetComponent<AppMain>() : nullptr) {
    // A hook set from outside is kept. The lambdas hold a plain pointer to the flow component, so
    // they may run only while it exists.
    if (!switch_camera) switch_camera = [flow] { flow->DebugSwitchCamera(); };
    if (!set_check_perf) set_check_perf = [flow](bool on) { flow->check_perf = on; };
  }
  return app_main;
}

GameStageConfig* DebugMenu::Config() {
  // Tries to find the root again as long as it is missing, so callers need only test the answer
  // for null.
  App();
  return app_main ? app_main->GetComponent<GameStageConfig>() : nullptr;
}

GameStage* DebugMenu::Stage() {
  App();
  return app_main ? app_main->GetComponent<GameStage>() : nullptr;
}

ScreenAppLink* DebugMenu::AppLink() {
  App();
  ScreenAppLink* link = app_main ? app_main->GetComponent<ScreenAppLink>() : nullptr;
  if (!link) Log::Warning("DebugMenu: no application flow on \"App\"");
  return link;
}

}  // namespace heist
