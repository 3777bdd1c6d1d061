#pragma once
// The event records the format wrappers raise (on the main thread, except
// OnAdContentOpenedNoSafe). Texts are the SDK's error messages.
#include "game/admobwrapper/AdEvent.h"

#include <functional>
#include <string>

namespace heist {

struct AppAdRewardEvents {
  AdEvent<> OnLoaded;
  AdEvent<const std::string&> OnLoadFailed;
  AdEvent<const std::string&> OnShowFailed;
  AdEvent<> OnRewarded;
  AdEvent<> OnSkipped;
};

struct AppAdInterstitialEvents {
  AdEvent<> OnLoaded;
  AdEvent<const std::string&> OnLoadFailed;
  AdEvent<> OnRewarded;  // the ad was closed
  AdEvent<const std::string&> OnShowFailed;
};

struct AppAdAppOpenAdEvents {
  AdEvent<> OnLoaded;
  AdEvent<const std::string&> OnLoadFailed;
  AdEvent<> OnShow;
  AdEvent<const std::string&> OnShowFailed;
  AdEvent<> OnRewarded;  // the ad was closed
};

// Banner and rectangle. OnAdContentOpenedNoSafe is called on the SDK's
// callback thread: its receiver must be safe to call from there.
struct AppAdBannerEvents {
  AdEvent<> OnLoaded;
  AdEvent<const std::string&> OnLoadFailed;
  AdEvent<> OnAdContentOpened;
  AdEvent<> OnAdContentClosed;
  std::function<void()> OnAdContentOpenedNoSafe;
};

struct AppAdRectangleEvents {
  AdEvent<> OnLoaded;
  AdEvent<const std::string&> OnLoadFailed;
  AdEvent<> OnAdContentOpened;
  AdEvent<> OnAdContentClosed;
  std::function<void()> OnAdContentOpenedNoSafe;
};

}  // namespace heist
