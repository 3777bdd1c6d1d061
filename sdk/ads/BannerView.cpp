/*
 * Takes a strip advert through loading, display and clicks, with the network's answers played by
 * delayed SDK tasks. LoadAd settles the outcome and queues Answer, which reports it and, on
 * success, queues Refresh on the main thread to show the strip. The tasks hold only a weak
 * reference to alive_, so those still waiting do nothing once Destroy has reset it.
 */
#include "sdk/ads/BannerView.h"

#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/MobileAds.h"

namespace heist::ads {
namespace {

// Only an exact 300 x 250 counts as the rectangle; 300 x 249 is a banner. The result selects both
// the simulation settings and the strip's colour.
AdFormat FormatOf(AdSize s) {
  AdSize rect = AdSize::MediumRectangle();
  return s.width == rect.width && s.height == rect.height ? AdFormat::Rectangle : AdFormat::Banner;
}

}  // namespace

BannerView::BannerView(Engine& engine, std::string unit_id, AdSize size, AdPosition position)
    : sdk_(MobileAds::Of(engine)), unit_(std::move(unit_id)), size_(size), format_(FormatOf(size)) {
  std::weak_ptr<Alive> alive = alive_;
  strip_ = sdk_.overlay().AddStrip(format_, unit_, size_, [this, alive] {
    if (alive.lock()) Clicked();
  });
  sdk_.overlay().PlaceStrip(strip_, position);
}

BannerView::~BannerView() { Destroy(); }

void BannerView::Later(int64_t delay, std::function<void(BannerView&)> fn) {
  std::weak_ptr<Alive> alive = alive_;
  sdk_.Schedule(delay, [this, alive, fn = std::move(fn)] {
    if (alive.lock()) fn(*this);
  });
}

void BannerView::LoadAd(const AdRequest&) {
  if (destroyed_) return;
  loading_ = true;
  // A newer load makes the pending answer or time-out of an older one stale, so only the latest
  // load reports.
  int generation = ++generation_;
  const FormatSim& sim = sdk_.config().of(format_);
  if (!sim.answers) {
    Later(MobileAds::Ticks(sdk_.config().request_timeout), [generation](BannerView& b) {
      if (b.generation_ != generation) return;
      b.loading_ = false;
      if (b.OnBannerAdLoadFailed) b.OnBannerAdLoadFailed(AdError{"Request timed out."});
    });
    return;
  }
  // A faulty unit id skips DrawFill, so it uses up no draw from the sequence.
  bool filled = MobileAds::UnitIdFault(unit_).empty() && sdk_.DrawFill(format_);
  Later(MobileAds::Ticks(sim.load_latency), [filled, generation](BannerView& b) { b.Answer(filled, generation); });
}

void BannerView::Answer(bool filled, int generation) {
  if (generation != generation_) return;
  loading_ = false;
  // A failed reload leaves loaded_ alone, so a strip that loaded earlier stays on screen.
  if (!filled) {
    if (OnBannerAdLoadFailed)
      OnBannerAdLoadFailed(AdError{MobileAds::UnitIdFault(unit_).empty() ? sdk_.config().of(format_).fail_message
                                                                         : MobileAds::UnitIdFault(unit_)});
    return;
  }
  loaded_ = true;
  if (OnBannerAdLoaded) OnBannerAdLoaded();
  if (!hidden_ && OnAdImpressionRecorded) OnAdImpressionRecorded();
  // The strip appears on the main thread, at the next run of the frame hook.
  sdk_.Schedule(
      0,
      [alive = std::weak_ptr<Alive>(alive_), this] {
        if (alive.lock()) Refresh();
      },
      true);
}

// Visibility needs both flags, so Show before the load finishes only records the wish, and the
// strip appears once Answer succeeds.
void BannerView::Refresh() {
  if (destroyed_) return;
  sdk_.overlay().ShowStrip(strip_, loaded_ && !hidden_);
}

bool BannerView::isVisible() const { return sdk_.overlay().stripShown(strip_); }

void BannerView::Show() {
  hidden_ = false;
  Refresh();
}

void BannerView::Hide() {
  hidden_ = true;
  Refresh();
}

void BannerView::SetPosition(AdPosition position) {
  if (!destroyed_) sdk_.overlay().PlaceStrip(strip_, position);
}

void BannerView::SetPosition(int x_dp, int y_dp) {
  if (!destroyed_) sdk_.overlay().PlaceStrip(strip_, x_dp, y_dp);
}

float BannerView::GetHeightInPixels() const { return static_cast<float>(size_.height) * sdk_.DeviceScale(); }
float BannerView::GetWidthInPixels() const { return static_cast<float>(size_.width) * sdk_.DeviceScale(); }

// Both notices are queued, so the owner's callbacks do not run inside the button press.
void BannerView::Clicked() {
  Later(0, [](BannerView& b) {
    if (b.OnAdFullScreenContentOpened) b.OnAdFullScreenContentOpened();
  });
  Later(MobileAds::Ticks(0.5), [](BannerView& b) {
    if (b.OnAdFullScreenContentClosed) b.OnAdFullScreenContentClosed();
  });
}

// The destructor calls this again after an explicit Destroy, so the second call must do nothing.
void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  alive_.reset();
  sdk_.overlay().RemoveStrip(strip_);
}

}  // namespace heist::ads
