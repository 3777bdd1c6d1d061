#include "engine/core/Dispatcher.h"

#include "engine/core/Log.h"

#include <exception>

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
    // Actions are game callbacks: one that throws must neither take the frame
    // down nor leave the rest of the batch to run again on the next drain.
    try {
      if (action) action();
    } catch (const std::exception& e) {
      Log::Error("dispatched action threw: {}", e.what());
    } catch (...) {
      Log::Error("dispatched action threw an unknown exception");
    }
    ++n;
  }
  running_.clear();
  return n;
}

void Dispatcher::Promise() {
  std::lock_guard lock(mutex_);
  ++promises_;
}

void Dispatcher::Fulfil(Action action) {
  Post(std::move(action));  // queued before the promise settles, so a waiter finds it
  Settle();
}

void Dispatcher::Abandon() { Settle(); }

void Dispatcher::Settle() {
  {
    std::lock_guard lock(mutex_);
    if (promises_ > 0) --promises_;
  }
  settled_.notify_all();
}

bool Dispatcher::WaitForPromises(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return settled_.wait_for(lock, timeout, [this] { return promises_ == 0; });
}

int Dispatcher::openPromises() const {
  std::lock_guard lock(mutex_);
  return promises_;
}

bool Dispatcher::Empty() const {
  std::lock_guard lock(mutex_);
  return queue_.empty();
}

}  // namespace heist
