#include "game/publisherkit/PublisherKitComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/publisherkit/AppReviewRequester.h"
#include "game/publisherkit/AppReviewTemplate.h"
#include "game/publisherkit/AppReviewUI.h"
#include "game/publisherkit/NUVBanner.h"
#include "game/publisherkit/NUVOnlineBanner.h"
#include "game/publisherkit/NUVSplash.h"
#include "game/publisherkit/NUVSplash_RotationTween.h"

namespace heist {

void RegisterPublisherKitComponents() {
  ComponentRegistry::Add<AppReviewRequester>();
  ComponentRegistry::Add<AppReviewTemplate>();
  ComponentRegistry::Add<AppReviewUI>();
  ComponentRegistry::Add<NUVOnlineBanner>();
  ComponentRegistry::Add<NUVBanner>();
  ComponentRegistry::Add<NUVSplash, NUVSplash_RotationTween>();
}

}  // namespace heist
