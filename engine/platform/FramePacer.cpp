#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace heist {

void FramePacer::SetTarget(int frames_per_second) { target_ = frames_per_second; }

void FramePacer::SetVsyncInterval(double seconds) { vsync_ = seconds > 0.0 ? seconds : 0.0; }

double FramePacer::interval() const {
  if (target_ > 0) return 1.0 / target_;
  return vsync_ > 0.0 ? vsync_ : 1.0 / 60.0;
}

void FramePacer::Begin(double now) {
  due_ = now;
  begun_ = true;
}

double FramePacer::NextStart(double now) {
  if (!begun_) Begin(now);
  const double step = interval();
  due_ += step;
  if (now - due_ > step) due_ = now;
  // Also when swaps are synced: a swap that came back without waiting (an
  // offscreen driver, some compositors) must not let frames run free.
  return std::max(due_, now);
}

}  // namespace heist
