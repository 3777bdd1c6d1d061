/*
 * Lets the ad manager drive the rectangle through one contract. Load and Show return nothing, so
 * the caller learns of progress from State and the event object.
 */
#pragma once
// The medium-rectangle format as the ad manager holds it.
#include "game/admobwrapper/AdStates.h"
#include "game/admobwrapper/AppAdEvents.h"
#include "game/admobwrapper/AppAdWrapperBase.h"
#include "game/admobwrapper/PxRectanglePosition.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace heist {

class IAppAdRectangle {
 public:
  virtual ~IAppAdRectangle() = default;
  virtual eRectangleState State() const = 0;
  virtual bool IsShow() const = 0;
  virtual bool Init() = 0;
  virtual void Load(const std::string& adUnitId, std::optional<PxRectanglePosition> position,
                    AdRequestBuilderFunc adRequestBuilder, AppAdRectangleEvents* events) = 0;
  virtual void Show(std::optional<PxRectanglePosition> position = std::nullopt) = 0;
  virtual void Hide() = 0;
  virtual void Update() = 0;
  virtual void Dispose() = 0;
  // In pixels, not device-independent units. AppAdRectangleV2 returns zero in the None and Dispose
  // states, so layout code must allow for an empty size.
  virtual glm::vec2 GetSizeOnScreen() const = 0;
};

}  // namespace heist
