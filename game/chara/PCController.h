#pragma once
// Owns the player character: creates its model, shadow and "!" mark from
// the loaded templates, enables one move input, walks the body by touch or
// keys, starts the idle dance after a long stand-still and holds the clear
// and failure poses facing the camera. It lives on the object named
// "PCController" with the three move-input components beside it.
#include "engine/core/Component.h"
#include "game/chara/BasicCharacter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>

namespace heist {

class FootPrints;
class GameObject;
class MoveInput;
class Text;
class Transform;

class PCController : public ComponentOf<PCController> {
 public:
  static constexpr const char* kTypeName = "PCController";

  enum class STATE : int32_t { NONE = 0, START = 1, RUN = 2, END = 3, COMPLETE = 4, MAX = 5 };
  enum class INPUT_MODE : int32_t { VSTICK = 0, RELATIVE = 1, TARGET = 2 };

  // Steps of standing still after which the player dances.
  static constexpr int32_t kDanceWait = 60;

  void Awake() override;
  void OnDestroy() override;
  // One game step; the caller runs the steps (60 a second).
  void UpdateOne();
  void Setup(const glm::vec3& start_pos);
  void AddModel(const glm::vec3& pos, const GameObject* src_obj, const GameObject* shadow_obj,
                const GameObject* exmark_obj);
  void ClearData();
  void SetStartState();
  void SetEndState();
  void SetCompleteState();
  void SetFailState();
  void ResetInput();
  void ChangeInput(Text* txt);
  void SetVisibleExMark(bool b_v);
  void SetFootPrints();
  void InitStartAnim() { character.b_update = false; }
  void EndStartAnim() { character.b_update = true; }
  void UpdateStartAnim(float) {}

  static const FieldList& Fields();

  STATE state = STATE::NONE;
  int32_t complete_cnt = 0;
  std::map<STATE, std::function<void()>> actions;
  BasicCharacter character;
  GameObject* eff_exmark = nullptr;
  MoveInput* moveInput = nullptr;
  std::array<FootPrints*, 5> footPrints{};
  int32_t footPrintsIdx = 0;
  int32_t MoveCount = 0;
  int32_t wait_cnt = 0;
  Transform* shadow_upper = nullptr;
  INPUT_MODE inputMode = INPUT_MODE::RELATIVE;
  float add_rot_y = 0.0f;

 private:
  void FillActions();
  void UpdateRun();
  void KeyMove();
  void UpdateCpmplete();
  void SetAnimBool(const char* name, bool value);
  MoveInput* InputOf(INPUT_MODE mode) const;
  // The template, or none with one log line naming it.
  static const GameObject* Template(const char* key, const char* group);
  GameObject* Place(const GameObject* src, const glm::vec3& pos);
  void FindShadowUpper();
  void ForgetInputTarget();
};

}  // namespace heist
