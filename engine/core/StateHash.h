#pragma once
// A fingerprint of the engine's scene trees, for checking that a replay
// ends where the first run ended: every scene (objects kept across loads
// first, then the loaded scenes in order) by name, and in each every object
// in hierarchy pre-order by name, active flag, world position and world
// rotation. Numbers enter by their exact bits, so two runs agree only when
// they computed the very same values. FNV-1a, 64 bits.
#include <cstdint>
#include <string>

namespace heist {

class Engine;

class StateHash {
 public:
  static uint64_t Of(Engine& engine);
  // Sixteen lower-case hex digits.
  static std::string Hex(uint64_t hash);
};

}  // namespace heist
