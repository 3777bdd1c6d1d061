#pragma once
// Thread-safe queue of actions that the engine runs on the main thread once
// per frame. Worker threads (asset loads, web transfers, SDK callbacks) post
// here so every game-visible effect happens inside a frame.
#include <functional>
#include <mutex>
#include <vector>

namespace heist {

class Dispatcher {
 public:
  using Action = std::function<void()>;

  void Post(Action action);
  // Runs every action queued before the call; actions posted while draining
  // wait for the next frame. Returns how many ran.
  int Drain();
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Action> queue_;
  std::vector<Action> running_;
};

}  // namespace heist
