#include "game/effect/EffectEvent.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/effect/EffectInstanceLink.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace heist {

const FieldList& EffectEvent::Fields() {
  // particle_list is copy-only so a clone spawns the templates its
  // original already loaded.
  static const FieldList fields("particle_paths", &EffectEvent::particle_paths, "pe_list", &EffectEvent::pe_list,
                                &EffectEvent::particle_list);
  return fields;
}

void EffectEvent::Awake() {
  if (particle_list.empty() && !particle_paths.empty()) LoadParticlePaths();
}

// A path that fails keeps its slot (empty), so the indices the clips use
// still name the same effects; the loader has logged the fault.
void EffectEvent::LoadParticlePaths() {
  AssetLoader& loader = AssetLoader::Of(engine());
  for (const std::string& path : particle_paths) {
    AssetPtr asset = loader.LoadNow(path);
    auto* t = asset ? asset->As<TemplateAsset>() : nullptr;
    if (asset && (!t || !t->gameObject())) Log::Error("EffectEvent: '{}' is not a template", path);
    particle_list.push_back(t && t->gameObject() ? std::shared_ptr<GameObject>(asset, t->gameObject()) : nullptr);
  }
}

void EffectEvent::Particle(int index) {
  if (index < 0 || index >= static_cast<int>(particle_list.size())) return;
  const std::shared_ptr<GameObject>& tmpl = particle_list[static_cast<size_t>(index)];
  if (!tmpl) return;
  GameObject* obj = SpawnAtTopLevel(*tmpl);
  obj->AddComponent<EffectInstanceLink>()->owner = this;
  instance_list.push_back(obj);
}

// A root of this object's own scene, not of whichever scene is active: an
// effect of the game scene must not land in a splash scene that unloads.
GameObject* EffectEvent::SpawnAtTopLevel(const GameObject& tmpl) {
  Scene* scene = gameObject()->scene();
  if (!scene) return engine().Instantiate(tmpl, transform()->position(), glm::quat(1, 0, 0, 0), nullptr);
  std::unique_ptr<GameObject> clone = engine().CloneDetached(tmpl);
  clone->transform().SetPosition(transform()->position());
  clone->transform().SetRotation(glm::quat(1, 0, 0, 0));
  GameObject* obj = clone.get();
  scene->AddRoot(std::move(clone));
  obj->UpdateActiveState();
  return obj;
}

void EffectEvent::ParticleOne(int index) {
  if (particle_map.count(index)) return;
  Particle(index);
  particle_map[index] = true;
}

void EffectEvent::MapClear(int index) { particle_map.erase(index); }

void EffectEvent::PlayProgramEffect(int index) {
  if (index < 0 || index >= static_cast<int>(pe_list.size())) return;
  const std::string& name = pe_list[static_cast<size_t>(index)];
  if (!CallbackPlayProgramEffect) {
    Log::Info("EffectEvent: program effect '{}' dropped: no handler installed yet", name);
    return;
  }
  CallbackPlayProgramEffect(name);
}

void EffectEvent::OnAnimationEvent(std::string_view method, int arg) {
  if (method == "Particle")
    Particle(arg);
  else if (method == "ParticleOne")
    ParticleOne(arg);
  else if (method == "MapClear")
    MapClear(arg);
  else if (method == "PlayProgramEffect")
    PlayProgramEffect(arg);
}

void EffectEvent::ForgetInstance(GameObject* obj) {
  instance_list.erase(std::remove(instance_list.begin(), instance_list.end(), obj), instance_list.end());
}

void EffectEvent::OnDestroy() {
  std::vector<GameObject*> left;
  left.swap(instance_list);
  for (GameObject* obj : left) {
    // Every link, a destroyed one included: its OnDestroy may still run
    // after this component has gone.
    for (const auto& c : obj->components())
      if (auto* link = dynamic_cast<EffectInstanceLink*>(c.get())) link->owner = nullptr;
    if (!obj->destroyed()) engine().Destroy(obj);
  }
}

}  // namespace heist
