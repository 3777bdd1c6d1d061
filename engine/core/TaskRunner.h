#pragma once
// Holds the running tasks and steps each once per frame, in start order.
#include "engine/core/Task.h"

#include <memory>
#include <vector>

namespace heist {

class Component;

class TaskRunner {
 public:
  // Steps `task` at once; keeps it if it has not finished. `owner` may be
  // none for engine-level tasks.
  void Start(Component* owner, Task task, const Time& now);
  void StopAll(Component* owner);
  void StepAll(const Time& time);
  int count() const;

 private:
  struct Entry {
    Component* owner;
    Task task;
    long started_frame = 0;  // already ran its first part in this frame
    bool stopped = false;
  };
  std::vector<std::unique_ptr<Entry>> entries_;
  bool stepping_ = false;
};

}  // namespace heist
