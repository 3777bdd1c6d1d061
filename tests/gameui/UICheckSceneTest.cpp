// The UICheck developer scene opens every screen in turn from its arrow
// button without an error, and `ui-screen` opens one directly.
#include "ScreenFixture.h"

#include "engine/core/Log.h"
#include "game/ui/FrontScreen.h"
#include "game/ui/SystemUI.h"

namespace heist::test {
namespace {

class UICheckSceneTest : public ScreenFixture {
 public:
  // The launch option is set before the scene loads, so it is in place when the scene starts. An
  // empty name leaves the option unset, and the three frames give the scene time to build its
  // screen.
  void Load(const std::string& screen = "") {
    if (!screen.empty()) engine.application().SetLaunchOption("ui-screen", screen);
    engine.scenes().LoadScene("UICheck");
    Steps(3);
  }
};

TEST_F(UICheckSceneTest, ArrowStepsThroughEveryScreenUntilTheErrorScene) {
  LogCapture log;
  Load();
  GameObject* next = engine.Find("Next");
  ASSERT_NE(next, nullptr);
  std::vector<std::string> shown;
  // The limit of 30 taps ends the test if the error scene never comes. "Next" is looked up once
  // and tapped again and again, so the button has to survive each change of screen.
  for (int i = 0; i < 30 && !engine.Find("ErrorScene"); ++i) {
    Tap(CenterOf(next));
    Steps(2);
  }
  // The prefix is 18 characters long and a closing quote follows the name. "UICheck: showing
  // 'start'" has 24 characters, so 24 - 19 = 5 are taken from position 18, giving "start".
  for (const std::string& line : log.Lines())
    if (line.rfind("UICheck: showing '", 0) == 0) shown.push_back(line.substr(18, line.size() - 19));
  ASSERT_GE(shown.size(), 12u);
  EXPECT_EQ(shown.front(), "start");
  EXPECT_EQ(shown.back(), "error");
  EXPECT_NE(engine.Find("ErrorScene"), nullptr) << "the last screen is the real error scene";
  EXPECT_FALSE(KUpdater::IsSysLock()) << "leaving the exit popup unfroze the game";
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("no screen"), std::string::npos) << line;
}

TEST_F(UICheckSceneTest, LaunchOptionOpensOneScreenAndHidesTheBar) {
  Load("failed");
  auto* front = engine.FindComponent<FrontScreen>("FrontScreen");
  ASSERT_NE(front, nullptr);
  EXPECT_TRUE(front->IsEnableFailStage());
  EXPECT_EQ(engine.Find("Next"), nullptr);
}

TEST_F(UICheckSceneTest, UnknownScreenNameIsNamedInTheLog) {
  // The capture starts before Load so that it is listening while the scene looks up the name.
  LogCapture log;
  Load("nonsense");
  EXPECT_TRUE(log.Contains("UICheck: no screen named 'nonsense'"));
}

}  // namespace
}  // namespace heist::test
