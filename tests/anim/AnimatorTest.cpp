/*
 * Drives the Animator frame by frame and checks what it does to real objects: the child's
 * transform, active flag and collider bounds, the state it is in, and the events it sends to
 * receivers beside it. Most tests parse a controller from JSON text, give it to an Animator on a
 * root object and run quarter-second frames, so the expected poses can be worked out by hand. A
 * smaller group loads controllers from files through prefabs and the asset loader. A state entered
 * at the end of one step starts its clip on the next, and the frame counts in the tests depend on
 * that.
 */
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace heist {
namespace {

// Frames of a quarter second keep every sum exact in binary.
constexpr float kDt = 0.25f;

// Parses the text and reports the parser's own message when it is refused. The check does not stop
// the test, so a bad controller text comes back as null.
std::shared_ptr<const AnimatorController> Controller(const char* text) {
  std::string error;
  auto c = AnimatorController::Parse(Json::parse(text), "test", error);
  EXPECT_TRUE(c) << error;
  return c;
}

// One received event with the frame it arrived on. The default comparison lets a test compare a
// whole list of calls at once, order and frames included.
struct Call {
  std::string method;
  int arg;
  long frame;
  bool operator==(const Call&) const = default;
};

// Receiver that records each event and then runs the optional hook. Recording comes first, so an
// event whose hook changes the Animator's state is still in the list.
class EventLog : public ComponentOf<EventLog>, public AnimationEventReceiver {
 public:
  static constexpr const char* kTypeName = "TestEventLog";
  std::vector<Call> calls;
  std::function<void(std::string_view)> on_event;
  void OnAnimationEvent(std::string_view method, int arg) override {
    calls.push_back({std::string(method), arg, engine().time().frameCount});
    if (on_event) on_event(method);
  }
};

// Fixture with a root that carries the Animator and a child named "leaf", the name that the curve
// paths in the controller texts refer to.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    root = engine.CreateGameObject("Root");
    leaf = engine.CreateGameObject("leaf", &root->transform());
  }
  // Adds an Animator on every call, so a test that loops over cases has to destroy the previous
  // one first. A controller that names no default begins in the first state of its list.
  Animator* Animate(const char* controller) {
    auto* a = root->AddComponent<Animator>();
    a->SetController(Controller(controller));
    return a;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  float LeafY() const { return leaf->transform().localPosition().y; }

  Engine engine;
  GameObject* root;
  GameObject* leaf;
};

// The child rises from 0 to 2 in one second once "up" is true. "down" and "top" have no clip, and
// "top" is reached only by exit time 1, the end of the clip.
const char* kLift = R"({
  "parameters": [{"name": "up", "type": "bool"}],
  "clips": [{"name": "lift", "length": 1, "curves": [
    {"path": "leaf", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}]}],
  "states": [{"name": "down"}, {"name": "lifting", "clip": "lift"}, {"name": "top"}],
  "transitions": [{"from": "down", "to": "lifting", "conditions": [{"param": "up", "equals": true}]},
                  {"from": "lifting", "to": "top", "exitTime": 1}]
})";

TEST_F(AnimatorTest, KeyedPositionMovesTheRealTransformAndColliderBounds) {
  auto* box = leaf->AddComponent<BoxCollider>();
  Animator* a = Animate(kLift);
  a->Play("lifting");
  // Two frames are 0.5 s, halfway through the clip, so y is 1. The collider has to follow the
  // transform the Animator wrote.
  Frames(2);
  EXPECT_FLOAT_EQ(LeafY(), 1.0f);
  EXPECT_FLOAT_EQ(box->bounds().center().y, 1.0f);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, BoolTransitionStartsTheClipAndExitTimeEndsIt) {
  Animator* a = Animate(kLift);
  Frames(3);
  EXPECT_EQ(a->currentStateName(), "down");
  EXPECT_FALSE(a->IsPlaying());  // a state without a clip plays nothing
  a->SetBool("up", true);
  Frames(1);  // the transition is taken at the end of this step
  EXPECT_EQ(a->currentStateName(), "lifting");
  EXPECT_TRUE(a->IsPlaying());
  // The clip starts from 0 after the step that took the transition, so three frames bring it to
  // 0.75 s and the fourth to its end, where the exit time lets it leave. "top" has no curves, so
  // the last pose of the clip stays.
  Frames(3);
  EXPECT_EQ(a->currentStateName(), "lifting");
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "top");
  EXPECT_FLOAT_EQ(LeafY(), 2.0f);
}

TEST_F(AnimatorTest, LeavingAStateOnAnOvershootingStepLeavesItsFinalPose) {
  Animator* a = Animate(kLift);
  a->Play("lifting");
  // Three steps reach 0.9 s, short of the end, and the fourth jumps to 1.2 s. The last key must be
  // written before the state is left, or the child would stay at the 0.9 s pose, y 1.8.
  for (int i = 0; i < 4; ++i) engine.Frame(0.3f);  // 1.2 s: past the end within one step
  EXPECT_EQ(a->currentStateName(), "top");
  EXPECT_FLOAT_EQ(LeafY(), 2.0f);
}

TEST_F(AnimatorTest, OnceClipStopsPlayingAtItsEndAndHoldsTheLastKey) {
  Animator* a = Animate(R"({
    "clips": [{"name": "lift", "length": 1, "curves": [
      {"path": "leaf", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}]}],
    "states": [{"name": "lifting", "clip": "lift"}]
  })");
  Frames(3);
  EXPECT_TRUE(a->IsPlaying());
  Frames(1);
  EXPECT_FALSE(a->IsPlaying());
  // Eight frames in all are 2 s. The normalized time keeps counting past the end of a clip that
  // does not loop, here to 2, while the pose stays on the last key.
  Frames(4);
  EXPECT_FLOAT_EQ(LeafY(), 2.0f);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 2.0f);
  a->Play("lifting");
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_FLOAT_EQ(LeafY(), 0.0f);  // Play writes the start pose at once
}

TEST_F(AnimatorTest, LoopingClipWrapsAndKeepsPlaying) {
  Animator* a = Animate(R"({
    "clips": [{"name": "bob", "length": 1, "loop": true, "curves": [
      {"path": "leaf", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 4, 0]}]}]}],
    "states": [{"name": "bob", "clip": "bob"}]
  })");
  // 1.25 s wraps to 0.25 s in the second cycle, and a quarter of the way to 4 is 1.
  Frames(5);  // 1.25 s
  EXPECT_FLOAT_EQ(LeafY(), 1.0f);
  EXPECT_TRUE(a->IsPlaying());
  a->SetEnabled(false);
  EXPECT_FALSE(a->IsPlaying());
  Frames(2);
  EXPECT_FLOAT_EQ(LeafY(), 1.0f);  // a disabled animator leaves the pose alone
}

TEST_F(AnimatorTest, FloatConditionsCompareStrictly) {
  struct Case {
    float speed;
    const char* state;
  };
  // The limits themselves do not pass: 0.1 is not greater than 0.1, and 3 is neither less nor
  // greater than 3, so both stay in "idle". The 0.1 case also needs the limit held as a float,
  // because 0.1f is slightly above the double 0.1 and would pass against it.
  const Case cases[] = {{0.0f, "idle"}, {0.1f, "idle"}, {0.5f, "walk"}, {3.0f, "idle"}, {5.0f, "run"}};
  for (const Case& c : cases) {
    Animator* a = Animate(R"({
      "parameters": [{"name": "speed", "type": "float"}],
      "states": [{"name": "idle"}, {"name": "walk"}, {"name": "run"}],
      "transitions": [
        {"from": "idle", "to": "walk", "conditions": [{"param": "speed", "greater": 0.1}, {"param": "speed", "less": 3}]},
        {"from": "idle", "to": "run", "conditions": [{"param": "speed", "greater": 3}]}]
    })");
    a->SetFloat("speed", c.speed);
    Frames(1);
    EXPECT_EQ(a->currentStateName(), c.state) << "speed " << c.speed;
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), c.speed);
    // The old Animator goes, and a frame runs, before the next case puts another one on the same
    // root; otherwise two would drive it.
    engine.Destroy(a);
    Frames(1);
  }
}

const char* kAnyState = R"({
  "parameters": [{"name": "dead", "type": "bool"}, {"name": "moving", "type": "bool"}],
  "clips": [{"name": "die", "length": 2}],
  "states": [{"name": "idle"}, {"name": "walk"}, {"name": "death", "clip": "die"}],
  "transitions": [{"from": "idle", "to": "walk", "conditions": [{"param": "moving", "equals": true}]},
                  {"from": "walk", "to": "idle", "conditions": [{"param": "moving", "equals": false}]},
                  {"from": "*", "to": "death", "conditions": [{"param": "dead", "equals": true}]}]
})";

TEST_F(AnimatorTest, AnyStateTransitionWinsAndDoesNotRestartItsTarget) {
  Animator* a = Animate(kAnyState);
  a->SetBool("moving", true);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "walk");
  a->SetBool("dead", true);
  a->SetBool("moving", false);  // walk -> idle also holds; any-state comes first
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "death");
  // "dead" stays true, so the any-state transition holds on every step. If it entered its own
  // target again the clip would keep starting over; instead 1 s of the 2 s clip has passed, which
  // is 0.5.
  Frames(4);
  EXPECT_EQ(a->currentStateName(), "death");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
}

// Runs three kinds of curve at once. The active flag switches at its key instead of blending, so
// the child goes off exactly at 0.5 s, and the Animator still drives it while it is off. The empty
// path means the Animator's own object, whose scale is 2 halfway from 1 to 3. The quarter turn
// about y brings the child's forward from +z to +x.
TEST_F(AnimatorTest, RotationAndActiveKeysDriveTheSubtree) {
  Animator* a = Animate(R"({
    "clips": [{"name": "turn", "length": 1, "curves": [
      {"path": "leaf", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
      {"path": "leaf", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false},
                                                      {"time": 1, "value": true}]},
      {"path": "", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]}]}],
    "states": [{"name": "turn", "clip": "turn"}]
  })");
  Frames(1);
  EXPECT_TRUE(leaf->activeSelf());
  Frames(1);
  EXPECT_FALSE(leaf->activeSelf());
  EXPECT_FLOAT_EQ(root->transform().localScale().x, 2.0f);
  Frames(2);
  EXPECT_TRUE(leaf->activeSelf());
  glm::vec3 f = leaf->transform().forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
  EXPECT_NEAR(f.z, 0.0f, 1e-5f);
  EXPECT_FALSE(a->IsPlaying());
}

TEST(AnimCurveTest, EvaluatesEachEaseAndHoldsOutsideTheKeys) {
  // The first key is at time 1 and not 0, so a time of 0 shows that the first value is held before
  // it, and a time of 9 that the last is held after it.
  AnimCurve linear{"", AnimProperty::Position, AnimEase::Linear, {{1.0f, glm::vec3(0)}, {2.0f, glm::vec3(4)}}};
  AnimCurve eased = linear;
  eased.ease = AnimEase::EaseInOut;
  // Holds its first value right up to the next key, so 0.99 still gives 1 although the ease is
  // linear.
  AnimCurve active{"", AnimProperty::Active, AnimEase::Linear, {{0.0f, glm::vec3(1)}, {1.0f, glm::vec3(0)}}};
  struct Case {
    const AnimCurve* curve;
    float t;
    float x;
  };
  const Case cases[] = {
      {&linear, 0.0f, 0.0f},   {&linear, 1.25f, 1.0f},  {&linear, 9.0f, 4.0f},
      {&eased, 1.25f, 0.625f},  // 4 * smoothstep(0.25)
      {&eased, 1.5f, 2.0f},    {&eased, 1.75f, 3.375f},
      {&active, 0.99f, 1.0f},  {&active, 1.0f, 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve->Evaluate(c.t).x, c.x) << "t " << c.t;
}

// Adds an event receiver to the root before a test adds its Animator there.
class AnimatorEventTest : public AnimatorTest {
 protected:
  AnimatorEventTest() { log = root->AddComponent<EventLog>(); }
  EventLog* log;
};

TEST_F(AnimatorEventTest, OnceClipFiresEachEventOnceOnTheStepThatReachesIt) {
  Animate(R"({
    "clips": [{"name": "hit", "length": 1, "events": [{"time": 0, "method": "Start", "arg": 1},
                                                      {"time": 0.5, "method": "Particle", "arg": 2},
                                                      {"time": 1, "method": "End", "arg": 3}]}],
    "states": [{"name": "hit", "clip": "hit"}]
  })");
  Frames(8);
  // With quarter-second steps, 0.5 s is reached on frame 2 and 1 s on frame 4. The event at time 0
  // fires on the first step, and the four frames after the end add nothing.
  EXPECT_EQ(log->calls, (std::vector<Call>{{"Start", 1, 1}, {"Particle", 2, 2}, {"End", 3, 4}}));
}

TEST_F(AnimatorEventTest, LoopingClipFiresEveryCycleEvenWhenAStepSpansSeveral) {
  Animator* a = Animate(R"({
    "clips": [{"name": "walk", "length": 1, "loop": true, "events": [{"time": 0.5, "method": "Step", "arg": 7}]}],
    "states": [{"name": "walk", "clip": "walk"}]
  })");
  Frames(12);  // 3 s: cycles at 0.5, 1.5, 2.5
  ASSERT_EQ(log->calls.size(), 3u);
  EXPECT_EQ(log->calls[0].frame, 2);
  EXPECT_EQ(log->calls[1].frame, 6);
  EXPECT_EQ(log->calls[2].frame, 10);
  // Moves from 3 s to 5 s in one call and so passes 3.5 and 4.5; each must send its event, which
  // brings the count from 3 to 5.
  a->Advance(2.0f);  // one long step over two more cycles
  EXPECT_EQ(log->calls.size(), 5u);
}

// An event goes to the receivers on the Animator's own object, both enabled ones and not just the
// first. The disabled one and the one on the child, whose transform a curve may well drive, get
// nothing.
TEST_F(AnimatorEventTest, EventsReachEveryEnabledReceiverOnTheAnimatedObjectOnly) {
  auto* second = root->AddComponent<EventLog>();
  auto* off = root->AddComponent<EventLog>();
  off->SetEnabled(false);
  auto* on_child = leaf->AddComponent<EventLog>();
  Animate(R"({
    "clips": [{"name": "c", "length": 1, "events": [{"time": 0.25, "method": "Ping", "arg": 0}]}],
    "states": [{"name": "s", "clip": "c"}]
  })");
  Frames(2);
  EXPECT_EQ(log->calls.size(), 1u);
  EXPECT_EQ(second->calls.size(), 1u);
  EXPECT_TRUE(off->calls.empty());
  EXPECT_TRUE(on_child->calls.empty());
}

TEST_F(AnimatorEventTest, AReceiverThatJumpsStateEndsTheOldClipsEvents) {
  Animator* a = Animate(R"({
    "clips": [{"name": "c", "length": 1, "events": [{"time": 0.25, "method": "Jump", "arg": 0},
                                                    {"time": 0.25, "method": "Late", "arg": 0}]}],
    "states": [{"name": "s", "clip": "c"}, {"name": "other"}]
  })");
  // The hook runs while the Animator is still handing out the events of this step. "Late" is due
  // at the same 0.25 s, but it belongs to the clip just left, so it must not arrive after the
  // jump.
  log->on_event = [a](std::string_view m) {
    if (m == "Jump") a->Play("other");
  };
  Frames(3);
  EXPECT_EQ(a->currentStateName(), "other");
  ASSERT_EQ(log->calls.size(), 1u);
  EXPECT_EQ(log->calls[0].method, "Jump");
}

TEST_F(AnimatorTest, SwitchedOffAndOnItRestartsUnlessToldToKeepItsState) {
  for (bool keep : {false, true}) {
    Animator* a = Animate(kLift);
    a->keepStateOnDisable = keep;
    a->SetBool("up", true);
    // One frame takes the transition and four play the clip, which ends in "top".
    Frames(5);
    ASSERT_EQ(a->currentStateName(), "top");
    // Switching the object off and on puts the Animator back to its start unless
    // keepStateOnDisable is set. The reset covers the parameters too: "up" has to be false again,
    // or the restarted Animator would go straight to "lifting".
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(a->currentStateName(), keep ? "top" : "down") << "keep " << keep;
    EXPECT_EQ(a->GetBool("up"), keep);
    // The same holds when only the component is switched: a kept state survives this as well.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(a->currentStateName(), keep ? "top" : "down") << "keep " << keep;
    engine.Destroy(a);
    Frames(1);
  }
}

TEST_F(AnimatorTest, AScreenShownAgainReplaysItsEntryClip) {
  Animator* a = Animate(R"({
    "clips": [{"name": "enter", "length": 0.5}],
    "states": [{"name": "enter", "clip": "enter"}]
  })");
  // The clip lasts 0.5 s, so two frames finish it. While the object is off nothing counts as
  // playing, and switching it on starts the entry clip from 0 again without a call to Play.
  Frames(2);
  EXPECT_FALSE(a->IsPlaying());
  root->SetActive(false);
  EXPECT_FALSE(a->IsPlaying());
  root->SetActive(true);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
}

// With no controller there is no list of parameters to check the name against. The value must be
// kept and not replaced by the default when the controller arrives, so the first frame already
// takes the transition.
TEST_F(AnimatorTest, ParametersSetBeforeTheControllerSurviveItsArrival) {
  auto* a = root->AddComponent<Animator>();
  a->SetBool("up", true);
  a->SetController(Controller(kLift));
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "lifting");
}

// A game may set a parameter on every frame, so a wrong name is reported once and not on each
// call; the read further down adds no line either. A call of the wrong type leaves the parameter
// as it was.
TEST_F(AnimatorTest, UnknownParameterLogsOnceAndReadsAsDefault) {
  LogCapture logs;
  Animator* a = Animate(kLift);
  a->SetBool("missing", true);
  a->SetBool("missing", true);
  a->SetFloat("up", 2.0f);  // wrong type: ignored
  EXPECT_FALSE(a->GetBool("missing"));
  EXPECT_FALSE(a->GetBool("up"));
  EXPECT_EQ(logs.Count("no parameter 'missing'"), 1);
  EXPECT_EQ(logs.Count("SetFloat on 'up'"), 1);
}

TEST_F(AnimatorTest, StateSpeedAndItsParameterPaceTheClip) {
  Animator* a = Animate(R"({
    "parameters": [{"name": "speed", "type": "float", "default": 1}],
    "clips": [{"name": "lift", "length": 1, "loop": true, "curves": [
      {"path": "leaf", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]}]}],
    "states": [{"name": "walk", "clip": "lift", "speed": 0.5, "speedParameter": "speed"}]
  })");
  Frames(1);
  // The speed of the state and its parameter multiply: 0.25 s x 0.5 x 1 is 0.125. With the
  // parameter at 4 the next frame adds 0.25 x 0.5 x 4 = 0.5, giving 0.625. The Animator's own
  // speed is a further factor, so 0 stops the clip.
  EXPECT_FLOAT_EQ(LeafY(), 0.125f);
  a->SetFloat("speed", 4.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(LeafY(), 0.625f);
  a->speed = 0.0f;
  Frames(1);
  EXPECT_FLOAT_EQ(LeafY(), 0.625f);
}

TEST_F(AnimatorTest, ZeroTimeScaleFreezesTheAnimation) {
  Animator* a = Animate(kLift);
  a->Play("lifting");
  Frames(1);
  // Frames still run but pass no scaled time, so the clip stays at 0.25 s, where y is 0.5.
  engine.time().timeScale = 0.0f;
  Frames(4);
  EXPECT_FLOAT_EQ(LeafY(), 0.5f);
  EXPECT_EQ(a->currentStateName(), "lifting");
}

// Each text is valid JSON with one mistake in its meaning, so the refusal comes from the
// controller parser. Only part of the message is compared, which leaves it free to say where the
// mistake is.
TEST(AnimatorControllerTest, FaultsAreReportedWithWhatIsWrong) {
  struct Case {
    const char* doc;
    const char* fault;
  };
  const Case cases[] = {
      {R"({"states": []})", "'states' must be a non-empty list"},
      {R"({})", "no 'states'"},
      {R"({"states": [{"name": "a", "clip": "nope"}]})", "no clip named 'nope'"},
      {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b"}]})", "no state named 'b'"},
      {R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "conditions": [{"param": "x", "equals": true}]}]})",
       "unknown parameter 'x'"},
      {R"({"parameters": [{"name": "s", "type": "float"}], "states": [{"name": "a"}],
           "transitions": [{"from": "a", "to": "a", "conditions": [{"param": "s", "equals": true}]}]})",
       "'equals' takes a boolean"},
      {R"({"parameters": [{"name": "s", "type": "int"}], "states": [{"name": "a"}]})", "unknown type 'int'"},
      {R"({"states": [{"name": "a", "clip": {"curves": [{"property": "colour", "keys": [{"time": 0, "value": [0,0,0]}]}]}}]})",
       "unknown property 'colour'"},
      {R"({"states": [{"name": "a", "clip": {"curves": [{"property": "active", "keys": [{"time": 0, "value": [0,0,0]}]}]}}]})",
       "needs a boolean value"},
      {R"({"states": [{"name": "a"}], "default": "b"})", "'default' names no state"},
      {R"({"parameters": [{"name": "on"}], "states": [{"name": "a", "speedParameter": "on"}]})",
       "names no float parameter 'on'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AnimatorController::Parse(Json::parse(c.doc), "t", error)) << c.doc;
    EXPECT_NE(error.find(c.fault), std::string::npos) << "got: " << error;
  }
  // A 'default' nested far deeper than any stack can follow is named by its
  // type, never written out.
  const int depth = 300000;
  std::string error;
  const std::string deep = R"({"states": [{"name": "a"}], "default": )" + std::string(depth, '[') +
                           std::string(depth, ']') + "}";
  EXPECT_FALSE(AnimatorController::Parse(Json::parse(deep), "t", error));
  // Compared in full, so that no part of the nested value can have slipped into the message.
  EXPECT_EQ(error, "'default' must be a state name, got array");
}

// Fixture for controllers read from files, with an asset root of its own for each test. The folder
// is not emptied first; Write replaces a file of the same name left by an earlier run.
class AnimatorAssetTest : public ::testing::Test {
 protected:
  AnimatorAssetTest() {
    dir = std::filesystem::path(HEIST_TEST_OUTPUT) / "anim-assets" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir / "anim");
    engine.application().SetAssetRoot(dir.string());
  }
  // Only the "anim" folder is made beforehand, so `rel` has to lie in it or directly in the root.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  // Builds an object the way a prefab would: the node is parsed to a template, which the fixture
  // keeps, and an instance of it is returned.
  GameObject* FromPrefab(const char* node) {
    std::string error;
    auto tmpl = PrefabLoader::ParseNode(engine, Json::parse(node), error);
    EXPECT_TRUE(tmpl) << error;
    templates.push_back(std::move(tmpl));
    return engine.Instantiate(*templates.back());
  }

  std::filesystem::path dir;
  Engine engine;
  // Declared after the engine and therefore destroyed before it, so the templates do not outlive
  // the engine they were parsed with.
  std::vector<std::unique_ptr<GameObject>> templates;
};

TEST_F(AnimatorAssetTest, PrefabControllerIsLoadedInAwakeAndSharedByInstances) {
  Write("anim/door.anim.json", kLift);
  const char* node = R"({"name": "Door", "components": [{"type": "Animator", "controller": "anim/door"}],
                         "children": [{"name": "leaf"}]})";
  GameObject* a = FromPrefab(node);
  GameObject* b = FromPrefab(node);
  auto* anim = a->GetComponent<Animator>();
  ASSERT_TRUE(anim->controller());
  // Both instances point to the same controller, while state and parameters belong to each
  // Animator. Setting "up" on one moves only that one: a frame for the transition and two of the
  // clip give 0.5 s and y 1, and the other stays at 0.
  EXPECT_EQ(anim->controller(), b->GetComponent<Animator>()->controller());
  anim->SetBool("up", true);
  for (int i = 0; i < 3; ++i) engine.Frame(kDt);
  EXPECT_FLOAT_EQ(a->transform().Find("leaf")->localPosition().y, 1.0f);
  EXPECT_FLOAT_EQ(b->transform().Find("leaf")->localPosition().y, 0.0f);
}

TEST_F(AnimatorAssetTest, TheAssetLoaderKnowsControllerFiles) {
  Write("anim/door.anim.json", kLift);
  AssetPtr asset = AssetLoader::Of(engine).LoadNow("anim/door");
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->kind, "animator_controller");
  auto* value = asset->As<ValueAsset<const AnimatorController>>();
  ASSERT_TRUE(value && value->value);
  // The text has no name of its own, so the controller takes it from the file name without
  // ".anim.json".
  EXPECT_EQ(value->value->name, "door");
  EXPECT_GE(value->value->FindState("lifting"), 0);
}

TEST_F(AnimatorAssetTest, RepeatedKeysInAControllerFileAreWarnedWithTheFile) {
  std::string text = kLift;
  // Puts two "name" keys right after the opening brace. JSON parsers commonly accept that and keep
  // one of them, so the repeat has to be reported separately; the controller still loads.
  text.insert(text.find('{') + 1, R"("name": "first", "name": "second", )");
  Write("anim/twice.anim.json", text);
  LogCapture logs;
  ASSERT_TRUE(AnimatorController::LoadAsset(dir.string(), "anim/twice"));
  EXPECT_EQ(logs.Count("twice.anim.json: duplicate key '/name'"), 1);
}

TEST_F(AnimatorAssetTest, MissingBadOrEscapingControllerLogsOneLineAndStaysIdle) {
  Write("anim/broken.anim.json", R"({"states": [)");
  struct Case {
    const char* path;
    const char* fault;
  };
  // A file that is not there, one cut off in the middle of its JSON, and a path that climbs out of
  // the asset root, which is refused as a path.
  const Case cases[] = {{"anim/none", "none.anim.json: cannot read"},
                        {"anim/broken", "broken.anim.json: "},
                        {"../anim/door", "refused path"}};
  for (const Case& c : cases) {
    LogCapture logs;
    // The doubled braces are fmt's way of writing a single brace; only the "{}" in the middle
    // takes the path.
    std::string node = fmt::format(R"({{"name": "D", "components": [{{"type": "Animator", "controller": "{}"}}]}})",
                                   c.path);
    GameObject* obj = FromPrefab(node.c_str());
    auto* anim = obj->GetComponent<Animator>();
    engine.Frame(kDt);
    // Counted after a frame has run, so an Animator left without a controller does not report it
    // again when it is updated.
    EXPECT_EQ(logs.Lines().size(), 1u) << c.path;
    EXPECT_TRUE(logs.Contains(c.fault)) << c.path;
    EXPECT_FALSE(anim->controller());
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(anim->currentStateName(), "");
  }
}

}  // namespace
}  // namespace heist
