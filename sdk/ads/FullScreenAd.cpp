/*
 * Takes a full-screen advert from loading through showing to closed, on an overlay shared with
 * other adverts. LoadAd settles the outcome at once but delivers it later; Show tests whether the
 * advert may appear, opens the overlay and queues the notices, the reward and the simulated user's
 * close. All delayed work goes through Later, whose weak reference to alive_ makes it do nothing
 * after Destroy.
 */
#include "sdk/ads/FullScreenAd.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/MobileAds.h"

namespace heist::ads {

FullScreenAd::FullScreenAd(Engine& engine, AdFormat format, std::string unit_id)
    : sdk_(MobileAds::Of(engine)), format_(format), unit_(std::move(unit_id)) {}

FullScreenAd::~FullScreenAd() { Destroy(); }

// Tasks that close the overlay pass true for `on_main`; those that only notify the owner use the
// default.
void FullScreenAd::Later(int64_t delay, std::function<void(FullScreenAd&)> fn, bool on_main) {
  std::weak_ptr<Alive> alive = alive_;
  sdk_.Schedule(
      delay,
      [this, alive, fn = std::move(fn)] {
        if (alive.lock()) fn(*this);
      },
      on_main);
}

void FullScreenAd::LoadAd(const AdRequest&) {
  if (status_ == Status::Destroyed || status_ == Status::Loading) return;
  status_ = Status::Loading;
  int generation = ++load_generation_;
  const FormatSim& sim = sdk_.config().of(format_);
  std::string fault = MobileAds::UnitIdFault(unit_);
  // Tested first, so a faulty id fails after the usual latency even where the network is set never
  // to answer, and takes no fill draw.
  if (!fault.empty()) {
    Later(MobileAds::Ticks(sim.load_latency), [generation, fault](FullScreenAd& ad) {
      if (ad.load_generation_ == generation) ad.Fail(fault);
    });
    return;
  }
  if (!sim.answers) {
    // The network never answers: the SDK's own request time-out ends it.
    Later(MobileAds::Ticks(sdk_.config().request_timeout), [generation](FullScreenAd& ad) {
      if (ad.load_generation_ == generation) ad.Fail("Request timed out.");
    });
    return;
  }
  // Drawn now and not at delivery, so the draws follow the order of the LoadAd calls whatever the
  // latencies.
  bool filled = sdk_.DrawFill(format_);
  Later(MobileAds::Ticks(sim.load_latency), [generation, filled](FullScreenAd& ad) {
    if (ad.load_generation_ == generation) ad.Answer(filled);
  });
}

void FullScreenAd::Fail(const std::string& message) {
  // Set before the callback, so that the callback may start a new load at once.
  status_ = Status::Idle;
  if (OnAdFailedToLoad) OnAdFailedToLoad(AdError{message});
}

void FullScreenAd::Answer(bool filled) {
  if (status_ != Status::Loading) return;
  if (!filled) {
    Fail(sdk_.config().of(format_).fail_message);
    return;
  }
  // State and load time are in place before the callback, which may call Show directly.
  status_ = Status::Loaded;
  loaded_at_ = sdk_.Now();
  if (OnAdLoaded) OnAdLoaded();
}

bool FullScreenAd::IsLoaded() const { return status_ == Status::Loaded; }

void FullScreenAd::Show() {
  const FormatSim& sim = sdk_.config().of(format_);
  std::string fault;
  // The first match wins. Readiness comes first because loaded_at_ means something only after a
  // load; an age equal to the lifetime still shows.
  if (status_ != Status::Loaded)
    fault = "The ad is not ready to be shown.";
  else if (sdk_.Now() - loaded_at_ > MobileAds::Ticks(sim.lifetime))
    fault = "The ad has expired.";
  else if (!sim.show_failure.empty())
    fault = sim.show_failure;
  else if (sdk_.overlay().isOpen())
    fault = "Another full-screen ad is showing.";
  // The status is left as it was, so an advert refused because another is up stays loaded and can
  // be tried again.
  if (!fault.empty()) {
    Log::Info("ads: {} advert for '{}' cannot show: {}", FormatName(format_), unit_, fault);
    Later(0, [fault](FullScreenAd& ad) {
      if (ad.OnAdFullScreenContentFailed) ad.OnAdFullScreenContentFailed(AdError{fault});
    });
    return;
  }
  int64_t length = MobileAds::Ticks(sim.length);
  status_ = Status::Showing;
  std::weak_ptr<Alive> alive = alive_;
  sdk_.overlay().Open(format_, unit_, sdk_.Now(), length, [this, alive] {
    if (alive.lock()) Close();
  });
  Later(0, [](FullScreenAd& ad) {
    if (ad.OnAdFullScreenContentOpened) ad.OnAdFullScreenContentOpened();
    if (ad.OnAdImpressionRecorded) ad.OnAdImpressionRecorded();
    if (ad.OnAdPaid) ad.OnAdPaid(AdValue{1500, "USD"});
  });
  // An advert closed before this moment earns nothing. With a length of 5 s, close_early closes it
  // at 2.5 s, and at 5 s the status is no longer Showing.
  Later(length, [](FullScreenAd& ad) {
    if (ad.status_ != Status::Showing) return;
    Log::Info("ads: {} advert ran to its end", FormatName(ad.format_));
    ad.Earned();
  });
  // The simulated user's own hand on the close button.
  if (sim.close_early)
    Later(
        length / 2, [](FullScreenAd& ad) { ad.Close(); }, true);
  // Counted from the end of the countdown: length 5 and auto_close 2 close the advert 7 s after it
  // opened.
  if (sim.auto_close >= 0)
    Later(
        length + MobileAds::Ticks(sim.auto_close), [](FullScreenAd& ad) { ad.Close(); }, true);
}

// The button and the simulated closes can each arrive; the first one acts and the rest find the
// status changed.
void FullScreenAd::Close() {
  if (status_ != Status::Showing) return;
  status_ = Status::Closed;
  sdk_.overlay().Close();
  Later(0, [](FullScreenAd& ad) {
    if (ad.OnAdFullScreenContentClosed) ad.OnAdFullScreenContentClosed();
  });
}

void FullScreenAd::Destroy() {
  if (status_ == Status::Destroyed) return;
  // Must precede the status change, which would hide that this advert holds the overlay. No closed
  // notice follows.
  if (status_ == Status::Showing) sdk_.overlay().Close();
  status_ = Status::Destroyed;
  alive_.reset();
}

}  // namespace heist::ads
