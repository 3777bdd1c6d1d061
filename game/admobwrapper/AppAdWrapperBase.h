#pragma once
// What every format wrapper shares: the SDK, the main-thread queue with a
// guard so queued work never reaches a wrapper that is gone, the request
// built from the caller's builder function, and the age of a loaded ad.
#include "sdk/ads/AdTypes.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace heist {

class Engine;
namespace ads {
class MobileAds;
}

// Returns the request builder for a load; null (or no value) means the
// SDK's default builder.
using AdRequestBuilderFunc = std::function<std::optional<ads::AdRequestBuilder>()>;

class AppAdWrapperBase {
 public:
  explicit AppAdWrapperBase(Engine& engine);
  virtual ~AppAdWrapperBase() = default;
  AppAdWrapperBase(const AppAdWrapperBase&) = delete;
  AppAdWrapperBase& operator=(const AppAdWrapperBase&) = delete;

 protected:
  // Runs `fn` on the main thread during the next frame, if this wrapper
  // still exists then. Safe from any thread.
  void Queue(std::function<void()> fn);
  // Expires with this wrapper; for callbacks the SDK may call later.
  std::weak_ptr<int> Alive() const { return alive_; }
  ads::AdRequest BuildRequest(const AdRequestBuilderFunc& func) const;
  // Stamps the last successful load with UTC now; safe from any thread.
  void MarkLoaded();
  // More than `seconds` of UTC time since the last successful load.
  bool OlderThan(double seconds) const;

  Engine& engine_;
  ads::MobileAds& sdk_;
  // UTC of the last successful load, in system-clock ticks; written on the
  // SDK's callback thread, so atomic.
  std::atomic<int64_t> loadTime{0};

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace heist
