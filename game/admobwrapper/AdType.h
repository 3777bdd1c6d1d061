#pragma once
// The ad formats by key. `Reword` is the rewarded-video format.
namespace heist {

enum class AD_TYPE {
  None = 0,
  Banner = 1,
  Interstitial = 2,
  Reword = 3,
  Rectangle = 4,
  AppOpenAd = 5,
  ImageInterstitial = 6
};

}  // namespace heist
