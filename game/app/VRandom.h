#pragma once
// A seeded stream with its own state, drawn through the engine's shared
// generator without disturbing anyone else's numbers from it.
#include "engine/core/Random.h"

namespace heist {

class VRandom {
 public:
  explicit VRandom(int seed) { setSeed(seed); }
  void setSeed(int seed);
  // Next integer of this stream in [min, max).
  int Range(int min, int max);

  Random::State state{};
};

}  // namespace heist
