/*
 * Implements the services shared by the wrappers: handing work to the main thread, building
 * requests and measuring the age of a loaded ad.
 */
#include "game/admobwrapper/AppAdWrapperBase.h"

#include "sdk/ads/MobileAds.h"

namespace heist {

AppAdWrapperBase::AppAdWrapperBase(Engine& engine) : engine_(engine), sdk_(ads::MobileAds::Of(engine)) {}

void AppAdWrapperBase::Queue(std::function<void()> fn) {
  // The work often captures a raw pointer to the wrapper, so this token is tested before it runs;
  // if the wrapper is gone, the work is dropped.
  std::weak_ptr<int> alive = alive_;
  sdk_.RunOnMainThread([alive, fn = std::move(fn)] {
    if (alive.lock()) fn();
  });
}

ads::AdRequest AppAdWrapperBase::BuildRequest(const AdRequestBuilderFunc& func) const {
  std::optional<ads::AdRequestBuilder> builder;
  if (func) builder = func();
  return builder ? builder->Build() : ads::AdRequestBuilder().Build();
}

void AppAdWrapperBase::MarkLoaded() { loadTime = sdk_.UtcNow().time_since_epoch().count(); }

// Before the first load loadTime is 0, so the age counts from the clock's epoch. An age of exactly
// `seconds` is not yet older.
bool AppAdWrapperBase::OlderThan(double seconds) const {
  auto loaded = std::chrono::system_clock::time_point(std::chrono::system_clock::duration(loadTime.load()));
  std::chrono::duration<double> age = sdk_.UtcNow() - loaded;
  return age.count() > seconds;
}

}  // namespace heist
