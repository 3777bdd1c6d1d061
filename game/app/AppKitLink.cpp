#include "game/app/AppKitLink.h"

#include "game/admobwrapper/UIAdIF.h"
#include "game/app/GlobalObject.h"
#include "game/publisherkit/NUVBanner.h"
#include "game/publisherkit/NUVCollectingMenu.h"
#include "game/publisherkit/NUVCollectingMenuSingleton.h"

namespace heist {

// The two enumerations number their kinds differently.
ScreenKitLink::AD_TYPE AppKitLink::current_ad_type() {
  switch (UIAdIF::current_ad_type) {
    case heist::AD_TYPE::Interstitial:
      return AD_TYPE::Interstitial;
    case heist::AD_TYPE::Reword:
      return AD_TYPE::Reword;
    default:
      return AD_TYPE::NONE;
  }
}

void AppKitLink::ShowInterstitial(std::function<void()> done) {
  UIAdIF::ShowInterstitial(done ? std::move(done) : [] {});
}

void AppKitLink::ShowRewarded(std::function<void()> done) {
  UIAdIF::ShowRewarded(done ? std::move(done) : [] {});
}

bool AppKitLink::flg_rewaded() { return UIAdIF::flg_rewaded; }

namespace {

NUVBanner* Banner() {
  GlobalObject* global = GlobalObject::GetInstance("NUVBanner");
  return global ? global->gameObject()->GetComponent<NUVBanner>() : nullptr;
}

NUVCollectingMenu* Menu(Engine& engine) {
  NUVCollectingMenuSingleton* holder = NUVCollectingMenuSingleton::CreateInstance(engine);
  return holder ? holder->Menu : nullptr;
}

}  // namespace

void AppKitLink::SetVisibleBanner(bool visible) {
  if (NUVBanner* banner = Banner()) {
    banner->SetVisibleBanner(visible);
  } else {
    ScreenKitLink::SetVisibleBanner(visible);
  }
}

void AppKitLink::OpenPublisherMenu() {
  if (NUVCollectingMenu* menu = Menu(engine())) menu->Open();
}

void AppKitLink::OnPublisherLink(const std::string& name) {
  if (NUVCollectingMenu* menu = Menu(engine())) menu->OnLink(name);
}

}  // namespace heist
