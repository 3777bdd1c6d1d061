#pragma once
// One collectable item of the stage (a treasure or a key): its model, its
// state and the fly-to-player animation that runs when the player takes it.
// MapObject creates and steps the items; an item only points at its model
// and at the player's body, owning neither.
#include <cstdint>
#include <functional>

namespace heist {

class BasicCharacter;
class GameObject;

class MapItem {
 public:
  // NONE: created, not in play; STAY: visible, can be taken; MOVE: being
  // taken; HIDE: taken. Nothing leads back.
  enum class STATE : int32_t { NONE = 0, STAY = 1, MOVE = 2, HIDE = 3 };

  // The player's model within this distance (3D) of the item takes it.
  static constexpr float kTakeDistance = 2.0f;
  // Progress of the take per step: a take lasts 30 steps from contact.
  static constexpr float kMoveStep = 1.0f / 30.0f;

  // NONE -> STAY and shows the model; other states are left alone.
  void StartView();
  // One step; true on the step the item has been taken (its callback has
  // then been called, once).
  bool Check();

  STATE state = STATE::NONE;
  BasicCharacter* pc_character = nullptr;
  GameObject* instance = nullptr;
  GameObject* sub_instance = nullptr;
  std::function<void()> callback = [] {};
  float move_val = 0.0f;
  int32_t uniq_param = -1;

 private:
  bool StepMove();
};

}  // namespace heist
