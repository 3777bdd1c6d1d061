#pragma once
// A multicast event: listeners are called in the order they were added.
#include <functional>
#include <vector>

namespace heist {

template <typename... Args>
class AdEvent {
 public:
  using Listener = std::function<void(Args...)>;
  void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(Args... args) const {
    // Copied: a listener may add or remove listeners.
    std::vector<Listener> now = listeners_;
    for (const Listener& fn : now)
      if (fn) fn(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace heist
