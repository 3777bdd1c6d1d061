/*
 * Drives one SDK banner view through loading, retries, showing, hiding and expiry, for both the
 * banner and the rectangle. StartLoad resets the try count and LoadStep builds a new view for each
 * try; the view's callbacks queue their work, and the queued steps change the state and raise the
 * events. The show request is kept apart from the load state, so HandleLoaded can honour one made
 * during a load. Expiry is noticed only in Update, which therefore has to be called regularly.
 */
#include "game/admobwrapper/AppAdBannerViewBase.h"

#include "engine/core/Log.h"
#include "game/admobwrapper/IAppAdBanner.h"
#include "game/admobwrapper/IAppAdRectangle.h"

namespace heist {

template <class I, class S, class E>
AppAdBannerViewBase<I, S, E>::AppAdBannerViewBase(Engine& engine, int loadRetryMax, bool openedOnLoad)
    : AppAdWrapperBase(engine), LoadRetryMax(loadRetryMax), openedOnLoad_(openedOnLoad) {}

template <class I, class S, class E>
AppAdBannerViewBase<I, S, E>::~AppAdBannerViewBase() {
  bannerView.reset();
}

template <class I, class S, class E>
bool AppAdBannerViewBase<I, S, E>::Init() {
  if (state_ != S::None) return false;
  state_ = S::Inited;
  return true;
}

template <class I, class S, class E>
void AppAdBannerViewBase<I, S, E>::StartLoad(AdRequestBuilderFunc builder, E* ev) {
  adRequestBuilderFunc = std::move(builder);
  events = ev;
  state_ = S::Loading;
  loadCount = 0;
  LoadStep();
}

template <class I, class S, class E>
void AppAdBannerViewBase<I, S, E>::LoadStep() {
  // Counted before the try starts: with LoadRetryMax 3, the failures of tries 1 and 2 start
  // another try and the failure of try 3 is reported.
  loadCount += 1;
  state_ = S::Loading;
  bannerView.reset();
  bannerView = std::make_unique<ads::BannerView>(engine_, adUnitId, adSize, StartPosition());
  ads::BannerView& view = *bannerView;
  // These run on the SDK's thread.
  view.OnBannerAdLoaded = [this] {
    if (openedOnLoad_ && events && events->OnAdContentOpenedNoSafe) events->OnAdContentOpenedNoSafe();
    Queue([this] { HandleLoaded(); });
  };
  view.OnBannerAdLoadFailed = [this](const ads::AdError& e) {
    // Copied because the queued step runs later, when the callback's reference may no longer be
    // valid.
    std::string message = e.message;
    Queue([this, message] {
      // A failure that arrives after the state has left Loading, for instance after Dispose, must
      // not start a new try.
      if (state_ != S::Loading) return;
      Log::Info("HandleFailedToReceiveAd event received with message: {}", message);
      if (loadCount < LoadRetryMax) {
        LoadStep();
        return;
      }
      bannerView.reset();
      state_ = S::LoadError;
      if (events) events->OnLoadFailed.Invoke(message);
    });
  };
  view.OnAdFullScreenContentOpened = [this] {
    if (events && events->OnAdContentOpenedNoSafe) events->OnAdContentOpenedNoSafe();
    Queue([this] {
      Log::Info("HandleAdOpened event received");
      if (events) events->OnAdContentOpened.Invoke();
    });
  };
  view.OnAdFullScreenContentClosed = [this] {
    Queue([this] {
      Log::Info("HandleAdClosed event received");
      if (events) events->OnAdContentClosed.Invoke();
    });
  };
  view.LoadAd(BuildRequest(adRequestBuilderFunc));
  view.Hide();
}

template <class I, class S, class E>
void AppAdBannerViewBase<I, S, E>::HandleLoaded() {
  Log::Info("HandleAdLoaded event received");
  if (state_ != S::Loading) return;
  MarkLoaded();
  if (isShow_ && bannerView) {
    bannerView->Show();
    Place();
  }
  // Set before OnLoaded is raised, so a listener that asks for the state already sees Ready.
  state_ = S::Ready;
  if (events) events->OnLoaded.Invoke();
}

template <class I, class S, class E>
void AppAdBannerViewBase<I, S, E>::ShowAfterAsked(bool alreadyShown) {
  switch (state_.load()) {
    case S::Ready:
      // An expired view is not shown; Update replaces it, and HandleLoaded shows the new one if
      // the request still stands.
      if (IsExpired() || !bannerView) return;
      if (!alreadyShown) bannerView->Show();
      Place();
      return;
    case S::LoadError:
      Reload();
      return;
    default:
      return;
  }
}

template <class I, class S, class E>
void AppAdBannerViewBase<I, S, E>::Hide() {
  bool was = isShow_;
  isShow_ = false;
  // During a load, clearing isShow_ is enough, because HandleLoaded checks it before showing the
  // view.
  if (state_ == S::Ready && was && bannerView) bannerView->Hide();
}

template <class I, class S, class E>
void AppAdBannerViewBase<I, S, E>::Update() {
  if (state_ == S::Ready && IsExpired()) Reload();
}

template <class I, class S, class E>
void AppAdBannerViewBase<I, S, E>::Dispose() {
  bannerView.reset();
  state_ = S::Dispose;
}

// The template bodies live in this .cpp, so a further format needs its own instantiation here or
// it will not link.
template class AppAdBannerViewBase<IAppAdBanner, eBannerState, AppAdBannerEvents>;
template class AppAdBannerViewBase<IAppAdRectangle, eRectangleState, AppAdRectangleEvents>;

}  // namespace heist
