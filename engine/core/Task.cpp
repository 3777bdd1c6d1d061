#include "engine/core/Task.h"

#include "engine/core/Log.h"

#include <exception>

namespace heist {

void Task::promise_type::unhandled_exception() {
  // Nothing may escape a component; a failing task ends and says why.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error("task ended by exception: {}", e.what());
  } catch (...) {
    Log::Error("task ended by unknown exception");
  }
}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

bool Task::Step(const Time& time) {
  if (done()) return false;
  auto& p = handle_.promise();
  if (p.child) {
    if (p.child->Step(time)) return true;
    p.child.reset();
  } else if (p.wait && !p.wait(time)) {
    return true;
  }
  p.wait = nullptr;
  handle_.resume();
  return !handle_.done();
}

bool Task::await_suspend(Handle parent) {
  // Run the child now, as far as its first wait; the parent goes on at once
  // when the child finishes without waiting.
  static const Time kNoTime{};
  if (!Step(kNoTime)) return false;
  parent.promise().child = std::make_unique<Task>(std::move(*this));
  return true;
}

}  // namespace heist
