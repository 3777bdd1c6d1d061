#pragma once
// A developer overlay with the states of the interstitial, rewarded and
// banner wrappers ("TextInterstitial", "TextRewarded", "TextBanner"), and
// buttons "OpenButton" and "CloseButton" for its detail area. A text is
// written only when its value changes. As every screen, its buttons go
// through the screen base's dispatcher, so they keep its lock and cooldown.
#include "game/admobwrapper/AdStates.h"
#include "game/ui/SimpleUIBase.h"

#include <string>

namespace heist {

class AppAdManagerV2;
class GameObject;
class Text;

class DevelopAdState : public ComponentOf<DevelopAdState, SimpleUIBase> {
 public:
  static constexpr const char* kTypeName = "DevelopAdState";
  static const FieldList& Fields();

  GameObject* root = nullptr;
  GameObject* statusArea = nullptr;
  GameObject* detailArea = nullptr;
  AppAdManagerV2* appAdManager = nullptr;
  Text* detailInfo = nullptr;

  static const char* InterstitialText(eInterstitialState s);
  static const char* RewardText(eRewardState s);

  void Init() override;
  void Step() override;
  void OnOpenButton();
  void OnCloseButton();

 private:
  void Write(const char* name, std::string& last, const std::string& value);
  // The values last written, so a text is set only when its value changes.
  std::string last_interstitial_, last_rewarded_, last_banner_;
};

}  // namespace heist
