#pragma once
// The publisher menu: three groups of link buttons (messenger friend link,
// share, the maker's web page) and a close button on one UI layer. Each
// group is shown by its remote switch (the messenger group only on a
// Japanese device), and every button's permission goes through the one
// function per kind the game sets here.
//
// Prefab fields: "ui" (child path of the visible root), "line_parent",
// "share_parent", "nuvweb_parent" (child paths of the groups),
// "close_button" (child path of the close Button).
#include "engine/core/Component.h"
#include "game/publisherkit/ClickPermitButton.h"

#include <functional>
#include <string>
#include <vector>

namespace heist {

class ButtonLineAddFriend;
class ButtonNUVWeb;
class ButtonShare;

class NUVCollectingMenu : public ComponentOf<NUVCollectingMenu> {
 public:
  static constexpr const char* kTypeName = "NUVCollectingMenu";
  using Permit = ClickPermitButton::Permit;

  Permit inner_NuvWeb_ClickPermit;
  Permit inner_LineAddFriend_ClickPermit;
  Permit inner_Share_ClickPermit;
  bool enableLine = true;
  bool enableShare = true;
  bool enableNUVWeb = true;
  bool NextActiveState = false;
  std::function<void()> onClickClose;
  std::string uiPath = "Panel";
  std::string lineAddFriendsParentPath = "Panel/Links/Line";
  std::string shareParentPath = "Panel/Links/Share";
  std::string nuvWebParentPath = "Panel/Links/Web";
  std::string closeButtonPath = "Panel/Button_Close";

  // Resolved in Awake.
  GameObject* lineAddFriendsParent = nullptr;
  GameObject* shareParent = nullptr;
  GameObject* nuvWebParent = nullptr;
  std::vector<ButtonLineAddFriend*> buttonLineAddFriends;
  std::vector<ButtonShare*> buttonShares;
  std::vector<ButtonNUVWeb*> buttonNuvWebs;
  GameObject* ui = nullptr;

  static const FieldList& Fields();

  void Awake() override;
  void LateUpdate() override;

  void SetActiveSoon(bool b);
  void SetActiveAsync(bool b);
  bool CurrentActiveState() const;

  bool EnableLine() const { return enableLine; }
  void SetEnableLine(bool v);
  bool EnableShare() const { return enableShare; }
  void SetEnableShare(bool v);
  bool EnableNUVWeb() const { return enableNUVWeb; }
  void SetEnableNUVWeb(bool v);

  const Permit& NuvWeb_ClickPermit() const { return inner_NuvWeb_ClickPermit; }
  void SetNuvWeb_ClickPermit(Permit f);
  const Permit& LineAddFriend_ClickPermit() const { return inner_LineAddFriend_ClickPermit; }
  void SetLineAddFriend_ClickPermit(Permit f);
  const Permit& Share_ClickPermit() const { return inner_Share_ClickPermit; }
  void SetShare_ClickPermit(Permit f);

  // The close button.
  void OnClickClose();

  // What the screens call. Open: shown now, hidden in the late step after
  // the close button.
  void Open();
  // A screen's own link button: "Line", "Share" or "Web" acts as the
  // menu's first button of that kind would (permission included).
  void OnLink(const std::string& name);

 private:
  // The menu's wrapper of one kind: that kind's function, or allowed.
  Permit Wrapper(Permit NUVCollectingMenu::*inner);
  GameObject* Resolve(const std::string& path, const char* what);
};

}  // namespace heist
