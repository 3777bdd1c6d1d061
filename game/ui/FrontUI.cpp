/*
 * Drives the in-play HUD on top of the name index that SimpleUIBase builds. Init fills that index,
 * ties the buttons to their handlers and keeps pointers to the HUD parts; Step then refreshes the
 * stage text, and the Visible and key icon methods are called from outside to switch parts on and
 * off. Button presses leave through the link classes or through the stored reset callback. Parts
 * that were not found stay null and are skipped.
 */
#include "game/ui/FrontUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/app/GameStageConfig.h"
#include "game/app/NodeChecker.h"
#include "game/ui/ScreenAppLink.h"
#include "game/ui/ScreenKitLink.h"

namespace heist {

// Shared by all instances and false at start, so VisibleNUVMenuButton(true) hides the button until
// this is switched on.
bool FrontUI::EnableNUVMenu = false;

namespace {
constexpr int kDepth = 10;

// A null root gives null, so Init can chain lookups: without a HUD, its children come out null
// too.
GameObject* FindUnder(GameObject* root, int depth, std::string_view name) {
  Transform* t = root ? NodeChecker::FindByName(&root->transform(), depth, name) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

void SetActive(GameObject* obj, bool b) {
  if (obj) obj->SetActive(b);
}
}  // namespace

void FrontUI::Init() {
  // Must come first: AddButtonCallback refuses names that Setup has not indexed yet.
  Setup(kDepth);
  AddButtonCallback("Button_Retry", [this] { OnButton_Retry(); });
  AddButtonCallback("Button_Reset", [this] { OnButton_Reset(); });
  AddButtonCallback("ButtonNUVCollectingMenu", [this] { OnButton_NUVMenu(); });
  hud = FindUnder(gameObject(), kDepth, "HUD");
  hud_input = FindUnder(hud, kDepth, "Input");
  hud_reset = FindUnder(hud, kDepth, "Reset");
  // A grandchild of the HUD, under one group node.
  menu_button_ = FindUnder(hud, 2, "ButtonNUVCollectingMenu");
  if (!hud) Log::Error("FrontUI: no \"HUD\" under '{}'", gameObject()->name());
}

void FrontUI::Step() {
  // Looked up again each time, so the text follows a stage change; without a config the old text
  // stays.
  if (auto* config = engine().FindComponent<GameStageConfig>("App"))
    SetTextString("Text_StageIndex", config->GetDispName());
}

void FrontUI::VisibleHUD(bool b) { SetActive(hud, b); }
void FrontUI::VisibleHUDInput(bool b) { SetActive(hud_input, b); }
// The flag is read at the moment of the call; changing it later does not move the button until the
// next call.
void FrontUI::VisibleNUVMenuButton(bool b) { SetActive(menu_button_, b && EnableNUVMenu); }

void FrontUI::SetKeyIcon(bool get, bool use) {
  Image* key = GetImage("Image_Key");
  if (!key) return;
  key->gameObject()->SetActive(true);
  if (auto* anim = key->GetComponent<Animator>()) {
    anim->SetBool("get", get);
    anim->SetBool("use", use);
  }
}

void FrontUI::InitKeyIcon() { SetKeyIcon(false, false); }
void FrontUI::OnGetKeyIcon() { SetKeyIcon(true, false); }
// "get" stays true while "use" is raised: the icon goes from (false, false) to (true, false) to
// (true, true).
void FrontUI::OnUseKeyIcon() { SetKeyIcon(true, true); }

void FrontUI::VisibleStage(bool b) {
  if (Image* stage = GetImage("Image_StageIndex")) stage->gameObject()->SetActive(b);
}

void FrontUI::SetReset(bool b, std::function<void(int)> _callback) {
  // Calling an empty std::function throws, so a null callback becomes one that does nothing. It is
  // stored before the button is shown.
  callback_Reset = _callback ? std::move(_callback) : [](int) {};
  SetActive(hud_reset, b);
}

void FrontUI::OnButton_Reset() { callback_Reset(0); }

void FrontUI::OnButton_Retry() {
  auto* app = ScreenAppLink::Find(engine(), "FrontUI", "Button_Retry");
  if (!app) return;
  // The failure is counted before the restart begins.
  app->AddGameoverCount();
  app->RestartStage();
}

void FrontUI::OnButton_NUVMenu() { ScreenKitLink::Of(engine()).OpenPublisherMenu(); }

}  // namespace heist
