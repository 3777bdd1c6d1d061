/*
 * Splits each rendered frame into fixed game steps and calls the subclass hooks around them. The
 * step count comes from the last frame's duration alone, and the lock count is shared by all
 * updaters.
 */
#include "game/app/KUpdater.h"

#include "engine/core/Engine.h"
#include "game/perf/PerfChecker.h"

#include <algorithm>

namespace heist {
namespace {

int32_t g_syslock_cnt = 0;

}  // namespace

// Locks nest: two locks need two releases. Clamping at zero keeps a surplus release from
// cancelling a later lock.
void KUpdater::SetSysLock(bool b) { g_syslock_cnt = std::max(0, g_syslock_cnt + (b ? 1 : -1)); }
bool KUpdater::IsSysLock() { return g_syslock_cnt > 0; }
int32_t KUpdater::syslock_cnt() { return g_syslock_cnt; }
void KUpdater::ResetSysLock() { g_syslock_cnt = 0; }

int KUpdater::CallCountFor(float frame_seconds) {
  // A zero or negative duration would make the division meaningless, so it gives one step.
  if (frame_seconds <= 0.0f) return 1;
  float fps = 1.0f / frame_seconds;
  // At 20 frames per second the result is 3 steps, at 30 it is 2; both make 60 a second.
  if (fps < 11.0f) return 6;
  if (fps < 13.5f) return 5;
  if (fps < 17.5f) return 4;
  if (fps < 25.0f) return 3;
  if (fps < 45.0f) return 2;
  return 1;
}

int KUpdater::GetCallCount() const { return CallCountFor(engine().time().deltaTime); }

void KUpdater::CallUpdate(const std::function<void()>& f) const {
  for (int i = GetCallCount(); i > 0; --i) f();
}

void KUpdater::Update() {
  if (g_syslock_cnt > 0) return;
  RecorderPtr rec = PerfChecker::CreateRecorder("k update");
  rec->Start();
  UpdatePrev();
  for (int i = GetCallCount(); i > 0; --i) UpdateOne();
  UpdateLast();
  rec->End();
}

void KUpdater::LateUpdate() {
  for (int i = GetCallCount(); i > 0; --i) LateUpdateOne();
  LateUpdateLast();
}

}  // namespace heist
