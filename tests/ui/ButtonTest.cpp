/*
 * Plays touch and mouse events against one button and checks how many clicks reach its listeners.
 * The fixture builds a canvas with a single button whose listener raises a counter; a table of
 * cases then varies where the press and release land or what state the button is in, and separate
 * tests cover timing, tint, destruction and changes to the listeners. Events are handed to a frame
 * step in the order they happen, and the counter is read after the frame that should have
 * delivered the click.
 */
#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "support/AllComponents.h"

#include <functional>
#include <stdexcept>

namespace heist::test {
namespace {

// Records, during its Update, how many clicks the button had by then.
struct ClickWatcher : ComponentOf<ClickWatcher> {
  static constexpr const char* kTypeName = "TestClickWatcher";
  // Set by the test before its first frame, because Update reads through it.
  const int* clicks = nullptr;
  std::vector<int> seen;
  void Update() override { seen.push_back(*clicks); }
};

const glm::vec2 kOn{540, 960};
const glm::vec2 kOff{100, 100};
// The button is 300 x 120 around (540, 960), so the corner is 540 + 150 and 960 + 60.
const glm::vec2 kEdge{690, 1020};  // the button's top-right corner

class ButtonTest : public UiFixture {
 public:
  GameObject* canvas = nullptr;
  Button* button = nullptr;
  int clicks = 0;

  void SetUp() override {
    UiFixture::SetUp();
    canvas = MakeCanvas();
    button = MakeButton("Button_Retry", canvas, {0, 0}, {300, 120});
    button->AddListener([this] { ++clicks; });
  }
};

struct DispatchCase {
  const char* what;
  // Runs after SetUp has built the button and before the first frame, so its change is in place
  // when the press arrives.
  std::function<void(ButtonTest&)> setup;
  glm::vec2 down, up;
  int want_clicks;
};


// The first four cases leave the button as built and vary the two points; the others press and
// release on its centre and vary what is around or on it. A cover is made after the button in the
// same canvas, so it lies on top and takes the press unless its raycastTarget is off. A label
// inside the button must not take the click away from it.
const DispatchCase kDispatch[] = {
    {"press_and_release_on_it", [](ButtonTest&) {}, kOn, kOn, 1},
    {"release_elsewhere", [](ButtonTest&) {}, kOn, kOff, 0},
    {"press_elsewhere_release_on_it", [](ButtonTest&) {}, kOff, kOn, 0},
    {"moved_within_the_button", [](ButtonTest&) {}, kOn, kEdge, 1},
    {"not_interactable", [](ButtonTest& t) { t.button->interactable = false; }, kOn, kOn, 0},
    {"group_not_interactable", [](ButtonTest& t) { t.canvas->AddComponent<CanvasGroup>()->interactable = false; },
     kOn, kOn, 0},
    {"listeners_removed", [](ButtonTest& t) { t.button->RemoveAllListeners(); }, kOn, kOn, 0},
    {"button_component_disabled", [](ButtonTest& t) { t.button->SetEnabled(false); }, kOn, kOn, 0},
    {"covered_by_a_later_image", [](ButtonTest& t) { t.MakeImage("Cover", t.canvas, {0, 0}, {1080, 1920}); }, kOn,
     kOn, 0},
    {"cover_without_raycast_target",
     [](ButtonTest& t) { t.MakeImage("Cover", t.canvas, {0, 0}, {1080, 1920})->raycastTarget = false; }, kOn, kOn, 1},
    {"tap_on_a_child_label",
     [](ButtonTest& t) { t.MakeRect("Text", t.button->gameObject(), {0, 0}, {100, 40})->gameObject()->AddComponent<Text>(); },
     kOn, kOn, 1},
};

// GoogleTest finds this by argument lookup and shows the case's name in failures instead of its
// raw bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.what; }

class DispatchTest : public ButtonTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTest, ClickCount) {
  const DispatchCase& c = GetParam();
  c.setup(*this);
  Step();
  Tap(c.down, c.up);
  // One more frame gives a late or repeated click the chance to show up in the count.
  Step();
  EXPECT_EQ(clicks, c.want_clicks);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which binds the `what` strings of the table.
std::string DispatchName(const ::testing::TestParamInfo<DispatchCase>& param) { return param.param.what; }

INSTANTIATE_TEST_SUITE_P(Ui, DispatchTest, ::testing::ValuesIn(kDispatch), DispatchName);

TEST_F(ButtonTest, HoldingFiresOnceOnRelease) {
  Step({TouchDown(kOn)});
  // Frames without events leave the finger down; none of them may count as a click.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(clicks, 0);
  Step({TouchUp(kOn)});
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, MouseClicksLikeATouch) {
  Step({MouseDown(kOn)});
  Step({MouseUp(kOn)});
  Step({MouseDown(kOn)});
  Step({MouseUp(kOff)});
  // The first pair clicks; the second is released off the button and adds nothing.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TapWithinOneFrameClicks) {
  // Both events fall into one frame, so looking only at whether the finger is down at the end of
  // the frame would miss the tap.
  Step({TouchDown(kOn), TouchUp(kOn)});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, LiftAndTouchAgainWithinOneFrameIsTwoPresses) {
  Step({TouchDown(kOn)});
  // The order matters: the lift completes the first press, then the new touch begins a second one,
  // which clicks only when it is lifted too.
  Step({TouchUp(kOn), TouchDown(kOn)});
  EXPECT_EQ(clicks, 1);
  Step({TouchUp(kOn)});
  EXPECT_EQ(clicks, 2);
}

TEST(UiEventSystemTest, AFingerAlreadyDownWhenTheUiAppearsIsNotAPress) {
  // Has its own engine, since the fixture would have the button in place before the finger goes
  // down.
  Engine engine;
  engine.input().SetScreen(1080, 1920);
  auto step = [&](std::vector<InputEvent> events) {
    engine.input().BeginFrame();
    for (const auto& e : events) InputScript::ApplyEvent(e, engine.input());
    engine.Frame(1.0f / 60.0f);
  };
  step({UiFixture::TouchDown(kOn)});  // no UI yet
  GameObject* canvas = engine.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* obj = engine.CreateGameObject("Button", &canvas->transform());
  obj->AddComponent<RectTransform>()->sizeDelta = {300, 300};
  obj->AddComponent<Image>();
  int clicks = 0;
  obj->AddComponent<Button>()->AddListener([&] { ++clicks; });
  // The UI now runs a frame with the finger still held, which must not be taken for a new press.
  step({});
  step({UiFixture::TouchUp(kOn)});
  EXPECT_EQ(clicks, 0);
  // A fresh press and release does click, so the zero above is not due to a button that never
  // works.
  step({UiFixture::TouchDown(kOn)});
  step({UiFixture::TouchUp(kOn)});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, UpdateSeesTheClickInTheSameFrame) {
  auto* watcher = engine.CreateGameObject("Watcher")->AddComponent<ClickWatcher>();
  watcher->clicks = &clicks;
  Step({TouchDown(kOn)});
  Step({TouchUp(kOn)});
  // The press frame sees 0 and the release frame already sees 1, so clicks are delivered before
  // Update runs; the two entries also show one Update per step.
  EXPECT_EQ(watcher->seen, (std::vector<int>{0, 1}));
}

TEST_F(ButtonTest, PressedTintWhileHeldAndDisabledTint) {
  Image* image = button->gameObject()->GetComponent<Image>();
  Step({TouchDown(kOn)});
  EXPECT_EQ(image->tint(), button->pressedColor);
  Step({TouchUp(kOn)});
  EXPECT_EQ(image->tint(), button->normalColor);
  button->interactable = false;
  Step();
  EXPECT_EQ(image->tint(), button->disabledColor);
}

TEST_F(ButtonTest, ButtonGoingAwayWhileHeldIsForgotten) {
  Step({TouchDown(kOn)});
  // Destroyed between press and release: after the next frame the event system must hold no
  // pointer to it, and the later release finds nothing to click.
  engine.Destroy(button->gameObject());
  Step();
  EXPECT_EQ(engine.Service<UiEventSystem>()->pressed(), nullptr);
  Step({TouchUp(kOn)});
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ThrowingListenerIsLoggedAndOthersStillRun) {
  LogCapture log;
  button->RemoveAllListeners();
  // Added first on purpose: the counting listener comes after it, so a count of 1 shows that the
  // exception did not stop the round.
  button->AddListener([] { throw std::runtime_error("bad handler"); });
  button->AddListener([this] { ++clicks; });
  Tap(kOn);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.Contains("bad handler"));
}

TEST_F(ButtonTest, ListenerMayReplaceListenersWhileClicked) {
  // Screens rebind their buttons; the click in progress still completes.
  int second = 0;
  button->RemoveAllListeners();
  button->AddListener([&] {
    // The running listener removes itself and then still uses its captures, so the button must
    // keep the callable alive until the call returns.
    button->RemoveAllListeners();
    button->AddListener([&] { ++second; });
    ++clicks;
  });
  Tap(kOn);
  Tap(kOn);
  // The first tap runs only the old listener, since the one added meanwhile waits for the next
  // click; the second tap runs only the new one.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(ButtonTest, InstantiateDoesNotCopyListeners) {
  GameObject* copy = engine.Instantiate(*button->gameObject(), &canvas->transform());
  Button* clone = copy->GetComponent<Button>();
  EXPECT_EQ(clone->listenerCount(), 0);
  EXPECT_EQ(button->listenerCount(), 1);
  Tap(kOn);  // the clone is drawn last, so it is the one on top
  // The clone takes the tap but has no listeners, and the original beneath it gets no click.
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, EachEngineGetsItsOwnEventSystem) {
  Engine other;
  other.input().SetScreen(1080, 1920);
  GameObject* c = other.CreateGameObject("Canvas");
  c->AddComponent<Canvas>();
  // Adding a canvas is enough for the service to exist; no frame has run in this engine yet.
  EXPECT_NE(other.Service<UiEventSystem>(), nullptr);
  EXPECT_NE(other.Service<UiEventSystem>(), engine.Service<UiEventSystem>());
}

}  // namespace
}  // namespace heist::test
