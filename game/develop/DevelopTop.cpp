/*
 * Lets a developer choose a stage and start it. Init finds the application objects, wires the
 * buttons and writes the two labels; after that the buttons change either the list position or the
 * stage index, and Redisplay shows the result. The start buttons put their choice into the stage
 * configuration first and then go through StartGame, which wakes the application root, hides this
 * screen and hands over to the application flow. Bind is repeated before a start because the
 * objects it looks for may not have been there earlier.
 */
#include "game/develop/DevelopTop.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "game/app/AppMain.h"
#include "game/app/GameStage.h"
#include "game/app/GameStageConfig.h"
#include "game/app/NodeChecker.h"
#include "game/develop/DevelopBuild.h"
#include "game/ui/ScreenAppLink.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace heist {

const FieldList& DevelopTop::Fields() {
  static const FieldList fields("stage_id_pos", &DevelopTop::stage_id_pos, "stage_id_list", &DevelopTop::stage_id_list,
                                "stage_index", &DevelopTop::stage_index);
  return fields;
}

// For a list of three, 3 becomes 0 and -1 becomes 2, so stepping past either end comes out at the
// other.
int32_t DevelopTop::WrapPos(int32_t pos, int32_t len) {
  if (len <= 0) return 0;
  pos %= len;  // C++ keeps the sign of the dividend: one raise suffices
  return pos < 0 ? pos + len : pos;
}

// The index counts from 0: index 0 reads "Stage 1", and an index equal to list_length is the first
// to get the "*".
std::string DevelopTop::StageNoText(int32_t index, int32_t list_length) {
  return fmt::format("{1}Stage {0}", index + 1, index < list_length ? " " : "*");
}

// The search starts at the first digit, so the dash in "- 1011" is a list mark and not a minus
// sign, and -1 stays free to mean that there is no number.
int32_t DevelopTop::VibrateNumber(const std::string& option) {
  const size_t digit = option.find_first_of("0123456789");
  if (digit == std::string::npos) return -1;
  return static_cast<int32_t>(std::strtol(option.c_str() + digit, nullptr, 10));
}

// Bind has to come before FillVibrateList, which returns without doing anything while vibrateObj
// is null.
void DevelopTop::Init() {
  Setup(10);
  Bind();
  BindButtons();
  FillVibrateList();
  Redisplay();
}

void DevelopTop::OnEnable() {
  // The in-play menu belongs to play; back on the picker it is put away.
  if (GameObject* menu = engine().Find("DebugMenu")) menu->SetActive(false);
  if (was_hidden_) Log::Info("DevelopTop: shown");
}

void DevelopTop::OnDisable() { was_hidden_ = true; }

// Fills in just what is still null, so it can be called repeatedly and a hook or reference set
// from outside is kept. The first-play hook is made in the same pass that finds "App".
void DevelopTop::Bind() {
  if (!appMain) {
    appMain = DevelopBuild::FindAny(engine(), "App");
    if (auto* flow = appMain ? appMain->GetComponent<AppMain>() : nullptr; flow && !set_first_play)
      set_first_play = [flow] { flow->b_first_play = true; };
  }
  if (!conf && appMain) conf = appMain->GetComponent<GameStageConfig>();
  if (!vibrateObj)
    if (Transform* t = NodeChecker::FindByName(transform(), -1, "VibrateList"))
      vibrateObj = t->gameObject().GetComponent<Dropdown>();
}

void DevelopTop::SetStageList(std::vector<std::string> new_stage_id_list) {
  stage_id_list = std::move(new_stage_id_list);
  Redisplay();
}

// Stores the wrapped position as well as using it. The up and down buttons rely on this: they may
// step one outside the list, and the Redisplay that follows brings the position back. With the
// default three entries, down from 0 gives -1, then 2, which shows "9999".
std::string DevelopTop::ChosenStageId() {
  stage_id_pos = WrapPos(stage_id_pos, static_cast<int32_t>(stage_id_list.size()));
  return stage_id_list.empty() ? std::string() : stage_id_list[static_cast<size_t>(stage_id_pos)];
}

void DevelopTop::Redisplay() {
  SetTextString("StageID", ChosenStageId());
  SetTextString("StageNo", StageNoText(stage_index, GameStageConfig::kStageCount));
}

void DevelopTop::BindButtons() {
  AddButtonCallback("StartStageButton", [this] {
    Bind();
    const std::string id = ChosenStageId();
    if (!conf || id.empty()) {
      Log::Warning("DevelopTop: {}; no stage started", conf ? "the stage list is empty" : "no stage configuration");
      return;
    }
    conf->enemy_speed = 1.0f;
    conf->debug_stage_id = id;
    StartGame(false);
  });
  AddButtonCallback("StageIDUp", [this] {
    ++stage_id_pos;
    Redisplay();
  });
  AddButtonCallback("StageIDDown", [this] {
    --stage_id_pos;
    Redisplay();
  });
  AddButtonCallback("StartStageButton2", [this] { StartByIndex(); });
  AddButtonCallback("StartStageButton2Mov", [this] {
    // StartByIndex may switch the debug menu on through StartGame, so hiding it has to come
    // afterwards.
    StartByIndex();
    if (GameObject* menu = engine().Find("DebugMenu")) menu->SetActive(false);
  });
  AddButtonCallback("StageNoUp", [this] { MoveStageIndex(1); });
  AddButtonCallback("StageNoUpx10", [this] { MoveStageIndex(10); });
  AddButtonCallback("StageNoDown", [this] { MoveStageIndex(-1); });
  AddButtonCallback("StageNoDownx10", [this] { MoveStageIndex(-10); });
  AddButtonCallback("StageListClear", [] {});
  AddButtonCallback("ClearFirstFlag", [] {});
  AddButtonCallback("StartZeroButton", [this] {
    Bind();
    if (!conf) return;
    conf->stage_id.clear();
    conf->debug_stage_id.clear();
    StartGame(true);
  });
  AddButtonCallback("ClearData", [this] { ClearData(); });
}

void DevelopTop::MoveStageIndex(int32_t by) {
  // Going up wraps at the limit and going down stops at 0: 9995 plus 10 gives 5, while 3 minus 10
  // gives 0.
  stage_index = by > 0 ? (stage_index + by) % kStageIndexLimit : std::max(0, stage_index + by);
  Redisplay();
}

void DevelopTop::StartByIndex() {
  Bind();
  if (!conf) return;
  // An override left by an earlier start by identifier would still be set, so it is emptied before
  // the index is handed over.
  conf->debug_stage_id.clear();
  conf->stage_index = stage_index;
  conf->SetStageID();
  StartGame(false);
}

void DevelopTop::StartGame(bool b_home) {
  Bind();
  if (appMain) appMain->SetActive(true);
  ScreenAppLink* link = ScreenAppLink::Find(engine(), "DevelopTop", "StartGame");
  if (!link) return;
  if (auto* stage = appMain->GetComponent<GameStage>()) stage->gameover_count = 0;
  if (GameObject* menu = DevelopBuild::FindAny(engine(), "DebugMenu"); menu && DevelopBuild::IsOn(engine()))
    menu->SetActive(true);
  gameObject()->SetActive(false);
  link->StartGame(b_home);
}

void DevelopTop::ClearData() {
  Bind();
  if (set_first_play) set_first_play();
  else Log::Warning("DevelopTop: no application state machine; the first-play flag is left as it is");
  if (conf) conf->ClearStage();
}

// The list gets ten entries: the heading at 0 and the nine comma-separated patterns after it. The
// heading holds a digit too, so choosing it logs vibration 0.
void DevelopTop::FillVibrateList() {
  if (!vibrateObj) return;
  std::vector<std::string> options{"iOSVibrateList 0"};
  std::stringstream items(kVibrateOptions);
  for (std::string item; std::getline(items, item, ',');) options.push_back(item);
  vibrateObj->ClearOptions();
  vibrateObj->AddOptions(options);
  vibrateObj->onValueChanged.AddListener([this](int value) {
    if (!vibrateObj || value < 0 || value >= static_cast<int>(vibrateObj->options.size())) return;
    Log::Info("DevelopTop: vibration {} is not played on this platform", VibrateNumber(vibrateObj->options[value]));
  });
}

}  // namespace heist
