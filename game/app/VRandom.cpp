/*
 * Gives each instance its own number stream by lending its saved state to the shared generator for
 * one operation and then putting the shared state back.
 */
#include "game/app/VRandom.h"

namespace heist {

void VRandom::setSeed(int seed) {
  Random::State saved = Random::GetState();
  Random::InitState(seed);
  state = Random::GetState();
  Random::SetState(saved);
}

int VRandom::Range(int min, int max) {
  Random::State saved = Random::GetState();
  Random::SetState(state);
  int v = Random::Range(min, max);
  // Keeps the advanced state; without this each call would start again from the same point.
  state = Random::GetState();
  Random::SetState(saved);
  return v;
}

}  // namespace heist
