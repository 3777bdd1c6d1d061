#pragma once
// One stage for a developer view: the maze, the gimmicks, guards and items
// of the stage layout and the player, refereed step by step the way play
// does it but logging what happens instead of showing result screens. Each
// view keeps only its camera and scene set-up.
//
// Log lines start with the view's tag: "<tag>: button hole pressed",
// "<tag>: door opened", "<tag>: goal reached", "<tag>: effect press",
// "<tag>: took treasure <n> (<taken>/<total>)", "<tag>: took key <n>",
// "<tag>: guard <id> killed by FALL", "<tag>: caught by guard <id> at step
// <n>", "<tag>: player hit by SPIKE_DIE", "<tag>: all treasures taken at
// step <n>". A catch, a hit or the last treasure ends the run: the
// characters stop there, the traps go on.
#include "engine/assets/Asset.h"
#include "game/chara/NpcAI.h"
#include "game/map/MapGimmick.h"
#include "game/map/MapObject.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace heist {

class Engine;
class GameStageConfig;
class MapController;
class NPCController;
class PCController;
class Transform;

class DevelopStage {
 public:
  DevelopStage(Engine& engine, std::string tag);
  ~DevelopStage();
  DevelopStage(const DevelopStage&) = delete;
  DevelopStage& operator=(const DevelopStage&) = delete;

  // Builds the maze of `stage_id`, the player at the map's start and
  // everything of its layout, which is instantiated (inactive) under
  // `layout_parent` because the guards keep reading their nodes. False
  // (logged) when the maze cannot be built; a missing layout only leaves
  // the layout's contents out.
  bool Build(const std::string& stage_id, Transform* layout_parent);
  // One game step: the player, the guards, the gimmicks, the referee's
  // checks, then the items.
  void Step();

  PCController* player() const { return pc_; }
  MapGimmick* gimmicks() const { return gimmick_; }
  NPCController* guards() const { return npc_; }
  MapObject* items() const { return objects_; }
  bool player_hit() const { return player_hit_; }
  bool caught() const { return caught_; }
  // The run has ended: caught, hit or every treasure taken.
  bool finished() const { return finished_; }
  int step() const { return step_; }
  // The layout's "CameraCenter" node, or the map's start.
  glm::vec3 camera_center() const { return camera_center_; }
  glm::vec3 start() const { return start_; }

  static const char* ReactionName(Gimmick::REACTION r);
  static const char* DeathName(NpcAI::DIE_REACTION r);
  // The program effect shared by traps and items: logged, and played when
  // the scene has a "SoundManager".
  void PlayProgramEffect(const std::string& name);

 private:
  void PlaceLayout(Transform* layout_root);
  void PlaceGroup(Transform* group);
  void PlaceGuard(Transform* node);
  void Report(MapGimmick::GIMMICK_TYPE type);
  void ActionMapObject(MapObject::OBJ_TYPE type, int32_t val);
  void OnNpcDead(int32_t id);
  void CheckGimmick();
  void CheckTrigger();
  void CheckGuards();
  void ApplyReaction(int32_t id, NpcAI& ai, const MapGimmick::REACTION_RESULT& r);
  void CheckPlayer();
  void Kill(int32_t id, NpcAI& ai, NpcAI::DIE_REACTION how);
  void RevealWhenGuardsGone();
  void End();
  std::vector<bool> EnteredFlags() const;

  Engine& engine_;
  std::string tag_;
  std::string stage_id_;
  GameStageConfig* config_ = nullptr;
  MapController* map_ = nullptr;
  MapGimmick* gimmick_ = nullptr;
  MapObject* objects_ = nullptr;
  NPCController* npc_ = nullptr;
  PCController* pc_ = nullptr;
  AssetPtr layout_;
  std::vector<bool> key_list_;
  std::vector<bool> treasure_list_;
  std::map<int32_t, std::vector<int32_t>> npc_treasure_map_;
  int step_ = 0;
  bool player_hit_ = false;
  bool caught_ = false;
  bool finished_ = false;
  glm::vec3 start_{0.0f};
  glm::vec3 camera_center_{0.0f};
};

}  // namespace heist
