// The screen base: the widget index, the dispatcher by button name, the
// press cooldown, the global lock, and which named widgets a touch reports.
#include "ScreenFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace heist::test {
namespace {

// Counts its steps and keeps every hit list it was given.
class ProbeScreen : public ComponentOf<ProbeScreen, SimpleUIBase> {
 public:
  static constexpr const char* kTypeName = "ProbeScreen";
  int steps = 0;
  // One entry is added per OnClickScreen call, even when the list is empty, so the size counts the
  // reports and the entries tell which names were in them.
  std::vector<std::vector<std::string>> hits;
  void Init() override { Setup(10); }
  void Step() override { ++steps; }
  void OnClickScreen(const std::vector<std::string>& hit_list) override { hits.push_back(hit_list); }
};

// SetUp builds the widgets but no screen. Each test adds the screen itself through Screen(), so it
// can set shared state such as the cooldown before the screen is created.
class SimpleUIBaseTest : public ScreenFixture {
 public:
  GameObject* root = nullptr;

  // Canvas "Screen" with: "Button_Retry" (button + image) at the left, an
  // object left with the default name "Button" at the right, an image
  // "Panel", a text "Text", a text "Title", and two images named "Twin".
  void SetUp() override {
    ScreenFixture::SetUp();
    root = engine.CreateGameObject("Screen");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    // The two buttons are 600 apart and 200 wide, so a tap on the middle of one cannot also touch
    // the other.
    Widget("Button_Retry", {-300, 0}, true, true, false);
    Widget("Button", {300, 0}, true, true, false);
    Widget("Panel", {0, 500}, false, true, false);
    Widget("Text", {0, -500}, false, false, true);
    Widget("Title", {0, 700}, false, false, true);
    // Only the first "Twin" is painted red, so the colour tells which of the two the index kept.
    Widget("Twin", {0, -700}, false, true, false)->GetComponent<Image>()->color = {1, 0, 0, 1};
    Widget("Twin", {0, -800}, false, true, false);
  }

  // Builds one 200 x 100 widget under the canvas. The three flags choose which components it
  // carries, and with them which of the screen's maps could list it. A text shows its own name.
  GameObject* Widget(const std::string& name, glm::vec2 pos, bool button, bool image, bool text) {
    GameObject* obj = engine.CreateGameObject(name, &root->transform());
    auto* rt = obj->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    rt->SetAnchoredPosition(pos);
    if (image) obj->AddComponent<Image>();
    if (text) obj->AddComponent<Text>()->text = name;
    if (button) obj->AddComponent<Button>();
    return obj;
  }

  // Call this once the widgets exist: the tests look names up straight after it, without running a
  // frame, so the index has to be filled while the component is being added.
  ProbeScreen* Screen() { return root->AddComponent<ProbeScreen>(); }
  // Turns a position relative to the canvas middle into a touch position by adding (540, 960): the
  // widget at {-300, 0} is touched at {240, 960}.
  static glm::vec2 Px(glm::vec2 reference) { return reference + glm::vec2(540, 960); }
};

TEST_F(SimpleUIBaseTest, IndexesNamedWidgetsAndSkipsTheToolkitDefaults) {
  ProbeScreen* s = Screen();
  EXPECT_NE(s->GetButton("Button_Retry"), nullptr);
  EXPECT_NE(s->GetImage("Button_Retry"), nullptr) << "one object can sit in several maps";
  EXPECT_EQ(s->GetButton("Button"), nullptr);
  EXPECT_NE(s->GetImage("Button"), nullptr) << "only the button of a default-named object is skipped";
  EXPECT_EQ(s->GetImage("Panel"), nullptr);
  EXPECT_EQ(s->GetText("Text"), nullptr);
  EXPECT_NE(s->GetText("Title"), nullptr);
  ASSERT_NE(s->GetImage("Twin"), nullptr);
  EXPECT_EQ(s->GetImage("Twin")->color, glm::vec4(1, 0, 0, 1)) << "the first of two equal names stays";
  EXPECT_EQ(s->GetButton("button_retry"), nullptr) << "names compare case-sensitively";

  // The second "Twin" does not move up when the first is removed. It was dropped while indexing,
  // so the name is simply gone.
  s->RemoveImage("Twin");
  EXPECT_EQ(s->GetImage("Twin"), nullptr);
  s->RemoveAll();
  EXPECT_EQ(s->GetButton("Button_Retry"), nullptr);
}

TEST_F(SimpleUIBaseTest, DispatchesTapsByButtonNameOnly) {
  ProbeScreen* s = Screen();
  int retry = 0;
  // The return value tells whether the name was found among the indexed buttons, so a misspelt
  // name is refused at once instead of leaving a callback that cannot run.
  EXPECT_TRUE(s->AddButtonCallback("Button_Retry", [&] { ++retry; }));
  EXPECT_FALSE(s->AddButtonCallback("Missing", [&] { ++retry; }));
  EXPECT_FALSE(s->AddButtonCallback("Button", [&] { ++retry; })) << "the default-named button is not indexed";

  Tap(Px({-300, 0}));
  EXPECT_EQ(retry, 1);
  EXPECT_EQ(s->last_button_name, "Button_Retry");

  // The first tap started the cooldown. Without waiting it out, the second tap could be swallowed
  // by the cooldown, and the test would pass even if the default-named button were bound.
  Cool();
  s->last_button_name.clear();
  Tap(Px({300, 0}));  // the "Button" object: not bound to the dispatcher at all
  EXPECT_EQ(s->last_button_name, "");
  EXPECT_EQ(retry, 1);
}

TEST_F(SimpleUIBaseTest, PressWithoutCallbackOnlyRecordsTheName) {
  ProbeScreen* s = Screen();
  // Calls the dispatcher directly, so the result depends on the name alone and not on touch
  // positions or frames.
  s->CommonButtonCallback("Button_Retry");
  EXPECT_EQ(s->last_button_name, "Button_Retry");
  EXPECT_EQ(SimpleUIBase::btn_lock, 0) << "no callback ran, so no cooldown";
}

TEST_F(SimpleUIBaseTest, SecondPressWithinTheCooldownChangesNothing) {
  ProbeScreen* s = Screen();
  std::vector<std::string> ran;
  s->AddButtonCallback("Button_Retry", [&] { ran.push_back("retry"); });
  s->AddButtonCallback("Title", [&] { ran.push_back("title"); });  // no button named so: refused
  // Lists the same button object under a second name. The dispatcher goes by name, so this gives
  // two separate callbacks without building another widget.
  s->AddButton("Other", s->GetButton("Button_Retry"));
  s->AddButtonCallback("Other", [&] { ran.push_back("other"); });

  s->CommonButtonCallback("Button_Retry");
  EXPECT_EQ(SimpleUIBase::btn_lock, SimpleUIBase::kPressCooldown);
  // A press during the cooldown is dropped before its name is recorded, which is why
  // last_button_name still holds the earlier button below.
  s->CommonButtonCallback("Other");
  EXPECT_EQ(ran, std::vector<std::string>{"retry"});
  EXPECT_EQ(s->last_button_name, "Button_Retry");

  // Each frame takes one off the cooldown. After kPressCooldown - 1 frames a single one remains
  // and the press is still refused; the next Step brings it to zero and the same press runs.
  Steps(SimpleUIBase::kPressCooldown - 1);
  s->CommonButtonCallback("Other");
  EXPECT_EQ(ran.size(), 1u) << "one frame of cooldown is left";
  Step();
  s->CommonButtonCallback("Other");
  EXPECT_EQ(ran, (std::vector<std::string>{"retry", "other"}));
}

TEST_F(SimpleUIBaseTest, ButtonsDisabledRecordTheNameButRunNothing) {
  ProbeScreen* s = Screen();
  int n = 0;
  s->AddButtonCallback("Button_Retry", [&] { ++n; });
  // Unlike the cooldown, this switch lets the name through and holds back only the callback. Code
  // that polls last_button_name still sees the press.
  s->button_enable = false;
  s->CommonButtonCallback("Button_Retry");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(s->last_button_name, "Button_Retry");
}

TEST_F(SimpleUIBaseTest, GlobalLockStopsStepsTapsCooldownAndPresses) {
  ProbeScreen* s = Screen();
  int n = 0;
  s->AddButtonCallback("Button_Retry", [&] { ++n; });
  // One unlocked frame first, so the count compared below comes from a screen that is already
  // stepping.
  Step();
  const int steps = s->steps;
  // The locked part lasts five frames: touch down, touch up and three more. A cooldown that kept
  // running would go from 5 to 0, so finding 5 afterwards shows that it was paused.
  SimpleUIBase::btn_lock = 5;
  SimpleUIBase::SetLock(true);
  Step({TouchDown(Px({-300, 0}))});
  Step({TouchUp(Px({-300, 0}))});
  Steps(3);
  EXPECT_EQ(s->steps, steps);
  EXPECT_TRUE(s->hits.empty());
  EXPECT_EQ(SimpleUIBase::btn_lock, 5) << "the cooldown pauses too";
  // With the cooldown cleared by hand, the lock is the only thing left that can refuse this press.
  SimpleUIBase::btn_lock = 0;
  s->CommonButtonCallback("Button_Retry");
  EXPECT_EQ(n, 0);

  SimpleUIBase::SetLock(false);
  Step();
  // Exactly one step is added: the frames missed under the lock are not made up for.
  EXPECT_EQ(s->steps, steps + 1);
}

TEST_F(SimpleUIBaseTest, TouchReportsTheNamedWidgetsUnderItEveryFrameItIsHeld) {
  ProbeScreen* s = Screen();
  // Another screen's widget under the same point is not reported.
  GameObject* other = engine.CreateGameObject("Other");
  other->AddComponent<RectTransform>();
  // The foreign image has the same size and place as "Button_Retry" and its canvas sorts higher,
  // so the screen has to look past a widget that covers its own completely.
  other->AddComponent<Canvas>()->sortOrder = 5;
  auto* ort = engine.CreateGameObject("Foreign", &other->transform())->AddComponent<RectTransform>();
  ort->sizeDelta = {200, 100};
  ort->SetAnchoredPosition({-300, 0});
  ort->gameObject()->AddComponent<Image>();

  struct Case {
    glm::vec2 at;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {{-300, 0}, {"Button_Retry"}},  // the foreign image above it is left out
      {{0, 500}, {}},                 // "Panel" is not indexed
      {{0, 700}, {"Title"}},
      {{0, 200}, {}},  // nothing at all
  };
  for (const Case& c : cases) {
    // Earlier cases leave their reports behind; without clearing, the count of three would hold
    // for the first case only.
    s->hits.clear();
    Step({TouchDown(Px(c.at))});
    Step();
    Step({TouchUp(Px(c.at))});
    // Down, held, and the frame it lifts (the touch is listed as ended then).
    ASSERT_EQ(s->hits.size(), 3u) << "one report per frame the finger is on the screen";
    // A touch that hits nothing indexed is still reported, as an empty list. The "Panel" case
    // therefore expects three empty lists, not zero reports.
    for (const auto& hit : s->hits) EXPECT_EQ(hit, c.names) << c.at.x << "," << c.at.y;
  }
}

TEST_F(SimpleUIBaseTest, IsChildObjectCoversTheWholeSubtreeOnly) {
  ProbeScreen* s = Screen();
  // "Deep" sits two levels below the screen's object, so a check of direct children alone would
  // miss it.
  GameObject* deep = engine.CreateGameObject("Deep", &s->GetButton("Button_Retry")->gameObject()->transform());
  EXPECT_TRUE(s->IsChildObject(root));
  EXPECT_TRUE(s->IsChildObject(deep));
  EXPECT_FALSE(s->IsChildObject(engine.CreateGameObject("Beside")));
  EXPECT_FALSE(s->IsChildObject(nullptr));
}

TEST_F(SimpleUIBaseTest, CreatingAScreenClearsTheCooldown) {
  // The cooldown is static and outlives any one screen. A value left by an earlier screen would
  // make a new one ignore its first presses.
  SimpleUIBase::btn_lock = 7;
  Screen();
  EXPECT_EQ(SimpleUIBase::btn_lock, 0);
}

}  // namespace
}  // namespace heist::test
