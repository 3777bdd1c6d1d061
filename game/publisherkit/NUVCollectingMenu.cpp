/*
 * Controls the menu's visibility, its three groups of link buttons and the permission each press
 * needs. Awake must run first: it resolves the child paths and collects the buttons that the
 * setters and OnLink work on. NextActiveState holds the wanted visibility; SetActiveSoon applies
 * it at once, SetActiveAsync leaves it to LateUpdate. Button permissions are wrappers that look up
 * the menu's function for their kind at press time.
 */
#include "game/publisherkit/NUVCollectingMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/publisherkit/ButtonLineAddFriend.h"
#include "game/publisherkit/ButtonNUVWeb.h"
#include "game/publisherkit/ButtonShare.h"

#include <memory>

namespace heist {

namespace {

template <typename T>
void SetPermits(const std::vector<T*>& buttons, const ClickPermitButton::Permit& permit) {
  for (T* b : buttons) b->ClickPermit = permit;
}

// A group that was not found gives an empty list, so later loops over its buttons do nothing.
template <typename T>
std::vector<T*> ButtonsUnder(GameObject* parent) {
  return parent ? parent->GetComponentsInChildren<T>(true) : std::vector<T*>{};
}

}  // namespace

const FieldList& NUVCollectingMenu::Fields() {
  static const FieldList fields("ui", &NUVCollectingMenu::uiPath, "line_parent",
                                &NUVCollectingMenu::lineAddFriendsParentPath, "share_parent",
                                &NUVCollectingMenu::shareParentPath, "nuvweb_parent",
                                &NUVCollectingMenu::nuvWebParentPath, "close_button",
                                &NUVCollectingMenu::closeButtonPath, &NUVCollectingMenu::enableLine,
                                &NUVCollectingMenu::enableShare, &NUVCollectingMenu::enableNUVWeb);
  return fields;
}

GameObject* NUVCollectingMenu::Resolve(const std::string& path, const char* what) {
  Transform* t = transform()->Find(path);
  if (!t) Log::Error("publisher menu '{}': no {} at '{}'", gameObject()->name(), what, path);
  return t ? &t->gameObject() : nullptr;
}

void NUVCollectingMenu::Awake() {
  ui = Resolve(uiPath, "visible root");
  lineAddFriendsParent = Resolve(lineAddFriendsParentPath, "messenger group");
  shareParent = Resolve(shareParentPath, "share group");
  nuvWebParent = Resolve(nuvWebParentPath, "web group");
  buttonLineAddFriends = ButtonsUnder<ButtonLineAddFriend>(lineAddFriendsParent);
  buttonShares = ButtonsUnder<ButtonShare>(shareParent);
  buttonNuvWebs = ButtonsUnder<ButtonNUVWeb>(nuvWebParent);
  if (GameObject* close = Resolve(closeButtonPath, "close button"))
    if (auto* b = close->GetComponent<Button>()) b->AddListener([this] { OnClickClose(); });
  // The wrappers go on even while no function is set. A button then has a permission of its own,
  // so its kind's class-wide default is not consulted and the press is allowed.
  SetPermits(buttonNuvWebs, Wrapper(&NUVCollectingMenu::inner_NuvWeb_ClickPermit));
  SetPermits(buttonLineAddFriends, Wrapper(&NUVCollectingMenu::inner_LineAddFriend_ClickPermit));
  SetPermits(buttonShares, Wrapper(&NUVCollectingMenu::inner_Share_ClickPermit));
  SetEnableLine(enableLine);
  SetEnableShare(enableShare);
  SetEnableNUVWeb(enableNUVWeb);
  // Starts from the real state, so the first LateUpdate does not switch the root by itself.
  NextActiveState = CurrentActiveState();
}

// Captures which member to read, not its present value, so a function set later takes effect
// without touching the buttons.
NUVCollectingMenu::Permit NUVCollectingMenu::Wrapper(Permit NUVCollectingMenu::*inner) {
  return [this, inner](ClickPermitButton* button) {
    // A copy: the function may be replaced while it runs.
    const Permit f = this->*inner;
    return f ? f(button) : true;
  };
}

// Also undoes a direct switch of the root made elsewhere: visibility must be changed through
// NextActiveState to last.
void NUVCollectingMenu::LateUpdate() {
  if (ui && CurrentActiveState() != NextActiveState) ui->SetActive(NextActiveState);
}

// Both are set because LateUpdate would otherwise turn the root back to the old wanted state.
void NUVCollectingMenu::SetActiveSoon(bool b) {
  NextActiveState = b;
  if (ui) ui->SetActive(b);
}

void NUVCollectingMenu::SetActiveAsync(bool b) { NextActiveState = b; }

bool NUVCollectingMenu::CurrentActiveState() const { return ui && ui->activeSelf(); }

// The switch is stored as given, so EnableLine can answer true while the group is hidden on a
// device that is not Japanese.
void NUVCollectingMenu::SetEnableLine(bool v) {
  enableLine = v;
  const bool ja = engine().application().systemLanguage() == SystemLanguage::Japanese;
  if (lineAddFriendsParent) lineAddFriendsParent->SetActive(v && ja);
}

void NUVCollectingMenu::SetEnableShare(bool v) {
  enableShare = v;
  if (shareParent) shareParent->SetActive(v);
}

void NUVCollectingMenu::SetEnableNUVWeb(bool v) {
  enableNUVWeb = v;
  if (nuvWebParent) nuvWebParent->SetActive(v);
}

// Passing an empty function removes the wrappers as well, so the buttons fall back to their kind's
// default permission. This differs from the state after Awake, where an unset function means
// allowed.
void NUVCollectingMenu::SetNuvWeb_ClickPermit(Permit f) {
  // Read before the move, after which f no longer reliably tells whether it was set.
  const bool set = static_cast<bool>(f);
  inner_NuvWeb_ClickPermit = std::move(f);
  SetPermits(buttonNuvWebs, set ? Wrapper(&NUVCollectingMenu::inner_NuvWeb_ClickPermit) : Permit{});
}

void NUVCollectingMenu::SetLineAddFriend_ClickPermit(Permit f) {
  const bool set = static_cast<bool>(f);
  inner_LineAddFriend_ClickPermit = std::move(f);
  SetPermits(buttonLineAddFriends, set ? Wrapper(&NUVCollectingMenu::inner_LineAddFriend_ClickPermit) : Permit{});
}

void NUVCollectingMenu::SetShare_ClickPermit(Permit f) {
  const bool set = static_cast<bool>(f);
  inner_Share_ClickPermit = std::move(f);
  SetPermits(buttonShares, set ? Wrapper(&NUVCollectingMenu::inner_Share_ClickPermit) : Permit{});
}

void NUVCollectingMenu::OnClickClose() {
  // Calls a copy, so the callback may replace onClickClose while it runs.
  if (auto close = onClickClose) close();
}

// Replaces any close callback set before.
void NUVCollectingMenu::Open() {
  onClickClose = [this] { SetActiveAsync(false); };
  SetActiveSoon(true);
}

// Names match exactly. The press goes through OnClick rather than Act so that the permission is
// asked, and the group's own visibility is not checked.
void NUVCollectingMenu::OnLink(const std::string& name) {
  ClickPermitButton* button = nullptr;
  if (name == "Line" && !buttonLineAddFriends.empty()) button = buttonLineAddFriends.front();
  else if (name == "Share" && !buttonShares.empty()) button = buttonShares.front();
  else if (name == "Web" && !buttonNuvWebs.empty()) button = buttonNuvWebs.front();
  if (!button) {
    Log::Warning("publisher menu: no link button for '{}'", name);
    return;
  }
  button->OnClick();
}

}  // namespace heist
