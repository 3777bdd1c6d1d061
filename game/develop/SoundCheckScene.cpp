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
constexpr float kButtonPitch = 135.0f;

GameObject* AddLabel(Engine& engine, GameObject* parent, const std::string& text, float size) {
  GameObject* label = engine.CreateGameObject("Label", &parent->transform());
  label->AddComponent<RectTransform>()->StretchToParent();
  auto* t = label->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = {1, 1, 1, 1};
  t->raycastTarget = false;
  return label;
}

void AddButton(Engine& engine, GameObject* ui, int row, const std::string& label, std::function<void()> action) {
  GameObject* button = engine.CreateGameObject("Button_" + label, &ui->transform());
  auto* rt = button->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
  rt->sizeDelta = {700, 110};
  rt->SetAnchoredPosition({0, -(kFirstButtonTop + kButtonPitch * static_cast<float>(row))});
  auto* face = button->AddComponent<Image>();
  face->color = {0.2f, 0.45f, 0.75f, 1};
  face->cornerRadius = 30;
  button->AddComponent<Button>()->AddListener(std::move(action));
  AddLabel(engine, button, label, 48);
  Log::Info("SoundCheck: button {} '{}'", row + 1, label);
}

void BuildSoundCheck(Engine& engine, Scene& scene) {
  AddDeveloperCore(engine, scene);
  GameObject* cam = engine.CreateGameObjectIn(scene, "Main Camera");
  cam->AddComponent<Camera>()->clear_color = {0.1f, 0.11f, 0.14f, 1.0f};

  GameObject* check = engine.CreateGameObjectIn(scene, "SoundCheck");
  GameObject* ui = engine.CreateGameObject("UIRoot", &check->transform());
  ui->AddComponent<Canvas>();
  GameObject* title = engine.CreateGameObject("Title", &ui->transform());
  auto* trt = title->AddComponent<RectTransform>();
  trt->anchorMin = trt->anchorMax = {0.5f, 1.0f};
  trt->sizeDelta = {1000, 100};
  trt->SetAnchoredPosition({0, -90});
  AddLabel(engine, title, "SoundCheck", 64);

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
  int row = 0;
  for (const auto& entry : se->se_list) {
    if (!entry) continue;
    std::string name = entry->name;
    AddButton(engine, ui, row++, name, [se, name] {
      Log::Info("SoundCheck: play '{}'", name);
      se->PlaySE(name);
    });
  }
  AddButton(engine, ui, row++, "footstep", [manager] {
    Log::Info("SoundCheck: play a footstep");
    manager->PlayFootSE();
  });
  AddButton(engine, ui, row++, "music", [manager, bgm] {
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
