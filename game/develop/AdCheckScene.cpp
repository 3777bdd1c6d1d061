// "AdCheck": the ad manager in development mode with one button per way the
// game uses ads (interstitial and rewarded through the game's ad interface,
// the still-image interstitial, the banner at the top or the bottom, the
// rectangle), the wrappers' states on screen, and every state change and
// outcome in the log, so each format can be tried alone.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/admobwrapper/AppAdAppOpen.h"
#include "game/admobwrapper/AppAdManagerV2.h"
#include "game/admobwrapper/DevelopAdState.h"
#include "game/admobwrapper/UIAdIF.h"
#include "game/develop/DevelopButtonList.h"
#include "game/develop/DevelopScenes.h"
#include "game/develop/DevelopViewParts.h"

#include <fmt/format.h>

#include <functional>
#include <string>

namespace heist {
namespace {

// Buttons stack down from the top of the 1080 x 1920 reference screen,
// below the room a top banner takes.
constexpr float kFirstButtonTop = 330.0f;

// The banner-family and app-open states by name, as the other formats'
// are named on the developer overlay.
const char* StateName(int s, bool full_screen) {
  static const char* const banner[] = {"NONE", "INITED", "LOADING", "LOAD_FAILED", "LOAD_SUCCESS", "DISPOSE"};
  static const char* const full[] = {"NONE",         "INITED", "LOADING",     "LOAD_FAILED",
                                     "LOAD_SUCCESS", "SHOW",   "SHOW_FAILED", "DISPOSE"};
  if (s < 0) return "?";
  if (full_screen) return s < 8 ? full[s] : "?";
  return s < 6 ? banner[s] : "?";
}

const char* BannerText(const AppAdManagerV2& m) {
  if (m.BannerState() == eBannerState::None) return "NONE";
  return m.IsBannerShowing() ? "SHOW_START" : "SHOW_END";
}

// Starts the manager, hands it to the game's ad interface, and logs every
// change of the wrappers' states.
class AdCheckDriver : public ComponentOf<AdCheckDriver> {
 public:
  static constexpr const char* kTypeName = "AdCheckDriver";
  static const FieldList& Fields() {
    static const FieldList fields;
    return fields;
  }

  AppAdManagerV2* manager = nullptr;
  Text* status = nullptr;

  void Start() override {
    UIAdIF::Reset();
    UIAdIF::appAdManager = manager;
    UIAdIF::engine = &engine();
    if (manager) manager->Init(std::string("develop"));
  }
  void OnDestroy() override {
    if (UIAdIF::appAdManager == manager) UIAdIF::Reset();
  }
  void LateUpdate() override {
    UIAdIF::UpdateAndCheck();
    if (!manager) return;
    std::string now = fmt::format(
        "manager {}\ninterstitial {}\nrewarded {}\nimage interstitial {}\nbanner {}\nrectangle {}\napp open {}",
        static_cast<int>(manager->State()), DevelopAdState::InterstitialText(manager->InterstitialState()),
        DevelopAdState::RewardText(manager->RewardState()),
        DevelopAdState::InterstitialText(manager->ImageInterstitialState()), BannerText(*manager),
        StateName(static_cast<int>(manager->RectangleState()), false),
        StateName(static_cast<int>(manager->AppOpenAdState()), true));
    if (now == last_) return;
    if (last_.empty() || Line(now, 0) != Line(last_, 0)) Log::Info("AdCheck: {}", Line(now, 0));
    for (int i = 1; i < 7; ++i)
      if (Line(now, i) != Line(last_, i)) Log::Info("AdCheck: {}", Line(now, i));
    last_ = now;
    if (status) status->text = now;
  }

 private:
  static std::string Line(const std::string& s, int n) {
    size_t at = 0;
    for (int i = 0; i < n && at != std::string::npos; ++i) {
      at = s.find('\n', at);
      if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return "";
    return s.substr(at, s.find('\n', at) - at);
  }
  std::string last_;
};

void BuildAdCheck(Engine& engine, Scene& scene) {
  AddDeveloperCore(engine, scene);
  GameObject* cam = engine.CreateGameObjectIn(scene, "Main Camera");
  cam->AddComponent<Camera>()->clear_color = {0.12f, 0.1f, 0.14f, 1.0f};

  GameObject* check = engine.CreateGameObjectIn(scene, "AdCheck");
  auto* manager = check->AddComponent<AppAdManagerV2>();
  auto* driver = check->AddComponent<AdCheckDriver>();
  driver->manager = manager;

  GameObject* ui = engine.CreateGameObject("UIRoot", &check->transform());
  ui->AddComponent<Canvas>();
  DevelopButtonList buttons(engine, ui, "AdCheck", -250, kFirstButtonTop);

  buttons.Add("interstitial", [] {
    Log::Info("AdCheck: show interstitial");
    UIAdIF::ShowInterstitial([] { Log::Info("AdCheck: interstitial finished, flg_rewaded {}", UIAdIF::flg_rewaded); });
  });
  buttons.Add("rewarded", [] {
    Log::Info("AdCheck: show rewarded");
    UIAdIF::ShowRewarded([] {
      if (UIAdIF::flg_rewaded)
        Log::Info("AdCheck: reward granted");
      else
        Log::Info("AdCheck: rewarded ad closed early, no reward");
    });
  });
  buttons.Add("image interstitial", [manager] {
    auto record = std::make_shared<InterstitialResultEvents>();
    record->OnFail.AddListener([] { Log::Info("AdCheck: image interstitial failed"); });
    record->OnRewarded.AddListener([] { Log::Info("AdCheck: image interstitial closed"); });
    bool accepted = manager->Async_RequestImageInterstitial(record);
    Log::Info("AdCheck: image interstitial request {}", accepted ? "accepted" : "refused");
  });
  buttons.Add("banner top", [manager] {
    Log::Info("AdCheck: banner at the top");
    manager->ShowBanner(ads::AdPosition::Top);
  });
  buttons.Add("banner bottom", [manager] {
    Log::Info("AdCheck: banner at the bottom");
    manager->ShowBanner(ads::AdPosition::Bottom);
  });
  buttons.Add("hide banner", [manager] {
    Log::Info("AdCheck: banner hidden");
    manager->HideBanner();
  });
  buttons.Add("rectangle", [manager] {
    bool shown = manager->IsRectangleRequestedShow();
    Log::Info("AdCheck: rectangle {}", shown ? "hidden" : "shown");
    if (shown)
      manager->HideRectangle();
    else
      manager->ShowRectangle();
  });

  // The return to the game after more than three minutes away, which is
  // when an app-open ad shows.
  Engine* e = &engine;
  buttons.Add("app open on return", [manager, e] {
    Log::Info("AdCheck: back after three minutes away");
    manager->SetAppOpenAdShowOnForeground(true);
    e->SendApplicationFocus(false);
    if (auto* open = dynamic_cast<AppAdAppOpen*>(manager->appAdAppOpenAd.get())) {
      open->_applicationLeaveTime -= static_cast<double>(open->BackgroundNeedTime) + 1.0;
      // The rectangle's load counts as another ad's content too.
      if (open->_onShowedOtherAd)
        Log::Info("AdCheck: another ad took the screen since the last return: no app-open ad");
    }
    e->SendApplicationFocus(true);
  });

  GameObject* status = engine.CreateGameObject("Status", &ui->transform());
  auto* srt = status->AddComponent<RectTransform>();
  srt->anchorMin = srt->anchorMax = {0.5f, 0.0f};
  srt->sizeDelta = {1000, 380};
  srt->SetAnchoredPosition({0, 300});
  auto* st = status->AddComponent<Text>();
  st->fontSize = 40;
  st->color = {0.85f, 0.85f, 0.9f, 1};
  st->raycastTarget = false;
  driver->status = st;
}

}  // namespace

void RegisterAdCheckScene() { SceneManager::RegisterBuilder("AdCheck", BuildAdCheck); }

}  // namespace heist
