#pragma once
// Thread-safe queue of actions that the engine runs on the main thread once
// per frame. Worker threads (asset loads, web transfers, SDK callbacks) post
// here so every game-visible effect happens inside a frame.
#include <chrono>
#include <condition_variable>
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

  // Work under way on a worker thread that will post an action (a web
  // transfer). A lockstep engine waits for every promise before it drains,
  // so a scripted run sees each result on the same frame however long the
  // work took on this machine.
  void Promise();
  // Posts the promised action and settles one promise.
  void Fulfil(Action action);
  // Settles a promise whose action will never come (the work was dropped).
  void Abandon();
  // Waits until no promise is open; false when `timeout` passed first.
  bool WaitForPromises(std::chrono::milliseconds timeout);
  int openPromises() const;

 private:
  void Settle();

  mutable std::mutex mutex_;
  std::condition_variable settled_;
  int promises_ = 0;
  std::vector<Action> queue_;
  std::vector<Action> running_;
};

}  // namespace heist
