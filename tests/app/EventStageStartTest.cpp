// The scripted stage starts on the packaged main scene: their step counts,
// the tap that ends the wait, the progress reset and what the first start
// since launch shows.
#include "MainSceneFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "game/app/EventStageStart_00.h"
#include "game/app/EventStageStart_01.h"
#include "game/ui/Popup.h"

namespace heist {
namespace {

using S00 = EventStageStart_00::STATE;
using S01 = EventStageStart_01::STATE;

class EventStageStartTest : public MainSceneFixture {
 protected:
  EventStageStart_00* Event00() { return dynamic_cast<EventStageStart_00*>(app->start_event.get()); }
  EventStageStart_01* Event01() { return dynamic_cast<EventStageStart_01*>(app->start_event.get()); }

  // Stage `index` up to the first step of its tap wait (not yet taken).
  EventStageStart_00* ToTapWait(int index) {
    StartStage(index);
    EventStageStart_00* ev = Event00();
    EXPECT_NE(ev, nullptr);
    if (!ev) return nullptr;
    EXPECT_TRUE(RunUntil([ev] { return ev->state == S00::WAIT_TAP; }));
    return ev;
  }

  glm::vec2 CenterOf(const char* name) {
    GameObject* obj = engine.Find(name);
    EXPECT_NE(obj, nullptr) << name;
    return obj ? obj->GetComponent<RectTransform>()->screenRect().center() : glm::vec2(0.0f);
  }
  bool Shown(const char* name) {
    GameObject* obj = app->frontScreen->FindPart(name);
    return obj && obj->activeSelf();
  }
};

// Without guards the tutorial's entry takes 91 + 31 + 151 steps, so the
// tap wait begins with the event's 274th step; the other script leaves its
// guard drop after one step.
TEST_F(EventStageStartTest, WithoutGuardsTheScriptsKeepTheirStepCounts) {
  Launch();
  config->stage_load = false;
  StartStage(0);
  EventStageStart_01* tutorial = Event01();
  ASSERT_NE(tutorial, nullptr);
  int steps = 1;
  auto to = [&](int n) {
    for (; steps < n; ++steps) Frame();
  };
  to(90);
  EXPECT_EQ(tutorial->state, S01::SHOW_PC);
  to(91);
  EXPECT_EQ(tutorial->state, S01::SHOW_TREASURE);
  to(122);
  EXPECT_EQ(tutorial->state, S01::ACTION_PC_1);
  to(272);
  EXPECT_EQ(tutorial->state, S01::ACTION_PC_1);
  to(273);
  EXPECT_EQ(tutorial->state, S01::WAIT_TAP);
  EXPECT_EQ(tutorial->state_cnt, 0);

  StartStage(2);
  EventStageStart_00* ev = Event00();
  ASSERT_NE(ev, nullptr);
  ASSERT_TRUE(RunUntil([ev] { return ev->state == S00::SHOW_NPC; }));
  Frame();
  EXPECT_EQ(ev->state, S00::SHOW_TREASURE);
}

// A tap counts from the wait's seventh step on, and not on a button.
TEST_F(EventStageStartTest, TheTapWaitIgnoresEarlyTapsAndTapsOnButtons) {
  Launch();
  EventStageStart_00* ev = ToTapWait(2);
  ASSERT_NE(ev, nullptr);
  // A button that does nothing when clicked, over the middle of the screen.
  GameObject* canvas = engine.CreateGameObject("TestCanvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>()->sortOrder = 100;
  GameObject* button = engine.CreateGameObject("TestButton", &canvas->transform());
  auto* rt = button->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->sizeDelta = {300.0f, 300.0f};
  button->AddComponent<Image>();
  button->AddComponent<Button>();
  const glm::vec2 on_button{540.0f, 960.0f};
  const glm::vec2 elsewhere{540.0f, 1500.0f};
  ASSERT_FALSE(UiTree::RaycastAll(engine, on_button).empty());

  for (int c = 0; c < 6; ++c) TapFrame(elsewhere);
  EXPECT_EQ(ev->state, S00::WAIT_TAP);
  TapFrame(on_button);
  EXPECT_EQ(ev->state, S00::WAIT_TAP);
  TapFrame(elsewhere);
  EXPECT_EQ(ev->state, S00::ENDING);
  EXPECT_FALSE(Shown("TapStart"));
  ASSERT_TRUE(RunToState(AppMain::STATE::RUN));
}

// Under the publisher menu or the review dialog nothing counts as a tap;
// elsewhere anything but a button does.
TEST_F(EventStageStartTest, TheDefaultTapCheckRefusesButtonsAndThePublisherDialogs) {
  auto under = [this](const char* canvas_name, bool button) {
    GameObject* canvas = engine.CreateGameObject(canvas_name);
    canvas->AddComponent<Canvas>();
    GameObject* obj = engine.CreateGameObject("widget", &canvas->transform());
    obj->AddComponent<Image>();
    if (button) obj->AddComponent<Button>();
    return obj;
  };
  EXPECT_TRUE(EventBase::CheckFuncButton(under("Canvas", false)));
  EXPECT_FALSE(EventBase::CheckFuncButton(under("Canvas", true)));
  EXPECT_FALSE(EventBase::CheckFuncButton(under("NUVCollectingMenuCanvas(Clone)", false)));
  EXPECT_FALSE(EventBase::CheckFuncButton(under("ReviewCanvas", false)));
}

// Cancelling the reset popup resumes the wait; confirming starts the first
// stage without touching the stored progress.
TEST_F(EventStageStartTest, TheResetPopupResumesOnCancelAndRestartsOnConfirm) {
  Launch();
  EventStageStart_00* ev = ToTapWait(3);
  ASSERT_NE(ev, nullptr);
  app->frontUI->OnButton_Reset();
  EXPECT_EQ(ev->state, S00::WAIT_RESET);
  EXPECT_TRUE(app->popup->IsResetPopupOpen());
  for (int i = 0; i < 20; ++i) TapFrame({540.0f, 900.0f});
  EXPECT_EQ(ev->state, S00::WAIT_RESET);
  app->popup->OnButtonResetPopupNo();
  EXPECT_EQ(ev->state, S00::WAIT_TAP);
  EXPECT_FALSE(app->popup->IsResetPopupOpen());

  Save(GameStageConfig::kStageIndexFile, "3");
  app->frontUI->OnButton_Reset();
  app->popup->OnButtonResetPopupYes();
  EXPECT_EQ(app->state, AppMain::STATE::INIT);
  EXPECT_EQ(config->stage_index, 0);
  EXPECT_EQ(config->stage_id, "001");
  EXPECT_FALSE(app->popup->IsResetPopupOpen());
  Frame();
  EXPECT_EQ(app->start_event, nullptr);
  EXPECT_EQ(Saved(GameStageConfig::kStageIndexFile), "3");
}

// The first start since launch shows the title and opens the publisher
// menu; a later one shows the menu button instead.
TEST_F(EventStageStartTest, OnlyTheFirstStartShowsTheTitleAndOpensThePublisherMenu) {
  Launch();
  for (bool first : {true, false}) {
    SCOPED_TRACE(first);
    app->b_first_play = first;
    ASSERT_NE(ToTapWait(2), nullptr);
    Frame();
    EXPECT_EQ(Shown("TitleLogo"), first);
    EXPECT_EQ(Shown("NUVCollecting"), first);
    EXPECT_TRUE(Shown("TapStart"));
    GameObject* menu = engine.Find("ButtonNUVCollectingMenu");
    EXPECT_EQ(menu != nullptr, !first);
  }
}

// The review is asked for only on the stage the remote settings name.
TEST_F(EventStageStartTest, TheReviewIsAskedOnlyAtTheConfiguredStage) {
  Launch();
  settings->data->review_stage_index = 3;
  for (int index : {2, 3, 4}) {
    SCOPED_TRACE(index);
    StartStage(index);
    ASSERT_NE(Event00(), nullptr);
    EXPECT_EQ(Event00()->needReview, index == 3);
  }
}

}  // namespace
}  // namespace heist
