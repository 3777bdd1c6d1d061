/*
 * Checks in which frame a coroutine resumes and what stops it. The tests start a task on a
 * component, step the engine by hand in 0.1 s frames and compare the frame numbers that Mark()
 * collected in marks. The coroutine lambdas take what they use as parameters: parameters live in
 * the coroutine frame, while captures would die with the temporary lambda at the first wait.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"

#include <gtest/gtest.h>

#include <functional>

namespace heist {
namespace {

struct Host : ComponentOf<Host> {
  static constexpr const char* kTypeName = "TestTaskHost";
};

class TaskTest : public ::testing::Test {
 public:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.1f);
  }
  Engine engine;
  // Must stay below engine: members are initialised in declaration order, and this initialiser
  // uses it.
  Host* host = engine.CreateGameObject("H")->AddComponent<Host>();
  std::vector<long> marks;
  void Mark() { marks.push_back(engine.time().frameCount); }
};

// The first mark is 0 because the task runs inside StartCoroutine, before a frame has passed.
// NextFrame then gives 1, and three more frames give 4.
TEST_F(TaskTest, RunsAtOnceToTheFirstWaitThenPerFrame) {
  host->StartCoroutine([](TaskTest* t) -> Task {
    t->Mark();
    co_await NextFrame{};
    t->Mark();
    co_await WaitFrames{3};
    t->Mark();
  }(this));
  EXPECT_EQ(marks, (std::vector<long>{0}));
  Frames(5);
  EXPECT_EQ(marks, (std::vector<long>{0, 1, 4}));
  EXPECT_EQ(engine.tasks().count(), 0);
}

TEST_F(TaskTest, WaitsForScaledOrRealSeconds) {
  engine.time().timeScale = 0.5f;
  host->StartCoroutine([](TaskTest* t) -> Task {
    co_await WaitForSeconds{0.3};  // 0.05 s of game time per 0.1 s frame
    t->Mark();
    // Time scale does not slow this wait: 0.3 s at 0.1 s a frame is three frames, from 6 to 9.
    co_await WaitForSecondsRealtime{0.3};
    t->Mark();
  }(this));
  Frames(12);
  EXPECT_EQ(marks, (std::vector<long>{6, 9}));
}

TEST_F(TaskTest, WaitsForConditionsAndNestedTasks) {
  bool go = false;
  auto child = [](TaskTest* t) -> Task {
    co_await NextFrame{};
    t->Mark();
  };
  // The task keeps a pointer to go, so the test can change the answer between frames. Set after
  // frame 2, it is seen in frame 3.
  host->StartCoroutine([](TaskTest* t, bool* started, auto nested) -> Task {
    co_await WaitUntil{[started] { return *started; }};
    t->Mark();
    co_await nested(t);  // the parent goes on in the frame the child ends
    t->Mark();
  }(this, &go, child));
  Frames(2);
  EXPECT_TRUE(marks.empty());
  go = true;
  Frames(3);
  EXPECT_EQ(marks, (std::vector<long>{3, 4, 4}));
}

// Starts its task from its first Update, as game code usually does.
struct UpdateStarter : ComponentOf<UpdateStarter> {
  static constexpr const char* kTypeName = "TestTaskUpdateStarter";
  std::function<Task()> make;
  bool started = false;
  void Update() override {
    // Without this guard a new task would start in every frame.
    if (started) return;
    started = true;
    StartCoroutine(make());
  }
};

TEST_F(TaskTest, WaitsOfATaskStartedInUpdateCountFromTheNextFrame) {
  auto* starter = engine.CreateGameObject("S")->AddComponent<UpdateStarter>();
  // This outer lambda may capture because it is no coroutine itself: it only calls the inner one
  // and hands back its task.
  starter->make = [this]() -> Task {
    return [](TaskTest* t) -> Task {
      t->Mark();
      co_await NextFrame{};
      t->Mark();
      co_await WaitForSeconds{0.25};  // 0.1 s frames: the first frame at or past 0.25 s later
      t->Mark();
    }(this);
  };
  Frames(6);
  EXPECT_EQ(marks, (std::vector<long>{1, 2, 5}));
}

TEST_F(TaskTest, StopAskedForInATasksFirstPartStopsIt) {
  for (bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate ? "deactivates its object" : "stops its component's tasks");
    marks.clear();
    host->gameObject()->SetActive(true);
    host->StartCoroutine([](TaskTest* t, bool by_deactivating) -> Task {
      // The stop comes while StartCoroutine is still running the task, before its first wait.
      if (by_deactivating) t->host->gameObject()->SetActive(false);
      else t->host->StopAllCoroutines();
      co_await NextFrame{};
      t->Mark();
    }(this, deactivate));
    Frames(2);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(engine.tasks().count(), 0);
  }
}

TEST_F(TaskTest, DeactivatingTheObjectStopsItsTasks) {
  host->StartCoroutine([](TaskTest* t) -> Task {
    for (;;) {
      t->Mark();
      co_await NextFrame{};
    }
  }(this));
  Frames(2);
  host->gameObject()->SetActive(false);
  Frames(2);
  // One mark at the start and one for each of the first two frames; the two later frames add none.
  EXPECT_EQ(marks.size(), 3u);
  EXPECT_EQ(engine.tasks().count(), 0);
}

TEST_F(TaskTest, DestroyingTheOwnerStopsItsTasks) {
  host->StartCoroutine([](TaskTest* t) -> Task {
    for (;;) {
      t->Mark();
      co_await NextFrame{};
    }
  }(this));
  engine.Destroy(host->gameObject());
  Frames(3);
  EXPECT_EQ(marks.size(), 1u);
}

}  // namespace
}  // namespace heist
