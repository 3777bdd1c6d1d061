#include "engine/core/Dispatcher.h"

namespace heist {

void Dispatcher::Post(Action action) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

int Dispatcher::Drain() {
  {
    std::lock_guard lock(mutex_);
    running_.swap(queue_);
  }
  int n = 0;
  for (auto& action : running_) {
    if (action) action();
    ++n;
  }
  running_.clear();
  return n;
}

bool Dispatcher::Empty() const {
  std::lock_guard lock(mutex_);
  return queue_.empty();
}

}  // namespace heist
