/*
 * Checks a key-repeat timer and two cameras by comparing results with worked values. FiringFrames
 * drives a KEY_STATE directly, while the DebugTopView fixture sends keys through the engine's
 * input and steps frames, so the block counts in its table follow the same repeat timing. The
 * tests that need an engine build their own, so no key or camera state passes between them.
 */
#include "engine/core/Engine.h"
#include "game/camera/BirdViewCamera.h"
#include "game/camera/DebugTopView.h"
#include "game/camera/KEY_STATE.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

namespace heist {
namespace {

// Frames count from 1. The key is taken by reference and left held on return, so the caller must
// pass a release to Check before timing a new hold.
std::vector<int> FiringFrames(KEY_STATE& key, int held_frames) {
  std::vector<int> fired;
  for (int frame = 1; frame <= held_frames; ++frame)
    if (key.Check(true)) fired.push_back(frame);
  return fired;
}

TEST(KeyStateTest, AHeldKeyFiresOnItsFirstFrameThenAfterTwentyThenEveryEight) {
  KEY_STATE key{KeyCode::Right};
  EXPECT_EQ(FiringFrames(key, 37), (std::vector<int>{1, 21, 29, 37}));
  EXPECT_FALSE(key.Check(false));
  EXPECT_FALSE(key.bPress);
  // Released for one frame, it starts again from the first press.
  EXPECT_EQ(FiringFrames(key, 21), (std::vector<int>{1, 21}));
  EXPECT_FALSE(key.Check(false));
  EXPECT_FALSE(key.Check(false));
}

class DebugTopViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* go = engine.CreateGameObject("DebugTopView");
    go->transform().SetPosition({0, 30, 0});
    view = go->AddComponent<DebugTopView>();
  }
  // The extra frame after the release lets the view see the key up; without it, the next hold of
  // that key could continue the old repeat count.
  void Hold(KeyCode key, int frames) {
    engine.input().SetKey(key, true);
    for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
    engine.input().SetKey(key, false);
    engine.Frame(1.0f / 60.0f);
  }
  glm::vec3 Pos() const { return view->transform()->position(); }

  Engine engine;
  DebugTopView* view = nullptr;
};

TEST_F(DebugTopViewTest, ArrowKeysMoveTheCameraBlockByBlockAtItsHeight) {
  struct Case {
    KeyCode key;
    int frames;
    glm::ivec2 block;  // after the hold, starting from (0, 0) each time
  };
  const Case cases[] = {
      {KeyCode::Right, 1, {1, 0}}, {KeyCode::Right, 21, {2, 0}}, {KeyCode::Left, 29, {-3, 0}},
      {KeyCode::Down, 1, {0, 1}},  {KeyCode::Up, 37, {0, -4}},
  };
  for (const Case& c : cases) {
    view->BlockX = view->BlockZ = 0;
    Hold(c.key, c.frames);
    EXPECT_EQ(view->BlockX, c.block.x) << KeyName(c.key) << " " << c.frames;
    EXPECT_EQ(view->BlockZ, c.block.y) << KeyName(c.key) << " " << c.frames;
    // A block is 2 units wide with a 0.5 offset, and Z runs against the block number: block (2, 0)
    // gives x 4.5 and z -0.5, block (0, -4) gives z 7.5.
    glm::vec3 want{c.block.x * 2.0f + 0.5f, 30.0f, -0.5f - c.block.y * 2.0f};
    EXPECT_EQ(Pos(), want) << KeyName(c.key) << " " << c.frames;
  }
}

TEST_F(DebugTopViewTest, ATrackedObjectSetsXAndZAndIgnoresTheKeys) {
  GameObject* tracked = engine.CreateGameObject("Player");
  tracked->transform().SetPosition({3, 1, -7});
  view->target_object = tracked;
  Hold(KeyCode::Right, 5);
  EXPECT_EQ(Pos(), glm::vec3(3, 30, -7));
  EXPECT_EQ(view->BlockX, 0);
}

TEST(BirdViewCameraTest, SitsAtTheTargetPlusTheViewVectorLookingAtIt) {
  Engine engine;
  GameObject* go = engine.CreateGameObject("BirdViewCamera");
  auto* bird = go->AddComponent<BirdViewCamera>();
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(go->transform().position(), glm::vec3(0));  // no target: stays

  GameObject* target = engine.CreateGameObject("Player");
  target->transform().SetPosition({2, 0, 5});
  bird->SetTarget(&target->transform());
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(go->transform().position(), glm::vec3(2, 20, -9));
  // The camera sits (0, 20, -14) from the target, so looking at it means the reverse of that
  // vector; a dot product near 1 means the two unit vectors agree.
  glm::vec3 f = go->transform().forward(), want = glm::normalize(glm::vec3(0, -20, 14));
  EXPECT_NEAR(glm::dot(f, want), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace heist
