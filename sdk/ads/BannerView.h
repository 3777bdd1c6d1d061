#pragma once
// A simulated banner view (a 320 x 50 strip, or the 300 x 250 medium
// rectangle) for one unit id, drawn by the SDK's overlay once loaded and
// shown. A tap on it opens the advertiser's page: OnAdFullScreenContentOpened
// then, half a second later, OnAdFullScreenContentClosed. Callbacks come
// on the SDK thread.
#include "sdk/ads/AdTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace heist {
class Engine;
}

namespace heist::ads {

class MobileAds;

class BannerView {
 public:
  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void(const AdValue&)> OnAdPaid;

  BannerView(Engine& engine, std::string unit_id, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void SetPosition(AdPosition position);
  // Top-left corner in dp from the screen's top-left.
  void SetPosition(int x_dp, int y_dp);
  void Destroy();

  AdSize size() const { return size_; }
  bool isLoaded() const { return loaded_; }
  // Drawn on screen now: loaded, shown and not destroyed.
  bool isVisible() const;
  float GetHeightInPixels() const;
  float GetWidthInPixels() const;
  int stripId() const { return strip_; }

 private:
  struct Alive {};
  void Answer(bool filled, int generation);
  void Refresh();
  void Clicked();
  void Later(int64_t delay, std::function<void(BannerView&)> fn);

  MobileAds& sdk_;
  std::string unit_;
  AdSize size_;
  AdFormat format_;
  int strip_ = 0;
  bool loaded_ = false;
  bool loading_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  int generation_ = 0;
  std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
};

}  // namespace heist::ads
