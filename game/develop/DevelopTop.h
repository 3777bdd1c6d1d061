#pragma once
// The developer top: a stage picker that start-up shows instead of the
// first stage in a developer build. A stage starts by identifier (from the
// developer stage list) or by progress index (any index below 10000, also
// past the fixed stage order), or from the saved progress; "ClearData"
// forgets the saved progress. A list of the device's vibration patterns is
// shown for trying them on a phone; this platform has none to play.
//
// A stage start goes to the application flow on "App" directly, not through
// start-up's own start, which clears the developer stage override that the
// start by identifier has just set; the developer top does start-up's other
// duties itself (application root on, itself off, failure count reset).
#include "game/ui/SimpleUIBase.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace heist {

class Dropdown;
class GameObject;
class GameStageConfig;

class DevelopTop : public ComponentOf<DevelopTop, SimpleUIBase> {
 public:
  static constexpr const char* kTypeName = "DevelopTop";
  static constexpr int32_t kStageIndexLimit = 10000;
  static constexpr const char* kVibrateOptions = "- 1011,- 1102,- 1311,- 1350,- 1351,- 1519,- 1520,- 1521,- 4095";

  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  static const FieldList& Fields();

  void SetStageList(std::vector<std::string> new_stage_id_list);

  // `pos` brought into [0, len) (0 for an empty list).
  static int32_t WrapPos(int32_t pos, int32_t len);
  // "{1}Stage {0}": the 1-based number, " " inside the fixed stage order,
  // "*" past it.
  static std::string StageNoText(int32_t stage_index, int32_t list_length);
  // The identifier shown by "StageID", "" for an empty list.
  std::string ChosenStageId();
  // The number in a vibration option ("- 1350" gives 1350), -1 when none.
  static int32_t VibrateNumber(const std::string& option);

  // The application root "App", with the application flow and the stage
  // configuration on it.
  GameObject* appMain = nullptr;
  GameStageConfig* conf = nullptr;
  Dropdown* vibrateObj = nullptr;
  int32_t stage_id_pos = 0;
  std::vector<std::string> stage_id_list{"001", "002", "9999"};
  int32_t stage_index = 0;

  // The application's first-play flag, set by "ClearData"; unset logs.
  std::function<void()> set_first_play;

 private:
  void Bind();
  void BindButtons();
  void FillVibrateList();
  void Redisplay();
  void StartByIndex();
  void StartGame(bool b_home);
  void MoveStageIndex(int32_t by);
  void ClearData();

  // Shown again after being hidden (the log says so; a run script waits
  // for it).
  bool was_hidden_ = false;
};

}  // namespace heist
