// "KitCheck": the publisher kit alone: the cross-promotion banner strip
// with the banners of the configured file host, and the publisher menu.
// Shown together, the strip is moved below the menu's window so both can
// be seen; `--ui-screen banner` shows the strip alone where the result
// screens have it, `--ui-screen menu` the menu alone. The bar's buttons
// open the menu again and move the strip on to the next banner. Links
// only log under --headless.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/NetManager.h"
#include "game/develop/DevelopButtonList.h"
#include "game/develop/DevelopScenes.h"
#include "game/develop/DevelopViewParts.h"
#include "game/publisherkit/NUVBanner.h"
#include "game/publisherkit/NUVCollectingMenu.h"
#include "game/publisherkit/NUVCollectingMenuSingleton.h"
#include "game/publisherkit/NUVOnlineBanner.h"

#include <string>

namespace heist {
namespace {

class KitCheckScene : public ComponentOf<KitCheckScene> {
 public:
  static constexpr const char* kTypeName = "KitCheckScene";

  void Start() override {
    const std::string wanted = engine().application().launchOption("ui-screen");
    show_menu_ = wanted != "banner";
    show_banner_ = wanted != "menu";
    if (!wanted.empty() && wanted != "menu" && wanted != "banner")
      Log::Error("KitCheck: no view named '{}' (one of: menu, banner)", wanted);
    banner_ = NUVBanner::Create(engine());
    if (banner_ && show_banner_) banner_->GetComponent<NUVOnlineBanner>()->StartDefaultSetting();
    if (banner_ && show_banner_ && show_menu_)
      if (auto* strip = banner_->FindComponent<RectTransform>("Canvas/Size")) strip->SetAnchoredPosition({0, 250});
    NUVCollectingMenuSingleton* single = NUVCollectingMenuSingleton::CreateInstance(engine());
    menu_ = single ? single->Menu : nullptr;
    if (menu_ && show_menu_) OpenMenu();
  }

  void Update() override {
    if (!banner_ || built_) return;
    auto* online = banner_->GetComponent<NUVOnlineBanner>();
    if (online->IsError()) {
      built_ = true;
      Log::Error("KitCheck: the banners could not be loaded from {}", online->setting_url);
    } else if (online->IsReady()) {
      built_ = true;
      banner_->CreateFromOnlineData(true);
      Log::Info("KitCheck: {} banners ready", banner_->bannerInfoList.size());
      banner_->SetVisibleBanner(true);
    }
  }

  void OpenMenu() {
    if (menu_) menu_->Open();
  }
  void NextBanner() {
    if (banner_) banner_->SetVisibleBanner(true);
  }

 private:
  NUVBanner* banner_ = nullptr;
  NUVCollectingMenu* menu_ = nullptr;
  bool show_menu_ = true;
  bool show_banner_ = true;
  bool built_ = false;
};

void AddBarButton(Engine& engine, GameObject* bar, const char* name, float x, std::function<void()> fn) {
  GameObject* obj = engine.CreateGameObject(name, &bar->transform());
  auto* rt = obj->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->sizeDelta = {400, 90};
  rt->SetAnchoredPosition({x, 0});
  auto* img = obj->AddComponent<Image>();
  img->color = {0.25f, 0.3f, 0.45f, 1};
  img->cornerRadius = 20;
  obj->AddComponent<Button>()->AddListener(std::move(fn));
  DevelopButtonList::AddLabel(engine, obj, name, 40);
}

// The developer bar at the very top, under the menu's shade.
void BuildBar(Engine& engine, Scene& scene, KitCheckScene& check) {
  GameObject* bar = DevelopButtonList::AddTopBar(engine, scene, "KitCheckBar");
  AddBarButton(engine, bar, "Menu", -220, [&check] { check.OpenMenu(); });
  AddBarButton(engine, bar, "Next banner", 220, [&check] { check.NextBanner(); });
}

void BuildKitCheck(Engine& engine, Scene& scene) {
  AddDeveloperCore(engine, scene);
  // The banner download goes through the request queue of "SystemCore".
  for (GameObject* root : scene.GetRootGameObjects())
    if (root->name() == "SystemCore") root->AddComponent<NetManager>();
  GameObject* cam = engine.CreateGameObjectIn(scene, "Main Camera");
  cam->AddComponent<Camera>()->clear_color = {0.2f, 0.24f, 0.32f, 1.0f};
  auto* check = engine.CreateGameObjectIn(scene, "KitCheck")->AddComponent<KitCheckScene>();
  BuildBar(engine, scene, *check);
}

}  // namespace

void RegisterKitCheckScene() { SceneManager::RegisterBuilder("KitCheck", BuildKitCheck); }

}  // namespace heist
