#pragma once
// Frame-stepped tasks as C++20 coroutines. A task runs until it awaits one
// of the waits below, and the engine resumes it on a later frame once the
// wait is over:
//   co_await NextFrame{};            one frame
//   co_await WaitFrames{n};          n frames
//   co_await WaitForSeconds{s};      s seconds of scaled time
//   co_await WaitForSecondsRealtime{s};
//   co_await WaitUntil{[&]{ return ready; }};
//   co_await OtherTask();            runs the other task to its end first
#include "engine/core/Time.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace heist {

class Task {
 public:
  struct promise_type {
    std::function<bool(const Time&)> wait;  // resume once it answers true
    std::unique_ptr<Task> child;            // awaited task, stepped first

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  // Advances the task by one frame; false once it has finished.
  bool Step(const Time& time);
  bool done() const { return !handle_ || handle_.done(); }

  // Awaiting a task runs it at once up to its first wait.
  bool await_ready() const noexcept { return done(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_{};
};

// Base of the simple waits: stores a predicate in the awaiting task.
struct WaitBase {
  std::function<bool(const Time&)> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) { h.promise().wait = std::move(predicate); }
  void await_resume() const noexcept {}
};

struct WaitFrames : WaitBase {
  explicit WaitFrames(int frames) {
    predicate = [n = frames](const Time&) mutable { return --n <= 0; };
  }
};

struct NextFrame : WaitFrames {
  NextFrame() : WaitFrames(1) {}
};

struct WaitForSeconds : WaitBase {
  explicit WaitForSeconds(double seconds) {
    predicate = [left = seconds](const Time& t) mutable {
      left -= t.deltaTime;
      return left <= 1e-9;
    };
  }
};

struct WaitForSecondsRealtime : WaitBase {
  explicit WaitForSecondsRealtime(double seconds) {
    predicate = [left = seconds](const Time& t) mutable {
      left -= t.unscaledDeltaTime;
      return left <= 1e-9;
    };
  }
};

struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> cond) {
    predicate = [c = std::move(cond)](const Time&) { return c(); };
  }
};

struct WaitWhile : WaitBase {
  explicit WaitWhile(std::function<bool()> cond) {
    predicate = [c = std::move(cond)](const Time&) { return !c(); };
  }
};

}  // namespace heist
