// "ColCheck2": the block grid and the cells its segment test walks, seen
// from above. ColCheck2 copies its one child into a marker per grid cell
// and per rasterised cell; "point_obj" marks the segment's far end and
// "hit_obj" where the walk back from it meets the block.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/develop/ColCheck2.h"
#include "game/develop/DevelopScenes.h"
#include "game/develop/DevelopViewParts.h"

namespace heist {
namespace {

GameObject* Box(GameObject* obj, glm::vec3 scale, glm::vec4 color) {
  obj->transform().SetLocalScale(scale);
  auto* r = obj->AddComponent<MeshRenderer>();
  r->mesh = "box";
  r->color = color;
  return obj;
}

void BuildColCheck2(Engine& engine, Scene& scene) {
  AddDeveloperCore(engine, scene);
  GameObject* cam = engine.CreateGameObjectIn(scene, "Main Camera");
  auto* camera = cam->AddComponent<Camera>();
  camera->clear_color = {0.1f, 0.12f, 0.18f, 1.0f};
  camera->fov = 50.0f;
  cam->transform().SetPosition({5.0f, 19.0f, -6.0f});
  cam->transform().LookAt({5.0f, 0.0f, 5.0f});

  GameObject* light = engine.CreateGameObjectIn(scene, "Light");
  light->AddComponent<Light>()->ambient = glm::vec3(0.5f);
  light->transform().SetLocalEulerAngles({60.0f, -20.0f, 0.0f});

  GameObject* floor = engine.CreateGameObjectIn(scene, "Floor");
  floor->transform().SetLocalPosition({5.0f, -0.3f, 5.0f});
  floor->transform().SetLocalScale({10.0f, 1.0f, 10.0f});
  auto* r = floor->AddComponent<MeshRenderer>();
  r->mesh = "plane";
  r->color = {0.32f, 0.34f, 0.4f, 1.0f};

  GameObject* check = engine.CreateGameObjectIn(scene, "ColCheck2");
  GameObject* marker =
      Box(engine.CreateGameObject("marker", &check->transform()), {0.9f, 0.3f, 0.9f}, {0.45f, 0.6f, 0.85f, 1.0f});
  marker->transform().SetLocalPosition({300.0f, 0.0f, 0.0f});
  check->AddComponent<ColCheck2>();

  Box(engine.CreateGameObjectIn(scene, "point_obj"), glm::vec3(0.5f), {0.3f, 0.9f, 0.4f, 1.0f});
  Box(engine.CreateGameObjectIn(scene, "hit_obj"), glm::vec3(0.5f), {0.95f, 0.25f, 0.2f, 1.0f});
}

}  // namespace

void RegisterColCheck2Scene() { SceneManager::RegisterBuilder("ColCheck2", BuildColCheck2); }

}  // namespace heist
