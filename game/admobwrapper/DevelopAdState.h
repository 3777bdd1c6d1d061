#pragma once
// A developer overlay with the states of the interstitial, rewarded and
// banner wrappers ("TextInterstitial", "TextRewarded", "TextBanner"), and
// buttons "OpenButton" and "CloseButton" for its detail area. A text is
// written only when its value changes. It stands on its own until the
// screen base class exists; Init and Step are that base's hooks.
#include "engine/core/Component.h"
#include "game/admobwrapper/AdStates.h"

#include <string>

namespace heist {

class AppAdManagerV2;
class GameObject;
class Text;

class DevelopAdState : public ComponentOf<DevelopAdState> {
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

  void Init();
  void Step();
  void OnOpenButton();
  void OnCloseButton();

  void Start() override { Init(); }
  void Update() override { Step(); }

 private:
  static void Write(Text* t, std::string& last, const std::string& value);
  Text* FindText(const char* name) const;
  GameObject* FindObject(const char* name) const;
  Text* text_interstitial_ = nullptr;
  Text* text_rewarded_ = nullptr;
  Text* text_banner_ = nullptr;
  GameObject* open_button_ = nullptr;
  // The values last written, so a text is set only when its value changes.
  std::string last_interstitial_, last_rewarded_, last_banner_;
};

}  // namespace heist
