#pragma once
// A developer camera set up in a scene: it keeps its height and either
// tracks an object's x and z or moves block by block (blocks are 2 units)
// with the arrow keys, auto-repeating while a key is held.
#include "engine/core/Component.h"
#include "game/camera/KEY_STATE.h"

#include <cstdint>

namespace heist {

class GameObject;

class DebugTopView : public ComponentOf<DebugTopView> {
 public:
  static constexpr const char* kTypeName = "DebugTopView";

  static constexpr float kBlockSize = 2.0f;

  // Not owned: whoever destroys it clears or replaces this first.
  GameObject* target_object = nullptr;
  int32_t BlockX = 0;
  int32_t BlockZ = 0;
  KEY_STATE leftKey{KeyCode::Left};
  KEY_STATE rightKey{KeyCode::Right};
  KEY_STATE upKey{KeyCode::Up};
  KEY_STATE downKey{KeyCode::Down};

  void Update() override;
};

}  // namespace heist
