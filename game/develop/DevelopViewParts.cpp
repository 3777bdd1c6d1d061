/*
 * Separate building steps that a developer scene's builder combines as it needs. AddDeveloperCore
 * has to run before LoadStageResources, which looks up the resource manager on "SystemCore" and
 * returns without loading anything when it finds none.
 */
#include "game/develop/DevelopViewParts.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceLoader.h"
#include "game/app/ResourceManager.h"
#include "game/app/StartUpResources.h"
#include "game/map/MapUnderBG.h"

namespace heist {

void AddDeveloperCore(Engine& engine, Scene& scene) {
  engine.time().targetFrameRate = 60;
  GameObject* core = engine.CreateGameObjectIn(scene, "SystemCore");
  core->AddComponent<GlobalObject>();
  core->AddComponent<ResourceLoader>();
  core->AddComponent<ResourceManager>();
}

void AddStageBackdrop(Engine& engine, Scene& scene) {
  GameObject* light = engine.CreateGameObjectIn(scene, "Light");
  light->AddComponent<Light>()->ambient = glm::vec3(0.45f);
  light->transform().SetLocalEulerAngles({60.0f, -30.0f, 0.0f});

  GameObject* bg = engine.CreateGameObjectIn(scene, "UnderBG");
  bg->AddComponent<MapUnderBG>();
  // The ground is a child of "UnderBG", so whatever moves that object carries the ground along.
  // With the parent at height 0 it lies at -0.05, just under a floor at 0 and not in the same
  // plane, where the two would flicker.
  GameObject* plane = engine.CreateGameObject("plane", &bg->transform());
  plane->transform().SetLocalPosition({0.0f, -0.05f, 0.0f});
  plane->transform().SetLocalScale({200.0f, 1.0f, 200.0f});
  auto* r = plane->AddComponent<MeshRenderer>();
  r->mesh = "plane";
  r->color = {0.12f, 0.13f, 0.15f, 1.0f};
}

void LoadStageResources(Engine& engine) {
  auto* manager = engine.FindComponent<ResourceManager>("SystemCore");
  if (!manager) return;
  StartUpResources::LoadNow(
      engine, *manager, {"mapdata", "mapparts_0001", "char", "npc", "eff", "gimmick", "trigger", "key", "treasure"});
}

}  // namespace heist
