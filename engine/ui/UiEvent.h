#pragma once
// A list of listeners that a widget calls, such as a button's click. A copy
// starts empty: listeners capture the objects that registered them, so a
// cloned widget must not call back into the original's owners.
#include "engine/core/Log.h"

#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace heist {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) {
    listeners_.clear();
    return *this;
  }

  void AddListener(Listener fn) {
    if (fn) listeners_.push_back(std::move(fn));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  // Calls every listener in the order added. A listener may add or remove
  // listeners; this call still runs the ones present when it began. One that
  // throws is logged and the rest still run.
  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (const auto& fn : snapshot) {
      try {
        fn(args...);
      } catch (const std::exception& e) {
        Log::Error("UI listener threw: {}", e.what());
      }
    }
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace heist
