#pragma once
// The engine's shared pseudo-random generator: xorshift128 over four 32-bit
// words, seeded from one 32-bit integer. Process-wide like the platform
// generator it stands for; callers that need a private stream save and
// restore the state around their draws.
#include <array>
#include <cstdint>

namespace heist {

class Random {
 public:
  using State = std::array<uint32_t, 4>;

  static void InitState(int32_t seed);
  static State GetState();
  static void SetState(const State& state);

  // Integer in [min, max); min when max <= min.
  static int Range(int min, int max);
  // Float in [0, 1).
  static float Value();
  // Float in [min, max].
  static float Range(float min, float max);

  // The generator step itself, for code that keeps its own state.
  static uint32_t Next(State& state);
  static State Seeded(int32_t seed);
};

}  // namespace heist
