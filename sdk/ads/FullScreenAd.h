#pragma once
// A simulated full-screen ad for one unit id: load, show, and the SDK's
// callbacks. Every callback is called on the SDK thread (see MobileAds).
// Destroying the ad drops its pending answers and takes its advert down.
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

class FullScreenAd {
 public:
  std::function<void()> OnAdLoaded;
  std::function<void(const AdError&)> OnAdFailedToLoad;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void(const AdValue&)> OnAdPaid;

  FullScreenAd(Engine& engine, AdFormat format, std::string unit_id);
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  // Shows the test advert; a failure arrives as OnAdFullScreenContentFailed.
  void Show();
  void Destroy();
  const std::string& unitId() const { return unit_; }
  AdFormat format() const { return format_; }

 protected:
  // Rewarded ads: called when the advert has run to its end.
  virtual void Earned() {}

 private:
  enum class Status { Idle, Loading, Loaded, Showing, Closed, Destroyed };
  struct Alive {};
  void Answer(bool filled);
  void Close();
  void Fail(const std::string& message);
  // `fn` on the SDK thread after `delay`, unless this ad is gone by then.
  void Later(int64_t delay, std::function<void(FullScreenAd&)> fn, bool on_main = false);

  MobileAds& sdk_;
  AdFormat format_;
  std::string unit_;
  Status status_ = Status::Idle;
  int64_t loaded_at_ = 0;
  int load_generation_ = 0;
  std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
};

}  // namespace heist::ads
