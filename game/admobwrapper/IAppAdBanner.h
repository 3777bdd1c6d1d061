#pragma once
// The banner format as the ad manager holds it.
#include "game/admobwrapper/AdStates.h"
#include "game/admobwrapper/AppAdEvents.h"
#include "game/admobwrapper/AppAdWrapperBase.h"

#include <optional>
#include <string>

namespace heist {

class IAppAdBanner {
 public:
  virtual ~IAppAdBanner() = default;
  virtual eBannerState State() const = 0;
  virtual bool IsShow() const = 0;
  virtual bool Init() = 0;
  // No size: the SDK's portrait anchored adaptive size for the full width.
  virtual void Load(const std::string& adUnitId, std::optional<ads::AdSize> adSize,
                    AdRequestBuilderFunc adRequestBuilder, AppAdBannerEvents* events) = 0;
  virtual void Show(std::optional<ads::AdPosition> position = std::nullopt) = 0;
  virtual void Hide() = 0;
  virtual void Update() = 0;
  virtual void Dispose() = 0;
};

}  // namespace heist
