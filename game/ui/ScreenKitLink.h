#pragma once
// What the screens ask of the ad layer, the cross-promotion banner and the
// publisher kit. A component on "App" that derives from this class answers;
// until one exists, Of() hands out a stand-in that says in one log line what
// it skipped and finishes at once: no ad is shown, no reward is earned, so
// the result screens give their buttons back instead of waiting for ever.
#include <cstdint>
#include <functional>
#include <string>

namespace heist {

class Engine;

class ScreenKitLink {
 public:
  // The ad kinds of the ad layer.
  enum class AD_TYPE : int32_t { NONE = 0, Reword = 1, Interstitial = 2 };

  virtual ~ScreenKitLink() = default;

  // The ad the stage-clear flow shows.
  virtual AD_TYPE current_ad_type() { return AD_TYPE::Interstitial; }
  // Shows an ad, then calls `done` exactly once.
  virtual void ShowInterstitial(std::function<void()> done);
  virtual void ShowRewarded(std::function<void()> done);
  // Whether the last rewarded ad earned its reward; read inside `done`.
  virtual bool flg_rewaded() { return false; }
  // The cross-promotion banner strip of "NUVBanner".
  virtual void SetVisibleBanner(bool visible);
  // Opens the publisher menu (it hides itself when closed).
  virtual void OpenPublisherMenu();
  // A publisher link button ("Line", "Share", "Web").
  virtual void OnPublisherLink(const std::string& name);

  // The link on the active object "App", or the stand-in.
  static ScreenKitLink& Of(Engine& engine);
};

}  // namespace heist
