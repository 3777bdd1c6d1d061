#pragma once
// The stage music: a quiet, sneaking minor-key loop. Every note is written
// into a ring the length of the loop, so a tail that runs past the end
// sounds at the start: the track is exactly periodic and joins its start
// without a step.
#include "Effects.h"

namespace soundgen {

// Stereo, 32 bars at 120 beats a minute: 64 seconds.
Clip MakeMusic();

}  // namespace soundgen
