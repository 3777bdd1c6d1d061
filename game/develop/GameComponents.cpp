/*
 * Gathers the separate registration functions behind one call. RegisterAllComponents registers the
 * engine's groups and then calls RegisterGameComponents, which adds the game's component groups
 * and the developer scenes. A new group or scene needs its call here to be part of that.
 */
#include "game/develop/GameComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/admobwrapper/AdMobComponents.h"
#include "game/app/AppComponents.h"
#include "game/camera/CameraComponents.h"
#include "game/chara/CharaComponents.h"
#include "game/develop/DevelopComponents.h"
#include "game/develop/DevelopScenes.h"
#include "game/effect/EffectComponents.h"
#include "game/map/MapComponents.h"
#include "game/publisherkit/PublisherKitComponents.h"
#include "game/sound/SoundComponents.h"
#include "game/ui/UiComponents.h"

#include <mutex>

namespace heist {

// Has no guard of its own, so calling it directly as well as through RegisterAllComponents would
// run each registration twice.
void RegisterGameComponents() {
  RegisterAppComponents();
  RegisterMapComponents();
  RegisterCharaComponents();
  RegisterSoundComponents();
  RegisterCameraComponents();
  RegisterEffectComponents();
  RegisterAdMobComponents();
  RegisterGameUiComponents();
  RegisterPublisherKitComponents();
  RegisterDemoScene();
  RegisterMapCheckScene();
  RegisterCharCheckScene();
  RegisterPlayCheckScene();
  RegisterGimmickCheckScene();
  RegisterSoundCheckScene();
  RegisterEffectCheckScene();
  RegisterAdCheckScene();
  RegisterUICheckScene();
  RegisterColCheckScene();
  RegisterColCheck2Scene();
  RegisterDevelopTopScene();
  RegisterDevelopComponents();
  RegisterKitCheckScene();
}

void RegisterAllComponents() {
  static std::once_flag once;
  // Later calls return without registering again, and a call from another thread during the first
  // one waits until it has finished.
  std::call_once(once, [] {
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterPhysicsComponents();
    RegisterGameComponents();
  });
}

}  // namespace heist
