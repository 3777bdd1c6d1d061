#pragma once
// Which stage is played and what it is played with: the current stage
// (identifier and progress index), the fixed stage order with its seeded
// continuation, the saved progress files, the play switches other
// components read, and the stage's one wall-collision object.
//
// Saved progress lives in small text files in the persistent data
// directory ("stageindex", "laststageindex", "lastcompleteindex",
// "dataversion"). A file that is missing, unreadable or empty counts as
// absent; so does one whose text is not a plain decimal integer (logged once
// per read, naming the file): bad saved data never stops the game.
#include "engine/core/Component.h"
#include "game/collision/WallCollision.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace heist {

class GameStageConfig : public ComponentOf<GameStageConfig> {
 public:
  static constexpr const char* kTypeName = "GameStageConfig";

  enum class WALL_MODE : int32_t { NONE = 0, DEFAULT = 1, LIGHT = 2, NEW = 3, NEW2 = 4 };

  static constexpr int kStageCount = 100;
  static constexpr int32_t rnd_seed = 1193;
  static constexpr const char* kStageDataVersion = "202005222117";
  static const std::array<const char*, kStageCount> stage_id_list;

  // File names of the saved values.
  static constexpr const char* kStageIndexFile = "stageindex";
  static constexpr const char* kLastStageIndexFile = "laststageindex";
  static constexpr const char* kLastCompleteIndexFile = "lastcompleteindex";
  static constexpr const char* kDataVersionFile = "dataversion";

  // Every instance, a clone too, gets its own empty wall-collision object
  // answering to that instance.
  GameStageConfig();

  void Start() override;
  // Scene files may set the switches: "stage_load", "chase_enable",
  // "no_dead", "enemy_speed", "debug_stage_id".
  static const FieldList& Fields();

  void LoadStage();
  void SaveStage();
  void ClearStage();
  void NextStage();
  void SetStageID();
  int LoadLastPlayStage();
  void SaveLastPlayStage();
  // True the first time a stage index is started (and stores it), false
  // when the same index is started again.
  bool IsFirstPlayStage();
  int LoadLastCompleteStage();
  void SaveLastCompleteStage();
  void LoadStageVersion();
  void SaveStageVersion();

  // Pure: the same index gives the same identifier on every call. Past the
  // list, a seeded walk over entries 2..98 (never a tutorial stage, never
  // the last entry, never the identifier of the index before).
  static std::string ConvIndex2Id(int index);
  // Position of the first entry equal to `id`, -1 if none.
  static int ConvStatgeIndex(std::string_view id);
  std::string GetDispName() const;
  std::string GetProgressName() const;

  // The stage-wide wall mode as WallCollision reads it.
  int WallModeValue() const { return static_cast<int>(check_wall_line); }

  // Plain decimal integer with an optional leading "-", nothing else.
  static std::optional<int> ParseIndex(std::string_view text);

  std::string stage_id;
  int32_t stage_index = 0;
  std::string debug_stage_id;
  bool stage_load = true;
  std::string dataversion;
  std::unique_ptr<WallCollision> wall_collision = std::make_unique<WallCollision>();
  bool is_pause = false;
  bool chase_enable = true;
  bool no_dead = false;
  float enemy_speed = 1.0f;
  WALL_MODE check_wall_line = WALL_MODE::LIGHT;

 private:
  void InstallWallModeSource();
  // -1 when the file is absent, empty or not an integer.
  static int ReadIndexFile(const char* name);
  static void WriteIndexFile(const char* name, int value);
};

}  // namespace heist
