#pragma once
// One stage for a developer view: the maze, the gimmicks of the stage
// layout and the player, refereed step by step the way play does it but
// logging what happens instead of failing or clearing the stage. Guards and
// items join here, so each view keeps only its camera and scene set-up.
//
// Log lines start with the view's tag: "<tag>: button hole pressed",
// "<tag>: door opened", "<tag>: goal reached", "<tag>: player hit by
// SPIKE_DIE" (once; the player then stops), "<tag>: effect press".
#include "engine/assets/Asset.h"
#include "game/map/MapGimmick.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

namespace heist {

class Engine;
class GameStageConfig;
class MapController;
class PCController;
class Transform;

class DevelopStage {
 public:
  DevelopStage(Engine& engine, std::string tag);
  ~DevelopStage();
  DevelopStage(const DevelopStage&) = delete;
  DevelopStage& operator=(const DevelopStage&) = delete;

  // Builds the maze of `stage_id`, places every gimmick of its layout and
  // the player at the map's start. False (logged) when the maze cannot be
  // built; a missing layout only leaves the gimmicks out.
  bool Build(const std::string& stage_id);
  // One game step: the player, then its buttons and the traps that hold it.
  // The gimmicks step themselves on the same update base.
  void Step();
  // Stands in for taking every door's key until the items join the view.
  void UnlockAllDoors();

  PCController* player() const { return pc_; }
  MapGimmick* gimmicks() const { return gimmick_; }
  bool player_hit() const { return player_hit_; }
  // The layout's "CameraCenter" node, or the map's start.
  glm::vec3 camera_center() const { return camera_center_; }
  glm::vec3 start() const { return start_; }

  static const char* ReactionName(Gimmick::REACTION r);

 private:
  void PlaceLayout(Transform* layout_root);
  void PlaceGroup(Transform* group);
  void Report(MapGimmick::GIMMICK_TYPE type);
  std::vector<bool> EnteredFlags() const;

  Engine& engine_;
  std::string tag_;
  std::string stage_id_;
  GameStageConfig* config_ = nullptr;
  MapController* map_ = nullptr;
  MapGimmick* gimmick_ = nullptr;
  PCController* pc_ = nullptr;
  AssetPtr layout_;
  int door_count_ = 0;
  bool player_hit_ = false;
  glm::vec3 start_{0.0f};
  glm::vec3 camera_center_{0.0f};
};

}  // namespace heist
