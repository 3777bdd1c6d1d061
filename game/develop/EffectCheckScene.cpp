// "EffectCheck": every particle effect on its own stand in a row, fired
// over and over, a runner the play camera follows, the clear's screen
// effects and the 2D screen effects, and buttons to fire each of them, run
// the camera shots and switch between the play and the bird-view camera.
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/BirdViewCamera.h"
#include "game/camera/TopViewCamera.h"
#include "game/develop/DevelopButtonList.h"
#include "game/develop/DevelopScenes.h"
#include "game/develop/DevelopViewParts.h"
#include "game/develop/EffectCheck.h"
#include "game/effect/Effect2D.h"
#include "game/effect/EffectEvent.h"
#include "game/effect/ScreenEffect.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace heist {
namespace {

// Position and scale are local, so a parent's own scale acts on both.
GameObject* Primitive(Engine& engine, Transform* parent, const char* name, const char* mesh, const glm::vec3& at,
                      const glm::vec3& scale, const glm::vec4& color) {
  GameObject* go = engine.CreateGameObject(name, parent);
  go->transform().SetLocalPosition(at);
  go->transform().SetLocalScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->color = color;
  return go;
}

// On null the caller leaves the matching reference in EffectCheck unset, and the buttons for it
// then do nothing.
GameObject* Place(Engine& engine, Transform* parent, const char* path) {
  AssetPtr asset = AssetLoader::Of(engine).LoadNow(path);
  auto* t = asset ? asset->As<TemplateAsset>() : nullptr;
  if (!t || !t->gameObject()) return nullptr;  // the loader logged why
  return engine.Instantiate(*t->gameObject(), parent);
}

// Needs check.runner, which AddStage sets: it is the target of both cameras and is dereferenced
// for the starting position.
void AddCameras(Engine& engine, Scene& scene, EffectCheck& check) {
  GameObject* top = engine.CreateGameObjectIn(scene, "TopViewCamera");
  top->AddComponent<Camera>()->clear_color = {0.16f, 0.18f, 0.24f, 1.0f};
  check.top = top->AddComponent<TopViewCamera>();
  check.top->SetAreaSize(TopViewCamera::AreaWidth, TopViewCamera::AreaHeight);
  check.top->target = check.runner;
  check.top->StartZoom(TopViewCamera::ZoomFar, TopViewCamera::ZoomFar, 0);
  check.top->ResetPos(check.runner->position());

  GameObject* bird = engine.CreateGameObjectIn(scene, "BirdViewCamera");
  bird->AddComponent<Camera>()->clear_color = {0.22f, 0.16f, 0.2f, 1.0f};
  check.bird = bird->AddComponent<BirdViewCamera>();
  check.bird->target = check.runner;
  // One camera on and one off is the state SwitchCamera starts from; it swaps the two and never
  // turns on a second one.
  bird->SetActive(false);
}

// Fills check.stands in the order of kParticlePaths, and check.runner. The stands' index is also
// the effect's index, for the timed firing as well as for the buttons.
void AddStage(Engine& engine, Scene& scene, EffectCheck& check) {
  GameObject* stage = engine.CreateGameObjectIn(scene, "Stage");
  Primitive(engine, &stage->transform(), "Floor", "plane", {0, 0, 0}, {30, 1, 30}, {0.5f, 0.47f, 0.42f, 1});
  const int n = static_cast<int>(EffectCheck::kParticlePaths.size());
  std::vector<std::shared_ptr<GameObject>> templates;
  for (const char* path : EffectCheck::kParticlePaths) {
    AssetPtr asset = AssetLoader::Of(engine).LoadNow(path);
    auto* t = asset ? asset->As<TemplateAsset>() : nullptr;
    // This shared pointer points at the template's object but shares ownership of the asset, so
    // the asset stays loaded for as long as a stand holds the list. A failed load still adds a
    // null entry, because dropping it would shift the later effects to the wrong stand.
    templates.push_back(t && t->gameObject() ? std::shared_ptr<GameObject>(asset, t->gameObject()) : nullptr);
  }
  for (int i = 0; i < n; ++i) {
    // The five stands come out at x -4, -2, 0, 2 and 4, centred on the middle. The start and the
    // spacing are fixed, so a sixth path would make the row lopsided.
    glm::vec3 at{-4.0f + 2.0f * static_cast<float>(i), 0.0f, 3.0f};
    GameObject* stand =
        Primitive(engine, &stage->transform(), "Stand", "cylinder", at, {0.8f, 0.2f, 0.8f}, {0.35f, 0.38f, 0.45f, 1});
    // The effect rises from the top of the stand.
    GameObject* spout = engine.CreateGameObject("Spout", &stand->transform());
    // Set as a world position: as a local one, the stand's height scale of 0.2 would shrink the
    // 0.25 to 0.05.
    spout->transform().SetPosition(at + glm::vec3(0, 0.25f, 0));
    auto* ev = spout->AddComponent<EffectEvent>();
    // Every stand gets the whole list, and the index passed to Particle picks the effect.
    ev->particle_list = templates;
    check.stands.push_back(ev);
  }
  GameObject* runner = Primitive(engine, &stage->transform(), "Runner", "capsule", {0, 0.5f, 1.5f}, {0.5f, 0.5f, 0.5f},
                                 {0.9f, 0.3f, 0.25f, 1});
  check.runner = &runner->transform();
}

struct ButtonSpec {
  std::string label;
  std::function<void()> action;
};

// Lays the buttons out three to a row in the order of the specs. Button 4 gets column 1 and row 1,
// so it sits at x 0, y 212. The spacing of 350 by 112 around a face of 330 by 96 leaves gaps of 20
// and 16.
void AddButtons(Engine& engine, Transform* parent, const std::vector<ButtonSpec>& specs) {
  GameObject* ui = engine.CreateGameObject("UIRoot", parent);
  ui->AddComponent<Canvas>()->sortOrder = 60;
  constexpr int kColumns = 3;
  for (size_t i = 0; i < specs.size(); ++i) {
    int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    // Not the bare label: "ScreenEffect" and "Effect2D" are looked up by name.
    GameObject* button = engine.CreateGameObject("Button_" + specs[i].label, &ui->transform());
    auto* rt = button->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.0f};
    rt->sizeDelta = {330, 96};
    rt->SetAnchoredPosition({static_cast<float>(col - 1) * 350.0f, 100.0f + static_cast<float>(row) * 112.0f});
    auto* face = button->AddComponent<Image>();
    // The colour goes by row and not by kind. The first two rows hold six buttons, which are now
    // the five particle effects and "ScreenEffect"; adding or removing one ahead of them moves the
    // colour boundary.
    face->color = row < 2 ? glm::vec4{0.95f, 0.55f, 0.15f, 0.92f} : glm::vec4{0.2f, 0.45f, 0.8f, 0.92f};
    face->cornerRadius = 30;
    button->AddComponent<Button>()->AddListener(specs[i].action);
    DevelopButtonList::AddLabel(engine, button, specs[i].label, 34);
  }
}

// The order matters: the stage is built before the cameras because they follow its runner. The
// button actions hold a plain pointer to check, and the buttons are placed under the same root
// object, so they belong to the same tree as the component they call.
void BuildEffectCheck(Engine& engine, Scene& scene) {
  AddDeveloperCore(engine, scene);
  AddStageBackdrop(engine, scene);
  GameObject* root = engine.CreateGameObjectIn(scene, "EffectCheck");
  auto* check = root->AddComponent<EffectCheck>();
  AddStage(engine, scene, *check);
  AddCameras(engine, scene, *check);
  GameObject* screens = engine.CreateGameObjectIn(scene, "Screens");
  if (GameObject* fx = Place(engine, &screens->transform(), "effect/ScreenEffect"))
    check->screen = fx->GetComponent<ScreenEffect>();
  if (GameObject* fx = Place(engine, &screens->transform(), "effect/Effect2D"))
    check->effect2d = fx->GetComponent<Effect2D>();

  std::vector<ButtonSpec> specs;
  for (size_t i = 0; i < EffectCheck::kParticlePaths.size(); ++i) {
    std::string path = EffectCheck::kParticlePaths[i];
    // The label is the part after the slash, "guard_pop" for "effect/guard_pop". A path without a
    // slash would be used whole, since npos plus 1 is 0. The index is captured by value, as the
    // loop variable is gone when the button is pressed.
    specs.push_back({path.substr(path.find('/') + 1), [check, i] { check->SpawnParticle(static_cast<int>(i)); }});
  }
  specs.push_back({"ScreenEffect", [check] { check->ToggleScreenEffect(); }});
  // Capturing the bare pointer is enough here, because string literals live as long as the
  // program.
  for (const char* name : {"flash", "fade_out", "fade_in", "none"})
    specs.push_back({name, [check, name] { check->StartEffect2D(name); }});
  specs.push_back({"ClearShot", [check] { check->ClearShot(); }});
  specs.push_back({"EventShot", [check] { check->EventShot(); }});
  specs.push_back({"SwitchCamera", [check] { check->SwitchCamera(); }});
  AddButtons(engine, &root->transform(), specs);
}

}  // namespace

void RegisterEffectCheckScene() { SceneManager::RegisterBuilder("EffectCheck", BuildEffectCheck); }

}  // namespace heist
