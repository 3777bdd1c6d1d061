#include "engine/core/TaskRunner.h"

#include "engine/core/Component.h"

#include <algorithm>

namespace heist {

void TaskRunner::Start(Component* owner, Task task, const Time& now) {
  // Listed before its first part runs, so a stop asked for in that part
  // (StopAllCoroutines, or deactivating its own object) reaches it too.
  entries_.push_back(std::make_unique<Entry>(Entry{owner, std::move(task), now.frameCount}));
  Entry* e = entries_.back().get();
  const bool outer = stepping_;
  stepping_ = true;  // it is running: removal must wait
  if (!e->task.Step(now)) e->stopped = true;
  stepping_ = outer;
  if (!stepping_) std::erase_if(entries_, [](const auto& x) { return x->stopped; });
}

void TaskRunner::StopAll(Component* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->stopped = true;
  // A task may stop itself while it runs, so removal waits for StepAll.
  if (!stepping_) std::erase_if(entries_, [](const auto& e) { return e->stopped; });
}

void TaskRunner::StepAll(const Time& time) {
  stepping_ = true;
  // A task started earlier in this frame (in Update, or by another task in
  // this loop) ran its first part in Start: its waits count from the next
  // frame, as a "next frame" must not come in the frame it was asked in.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry* e = entries_[i].get();
    if (e->stopped || e->started_frame == time.frameCount) continue;
    // A destroyed owner's tasks end with it, even before the frame-end removal.
    if (e->owner && e->owner->destroyed()) {
      e->stopped = true;
      continue;
    }
    if (!e->task.Step(time)) e->stopped = true;
  }
  stepping_ = false;
  std::erase_if(entries_, [](const auto& e) { return e->stopped; });
}

int TaskRunner::count() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

}  // namespace heist
