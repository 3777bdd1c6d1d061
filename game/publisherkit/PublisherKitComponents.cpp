/*
 * Makes the kit's component types known to the engine's ComponentRegistry in a single call. NUVWeb
 * and the config structs do not appear because they are not components: they hold only static
 * members and are never attached to an object.
 */
#include "game/publisherkit/PublisherKitComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/publisherkit/AppReviewRequester.h"
#include "game/publisherkit/AppReviewTemplate.h"
#include "game/publisherkit/AppReviewUI.h"
#include "game/publisherkit/AppShare.h"
#include "game/publisherkit/ButtonLineAddFriend.h"
#include "game/publisherkit/ButtonNUVCollectingMenu.h"
#include "game/publisherkit/ButtonNUVWeb.h"
#include "game/publisherkit/ButtonShare.h"
#include "game/publisherkit/NUVBanner.h"
#include "game/publisherkit/NUVCollectingMenu.h"
#include "game/publisherkit/NUVCollectingMenuSingleton.h"
#include "game/publisherkit/NUVCollecting_ClickDetector.h"
#include "game/publisherkit/NUVCollecting_SimpeSafeArea.h"
#include "game/publisherkit/NUVCollecting_SimpleInnerArea.h"
#include "game/publisherkit/NUVCollecting_UILang.h"
#include "game/publisherkit/NUVOnlineBanner.h"
#include "game/publisherkit/NUVSplash.h"
#include "game/publisherkit/NUVSplash_RotationTween.h"

namespace heist {

// Nothing registers itself, so a component added to the kit needs both its include above and an
// entry here.
void RegisterPublisherKitComponents() {
  ComponentRegistry::Add<AppReviewRequester>();
  ComponentRegistry::Add<AppReviewTemplate>();
  ComponentRegistry::Add<AppReviewUI>();
  ComponentRegistry::Add<NUVOnlineBanner>();
  ComponentRegistry::Add<NUVBanner>();
  // Add accepts several types in one call; the splash and the tween that turns its loading icon
  // are registered together.
  ComponentRegistry::Add<NUVSplash, NUVSplash_RotationTween>();
  ComponentRegistry::Add<NUVCollectingMenu>();
  ComponentRegistry::Add<NUVCollectingMenuSingleton>();
  ComponentRegistry::Add<ButtonLineAddFriend>();
  ComponentRegistry::Add<ButtonShare>();
  ComponentRegistry::Add<ButtonNUVWeb>();
  ComponentRegistry::Add<ButtonNUVCollectingMenu>();
  ComponentRegistry::Add<AppShare>();
  ComponentRegistry::Add<NUVCollecting_ClickDetector>();
  ComponentRegistry::Add<NUVCollecting_SimpeSafeArea>();
  ComponentRegistry::Add<NUVCollecting_SimpleInnerArea>();
  ComponentRegistry::Add<NUVCollecting_UILang>();
}

}  // namespace heist
