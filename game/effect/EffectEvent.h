#pragma once
// Sits on animated objects; events in their clips call it by name with an
// int argument: "Particle", "ParticleOne" and "MapClear" spawn particle
// templates by index at this object, "PlayProgramEffect" hands a named
// program effect (a sound and the like) to the handler the stage
// controller installs. An index out of range does nothing. The spawned
// objects live at the top level of this object's scene until this
// component goes; then
// those still there go with it. Prefab fields: "particle_paths" (template
// asset paths, loaded when the object wakes unless particle_list is set),
// "pe_list".
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

class GameObject;

class EffectEvent : public ComponentOf<EffectEvent>, public AnimationEventReceiver {
 public:
  static constexpr const char* kTypeName = "EffectEvent";

  using ProgramEffectHandler = std::function<void(const std::string& pe_name)>;

  std::vector<std::shared_ptr<GameObject>> particle_list;  // templates; an empty entry spawns nothing
  std::vector<GameObject*> instance_list;                  // spawned and still there
  std::vector<std::string> pe_list;
  std::map<int, bool> particle_map;  // indices ParticleOne has spawned
  std::vector<std::string> particle_paths;

  // Shared by every EffectEvent. Until the stage controller installs one,
  // names are dropped with a log line. Installing an empty handler
  // uninstalls.
  static inline ProgramEffectHandler CallbackPlayProgramEffect;

  void Particle(int index);
  void ParticleOne(int index);
  void MapClear(int index);
  void PlayProgramEffect(int index);

  void Awake() override;
  void OnDestroy() override;
  void OnAnimationEvent(std::string_view method, int arg) override;

  // From EffectInstanceLink: a spawned object is going by itself.
  void ForgetInstance(GameObject* obj);

  static const FieldList& Fields();

 private:
  void LoadParticlePaths();
  GameObject* SpawnAtTopLevel(const GameObject& tmpl);
};

}  // namespace heist
