#pragma once
// Auto-repeat reader of one key, checked once per frame: a held key fires
// on its first frame, again 20 frames later, then every 8 frames.
#include "engine/core/Input.h"

#include <cstdint>

namespace heist {

struct KEY_STATE {
  static constexpr int32_t kFirstRepeat = 20;
  static constexpr int32_t kRepeat = 8;

  KeyCode keyCode = KeyCode::None;
  bool bPress = false;    // held at the last check
  int32_t RepeatCnt = 0;  // checks left until the next repeat

  // One frame's check with the key's held state; true when it fires.
  bool Check(bool held);
  bool Check(const Input& input) { return Check(input.GetKey(keyCode)); }
};

}  // namespace heist
