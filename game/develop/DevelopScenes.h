#pragma once
// The developer scenes that `heist --scene NAME` opens, registered by name
// with the scene manager at start-up.

namespace heist {

void RegisterDemoScene();
void RegisterMapCheckScene();
void RegisterCharCheckScene();
void RegisterPlayCheckScene();
void RegisterGimmickCheckScene();
void RegisterSoundCheckScene();
void RegisterEffectCheckScene();
void RegisterAdCheckScene();
void RegisterUICheckScene();
void RegisterColCheckScene();
void RegisterColCheck2Scene();
void RegisterDevelopTopScene();
void RegisterKitCheckScene();

}  // namespace heist
