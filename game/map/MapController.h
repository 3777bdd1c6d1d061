#pragma once
// The map root: builds a stage's maze from the map data and hands its walls
// to the wall collision, and tears the maze down with its items and
// gimmicks. The root carries MapController and MapDataManager and has the
// children "MapFloor", "MapWall", "LergeFloor", "MapGimmick" and
// "MapObject", found by name.
#include "engine/core/Component.h"

#include <string>

namespace heist {

class Engine;
class GameObject;
class GameStageConfig;
class Transform;
class WallCollision;

class MapController : public ComponentOf<MapController> {
 public:
  static constexpr const char* kTypeName = "MapController";
  static constexpr const char* kMapDataGroup = "mapdata";
  static constexpr const char* kLergeFloorPath = "mapparts/lerge_floor";

  // A map root named "MapController" with its five children; the floor
  // plane comes from `lerge_floor_template` or, when none is given, from the
  // packaged template kLergeFloorPath (the root then has an empty
  // "LergeFloor" when that cannot be loaded).
  static GameObject* BuildMapRoot(Engine& engine, Transform* parent = nullptr,
                                  const GameObject* lerge_floor_template = nullptr);

  void Setup(GameStageConfig* config) { game_stage_config = config; }
  // Builds the map of `stage_id` and registers its walls with the
  // configuration's wall collision. False when the build failed (logged by
  // the builder): then no piece stands, nothing is registered and the wall
  // collision's block grid is left empty.
  bool CreateMap(const std::string& stage_id);
  // Registers every collider under "MapWall" (fixed, group 0) and fills the
  // block grid from the current map; nothing when no map is built.
  void SetupWallCollision(WallCollision* wallCollision);
  void ClearData();

  // A clone answers to the same stage configuration.
  static const FieldList& Fields() {
    static const FieldList fields("accesskey", &MapController::accesskey, "mapname", &MapController::mapname,
                                  &MapController::game_stage_config);
    return fields;
  }

  std::string accesskey = "0001";
  std::string mapname = "001";
  GameStageConfig* game_stage_config = nullptr;
};

}  // namespace heist
