#pragma once
// The one-shot effects, mono at kRate, each shaped for what it tells the
// player and normalised to its own peak level.
#include <string>
#include <vector>

namespace soundgen {

struct Clip {
  std::string name;  // the file is <name>.ogg
  std::vector<float> samples;
  int channels = 1;
};

std::vector<Clip> MakeEffects();

}  // namespace soundgen
