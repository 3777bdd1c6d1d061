// The character check view is a screen: while screens are locked neither
// its set-up nor its button does anything, and both go on once unlocked.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/app/NodeChecker.h"
#include "game/develop/CharCheck.h"
#include "game/ui/SimpleUIBase.h"

#include <gtest/gtest.h>

namespace heist::test {
namespace {

class CharCheckScreenTest : public ::testing::Test {
 public:
  Engine engine;
  void TearDown() override { SimpleUIBase::SetLock(false); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }
};

TEST_F(CharCheckScreenTest, SetUpAndHeadSwapWaitWhileScreensAreLocked) {
  SimpleUIBase::SetLock(true);
  engine.scenes().LoadScene("CharCheck");
  Frames(10);
  auto* check = engine.FindComponent<CharCheck>("CharCheck");
  ASSERT_NE(check, nullptr);
  Transform* at = NodeChecker::FindByName(check->transform(), -1, "ButtonTest");
  Button* button = at ? at->gameObject().GetComponent<Button>() : nullptr;
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(check->bIsSetting) << "the model waits for the lock";
  button->OnClick();
  EXPECT_EQ(check->head, nullptr) << "a press while locked swaps nothing";

  SimpleUIBase::SetLock(false);
  for (int i = 0; i < 120 && check->bIsSetting; ++i) Frames(1);
  ASSERT_NE(check->character.model, nullptr);
  button->OnClick();
  ASSERT_NE(check->head, nullptr);
  EXPECT_EQ(check->head->name(), check->parts_pos_name);
}

}  // namespace
}  // namespace heist::test
