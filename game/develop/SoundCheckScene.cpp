// "SoundCheck": one button per entry of the effect table, one for a random
// footstep and one that starts and stops the music, so every sound can be
// heard alone. The table is the game's own (the "sound/sound_manager"
// prefab), so the list shows what the game can play.
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/develop/DevelopButtonList.h"
#include "game/develop/DevelopScenes.h"
#include "game/develop/DevelopViewParts.h"
#include "game/sound/SoundBGM.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundSE.h"

#include <functional>
#include <string>

namespace heist {
namespace {

constexpr const char* kSoundPrefab = "sound/sound_manager";
// Buttons stack down from the top of the 1080 x 1920 reference screen.
constexpr float kFirstButtonTop = 200.0f;

void BuildSoundCheck(Engine& engine, Scene& scene) {
  AddDeveloperCore(engine, scene);
  GameObject* cam = engine.CreateGameObjectIn(scene, "Main Camera");
  cam->AddComponent<Camera>()->clear_color = {0.1f, 0.11f, 0.14f, 1.0f};

  GameObject* check = engine.CreateGameObjectIn(scene, "SoundCheck");
  GameObject* ui = engine.CreateGameObject("UIRoot", &check->transform());
  ui->AddComponent<Canvas>();
  DevelopButtonList buttons(engine, ui, "SoundCheck", -90, kFirstButtonTop);

  AssetPtr asset = AssetLoader::Of(engine).LoadNow(kSoundPrefab);  // logs the file when it fails
  auto* prefab = asset ? asset->As<TemplateAsset>() : nullptr;
  if (!prefab || !prefab->gameObject()) {
    Log::Error("SoundCheck: no sound table at '{}'", kSoundPrefab);
    return;
  }
  GameObject* sound = engine.Instantiate(*prefab->gameObject(), &check->transform());
  auto* manager = sound->GetComponent<SoundManager>();
  auto* se = sound->GetComponent<SoundSE>();
  auto* bgm = sound->GetComponent<SoundBGM>();
  if (!manager || !se || !bgm) {
    Log::Error("SoundCheck: '{}' lacks a sound component", kSoundPrefab);
    return;
  }
  for (const auto& entry : se->se_list) {
    if (!entry) continue;
    std::string name = entry->name;
    buttons.Add(name, [se, name] {
      Log::Info("SoundCheck: play '{}'", name);
      se->PlaySE(name);
    });
  }
  buttons.Add("footstep", [manager] {
    Log::Info("SoundCheck: play a footstep");
    manager->PlayFootSE();
  });
  buttons.Add("music", [manager, bgm] {
    bool playing = bgm->bgm_state != BgmState::Stop && bgm->bgm_state != BgmState::FadeOut;
    Log::Info("SoundCheck: music {}", playing ? "off" : "on");
    if (playing)
      manager->StopBgm();
    else
      manager->PlayBgm();
  });
}

}  // namespace

void RegisterSoundCheckScene() { SceneManager::RegisterBuilder("SoundCheck", BuildSoundCheck); }

}  // namespace heist
