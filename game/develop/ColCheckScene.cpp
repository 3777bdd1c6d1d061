// "ColCheck": the wall-collision stress view. The field of colliders is
// filled by ColCheck from the one box under "collsions"; the probe "Move"
// circles outside it and "Hit" marks the nearest contact. The texts at the
// top show the figures of every frame.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/develop/ColCheck.h"
#include "game/develop/DevelopScenes.h"
#include "game/develop/DevelopViewParts.h"

namespace heist {
namespace {

// Sets no position; a caller that needs one sets it afterwards, as Floor does, which also replaces
// the mesh.
GameObject* Marker(Engine& engine, Scene& scene, const char* name, glm::vec3 scale, glm::vec4 color) {
  GameObject* obj = engine.CreateGameObjectIn(scene, name);
  obj->transform().SetLocalScale(scale);
  auto* r = obj->AddComponent<MeshRenderer>();
  r->mesh = "box";
  r->color = color;
  return obj;
}

// Anchors and pivot all sit in the upper left corner, so `pos` leads from the canvas's corner to
// the text's own, and a negative y goes down.
Text* AddText(Engine& engine, GameObject* canvas, const char* name, glm::vec2 pos, glm::vec2 size) {
  GameObject* obj = engine.CreateGameObject(name, &canvas->transform());
  auto* rt = obj->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
  rt->pivot = {0.0f, 1.0f};
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  auto* text = obj->AddComponent<Text>();
  text->fontSize = 44;
  text->color = {1.0f, 1.0f, 0.55f, 1.0f};
  text->alignment = TextAlign::UpperLeft;
  text->raycastTarget = false;
  return text;
}

void BuildColCheck(Engine& engine, Scene& scene) {
  AddDeveloperCore(engine, scene);
  // ColCheck finds this object by its name on each running frame to move it, so the two names must
  // agree.
  GameObject* cam = engine.CreateGameObjectIn(scene, "Main Camera");
  auto* camera = cam->AddComponent<Camera>();
  camera->clear_color = {0.1f, 0.12f, 0.18f, 1.0f};
  camera->fov = 40.0f;
  // Reaches across the whole field from the probe's circle of radius 200, where the farthest
  // copies are about 270 away, yet stops short of the model box 1100 below.
  camera->far = 1000.0f;
  // The probe's place at turn value 0; ColCheck moves the camera along with the probe once it
  // runs.
  cam->transform().SetPosition({200.0f, 10.0f, 0.0f});
  cam->transform().LookAt(glm::vec3(0.0f));

  GameObject* light = engine.CreateGameObjectIn(scene, "Light");
  light->AddComponent<Light>()->ambient = glm::vec3(0.45f);
  light->transform().SetLocalEulerAngles({55.0f, -30.0f, 0.0f});

  GameObject* floor = Marker(engine, scene, "Floor", {120.0f, 1.0f, 120.0f}, {0.3f, 0.32f, 0.36f, 1.0f});
  floor->GetComponent<MeshRenderer>()->mesh = "plane";
  floor->transform().SetLocalPosition({-1.0f, 0.0f, -1.0f});

  GameObject* col = engine.CreateGameObjectIn(scene, "collsions");
  // The box every copy is made from; it waits far below the floor, where
  // the probe's line never reaches and the camera does not see.
  GameObject* model = engine.CreateGameObject("col", &col->transform());
  model->transform().SetLocalPosition({0.0f, -1100.0f, 0.0f});
  GameObject* body = engine.CreateGameObject("body", &model->transform());
  body->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
  body->transform().SetLocalScale({0.4f, 1.0f, 0.4f});
  auto* r = body->AddComponent<MeshRenderer>();
  r->mesh = "box";
  r->color = {0.45f, 0.6f, 0.85f, 1.0f};
  // The collider belongs on an object below `col`: ColCheck passes over a node without a parent in
  // its search and copies the object that owns the collider it finds.
  auto* box = model->AddComponent<BoxCollider>();
  // The same offset and size as `body`, so the drawn box matches the tested one; both span 0 to 1
  // in height above the model's origin.
  box->center = {0.0f, 0.5f, 0.0f};
  box->size = {0.4f, 1.0f, 0.4f};

  GameObject* move = Marker(engine, scene, "Move", glm::vec3(2.0f), {0.95f, 0.8f, 0.2f, 1.0f});
  GameObject* hit = Marker(engine, scene, "Hit", glm::vec3(0.6f), {0.95f, 0.25f, 0.2f, 1.0f});

  GameObject* ui = engine.CreateGameObjectIn(scene, "UI");
  ui->AddComponent<RectTransform>();
  ui->AddComponent<Canvas>();
  GameObject* shade = engine.CreateGameObject("Shade", &ui->transform());
  auto* srt = shade->AddComponent<RectTransform>();
  srt->anchorMin = srt->anchorMax = {0.0f, 1.0f};
  srt->pivot = {0.0f, 1.0f};
  // Covers x 20 to 640 and y -160 to -800, which encloses both texts: the frame rate at y -180 to
  // -240 and the figures at y -250 to -710.
  srt->sizeDelta = {620, 640};
  srt->SetAnchoredPosition({20, -160});
  auto* simg = shade->AddComponent<Image>();
  simg->color = {0.0f, 0.0f, 0.0f, 0.55f};
  simg->raycastTarget = false;

  auto* check = engine.CreateGameObjectIn(scene, "ColCheck")->AddComponent<ColCheck>();
  // These references must be in place before the component's first Update. A null `collsions`
  // there switches it to NONE for good, while the others are tested at each use.
  check->collsions = col;
  check->move_object = move;
  check->hit_object = hit;
  check->fpsText = AddText(engine, ui, "FpsText", {40, -180}, {580, 60});
  // The height has to hold up to eight lines: three totals and five parts, which leaves 57.5 per
  // line.
  check->perfText = AddText(engine, ui, "PerfText", {40, -250}, {580, 460});
}

}  // namespace

// The builder itself is local to this file, so other code can reach it only through this
// registration.
void RegisterColCheckScene() { SceneManager::RegisterBuilder("ColCheck", BuildColCheck); }

}  // namespace heist
