/*
 * Draws numbers by stepping one lazily created state that its callers share, so each draw shifts
 * the sequence for whoever draws next.
 */
#include "engine/core/Random.h"

namespace heist {
namespace {

Random::State& Shared() {
  static Random::State state = Random::Seeded(0);
  return state;
}

}  // namespace

Random::State Random::Seeded(int32_t seed) {
  // Knuth's multiplier spreads one word over four; never all zero.
  State s{};
  s[0] = static_cast<uint32_t>(seed);
  for (int i = 1; i < 4; ++i) s[i] = s[i - 1] * 1812433253u + 1u;
  return s;
}

uint32_t Random::Next(State& s) {
  uint32_t t = s[0] ^ (s[0] << 11);
  s[0] = s[1];
  s[1] = s[2];
  s[2] = s[3];
  s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
  return s[3];
}

void Random::InitState(int32_t seed) { Shared() = Seeded(seed); }
Random::State Random::GetState() { return Shared(); }
void Random::SetState(const State& state) { Shared() = state; }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The difference is taken in 64 bits because it can overflow int: from -2000000000 to 2000000000
  // it is 4000000000, which still fits uint32_t.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next(Shared()) % span));
}

float Random::Value() {
  return static_cast<float>(Next(Shared()) >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
  // The divisor is one less than in Value, so the top draw, 16777215, gives t = 1 and max itself
  // can come out.
  float t = static_cast<float>(Next(Shared()) >> 8) * (1.0f / 16777215.0f);
  return min + (max - min) * t;
}

}  // namespace heist
