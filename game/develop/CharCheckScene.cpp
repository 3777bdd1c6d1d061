// "CharCheck": the player's model alone at the origin, facing a camera in
// front of it, with "ButtonTest" to swap its head part for the spare head
// under "SrcParts".
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/ResourceManager.h"
#include "game/develop/CharCheck.h"
#include "game/develop/DevelopScenes.h"
#include "game/develop/DevelopViewParts.h"

namespace heist {
namespace {

// The button low on the screen, under the model.
void BuildUi(Engine& engine, GameObject* check) {
  // CharCheck::Init looks this object up by the name "UIRoot" and hides it until loading ends, so
  // everything that must wait with the button belongs under it.
  GameObject* ui = engine.CreateGameObject("UIRoot", &check->transform());
  ui->AddComponent<Canvas>();
  // Init binds its callback by this object's name, so the two strings must stay equal; the label's
  // text below is free to change.
  GameObject* button = engine.CreateGameObject("ButtonTest", &ui->transform());
  auto* rt = button->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.0f};
  rt->sizeDelta = {520, 140};
  rt->SetAnchoredPosition({0, 240});
  auto* face = button->AddComponent<Image>();
  face->color = {0.95f, 0.55f, 0.15f, 1};
  // Half of the height of 140, which rounds both ends of the button into full half circles.
  face->cornerRadius = 70;
  button->AddComponent<Button>();
  GameObject* label = engine.CreateGameObject("Label", &button->transform());
  auto* lrt = label->AddComponent<RectTransform>();
  lrt->StretchToParent();
  auto* text = label->AddComponent<Text>();
  text->text = "ButtonTest";
  text->fontSize = 52;
  text->color = {1, 1, 1, 1};
  // The label covers the whole button, so it is taken out of hit testing to leave presses to the
  // button's own image.
  text->raycastTarget = false;
}

// The spare head stands beside the model so the swap can be compared.
void BuildSpareHead(Engine& engine, GameObject* check) {
  // ButtonTest finds this parent by name and then the child by src_obj_name, whose default is
  // "Ani_01_head". Renaming either one here makes the swap return false without a log line.
  GameObject* parts = engine.CreateGameObject("SrcParts", &check->transform());
  parts->transform().SetLocalPosition({1.3f, 0.0f, 0.0f});
  GameObject* head = engine.CreateGameObject("Ani_01_head", &parts->transform());
  head->transform().SetLocalPosition({0.0f, 1.1f, 0.0f});
  // The scale belongs to the spare's transform and is not carried over by the swap: the box
  // appears on the model at the head part's own scale, not at 0.45.
  head->transform().SetLocalScale(glm::vec3(0.45f));
  auto* r = head->AddComponent<MeshRenderer>();
  r->mesh = "box";
  r->color = {0.9f, 0.25f, 0.3f, 1.0f};
}

// The CharCheck component goes on last, when the UI and the spare head already hang under its
// object, because its methods find both by searching its children.
void BuildCharCheck(Engine& engine, Scene& scene) {
  AddDeveloperCore(engine, scene);

  GameObject* cam = engine.CreateGameObjectIn(scene, "Main Camera");
  auto* camera = cam->AddComponent<Camera>();
  camera->clear_color = {0.2f, 0.22f, 0.28f, 1.0f};
  camera->fov = 40.0f;
  // An x of 0.6 lies about midway between the model at 0 and the spare head at 1.3, so both are in
  // view. Position and target share that x, so the camera looks straight along z and tilts down
  // about 10 degrees (1.2 down over 6.5).
  cam->transform().SetPosition({0.6f, 2.0f, -6.5f});
  cam->transform().LookAt({0.6f, 0.8f, 0.0f});

  GameObject* light = engine.CreateGameObjectIn(scene, "Light");
  light->AddComponent<Light>()->ambient = glm::vec3(0.45f);
  light->transform().SetLocalEulerAngles({50.0f, 20.0f, 0.0f});

  GameObject* floor = engine.CreateGameObjectIn(scene, "Floor");
  floor->transform().SetLocalScale({8.0f, 1.0f, 8.0f});
  auto* r = floor->AddComponent<MeshRenderer>();
  r->mesh = "plane";
  r->color = {0.85f, 0.8f, 0.7f, 1.0f};

  GameObject* check = engine.CreateGameObjectIn(scene, "CharCheck");
  BuildUi(engine, check);
  BuildSpareHead(engine, check);
  check->AddComponent<CharCheck>();
}
}  // namespace

void RegisterCharCheckScene() { SceneManager::RegisterBuilder("CharCheck", BuildCharCheck); }

}  // namespace heist
