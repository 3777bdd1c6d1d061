/*
 * Runs input scripts written as text through the parser and checks what comes out at the far end.
 * One test drives a whole headless engine and lets a probe component write down, frame by frame,
 * what a game would read from Input. Others skip the engine, apply one frame's events to a bare
 * Input, or turn a script into text and parse it again. The rest give faulty text or unreadable
 * paths and look for a telling fragment in the error string, which Parse and Load fill when they
 * return nothing.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputScript.h"
#include "engine/platform/headless/HeadlessDriver.h"

#include <gtest/gtest.h>

namespace heist {
namespace {

// Notes, per frame, what the game sees of the input.
struct InputProbe : ComponentOf<InputProbe> {
  static constexpr const char* kTypeName = "TestInputProbe";
  std::vector<std::string> seen;
  // Touch is read before the key and the key before the mouse, so entries of the same frame have a
  // fixed order. The expected list depends on it: on frame 6 "space up" comes before "mouse down".
  void Update() override {
    Input& in = engine().input();
    long f = engine().time().frameCount;
    if (in.touchCount() > 0) {
      const Touch& t = in.GetTouch(0);
      // Phases other than Began and Ended all become "held", so a resting finger and a moving one
      // read alike and only x tells them apart.
      const char* phase = t.phase == TouchPhase::Began ? "began" : t.phase == TouchPhase::Ended ? "ended" : "held";
      seen.push_back(std::to_string(f) + " touch " + phase + " " + std::to_string(static_cast<int>(t.position.x)));
    }
    if (in.GetKeyDown(KeyCode::Space)) seen.push_back(std::to_string(f) + " space down");
    if (in.GetKeyUp(KeyCode::Space)) seen.push_back(std::to_string(f) + " space up");
    if (in.GetMouseButtonDown(0)) seen.push_back(std::to_string(f) + " mouse down");
  }
};

TEST(InputScriptTest, EventsArriveOnTheirFrames) {
  std::string error;
  // Lines need not be in frame order: the key line for frame 3 follows the touch line for frame 5.
  auto script = InputScript::Parse(R"(# a comment
2 touch down 100 200
4 touch move 150 220
5 touch up 160 230
3 key down space   # trailing comment
6 key up space
6 mouse down 0 10 10
)", error);
  ASSERT_TRUE(script) << error;
  Engine engine;
  auto* probe = engine.CreateGameObject("P")->AddComponent<InputProbe>();
  RunOptions opts;
  // Seven frames are enough to reach the script's last events, on frame 6.
  opts.frames = 7;
  opts.input = *script;
  EXPECT_EQ(HeadlessDriver(opts).Run(engine), 7);
  // The finger goes down on frame 2 and still reports x 100 on frame 3, where no touch event is
  // scripted. The move gives 150 on frame 4, the lift reports its own x, 160, on frame 5, and by
  // frame 6 the touch is gone.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"2 touch began 100", "3 touch held 100", "3 space down",
                                                   "4 touch held 150", "5 touch ended 160", "6 space up",
                                                   "6 mouse down"}));
}

TEST(InputScriptTest, TextRoundTrips) {
  std::string error;
  auto a = InputScript::Parse("1 touch down 1.5 2 0\n1 key down escape\n3 mouse move 4 5\n9 focus out\n", error);
  ASSERT_TRUE(a) << error;
  auto b = InputScript::Parse(a->ToText(), error);
  ASSERT_TRUE(b) << error;
  // Text is compared with text, not with the source string, so ToText may spell a line differently
  // as long as a second pass changes nothing.
  EXPECT_EQ(a->ToText(), b->ToText());
  EXPECT_EQ(b->lastFrame(), 9);
}

TEST(InputScriptTest, SavedPositionsReplayExactly) {
  InputScript a;
  InputEvent touch;
  touch.kind = InputEvent::Kind::TouchDown;
  // These values need more digits than a short decimal form keeps: with six significant digits
  // 1234.5678 would come back as 1234.57. The comparisons below are exact, so ToText has to write
  // enough digits to recover the same float.
  touch.x = 1234.5678f;
  touch.y = 1919.0625f;
  a.Add(1, touch);
  InputEvent mouse;
  mouse.kind = InputEvent::Kind::MouseMove;
  mouse.x = 0.123456789f;
  mouse.y = 98765.4321f;
  a.Add(1, mouse);
  std::string error;
  auto b = InputScript::Parse(a.ToText(), error);
  ASSERT_TRUE(b) << error;
  Input in;
  b->Apply(1, in);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).position, glm::vec2(touch.x, touch.y));
  EXPECT_EQ(in.mousePosition, glm::vec2(mouse.x, mouse.y));
}

TEST(InputScriptTest, FaultsNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"0 touch down 1 1", "line 1: expected a frame number"},
      {"\n\nx key down space", "line 3: expected a frame number"},
      {"1 key down shift", "unknown key 'shift'"},
      {"1 touch down 5", "touch needs x and y"},
      {"1 mouse down 7 1 1", "mouse button"},
      {"1 joystick left", "unknown device 'joystick'"},
      {"1 key down space extra", "unexpected 'extra'"},
      // Every line kind is as strict as the others: a word is read whole.
      {"1 touch down 1 2 0 junk", "unexpected 'junk'"},
      {"1 touch down 1 2 x", "finger 'x'"},
      {"1 touch down 1 2 2147483648", "finger '2147483648'"},
      {"1 touch down 1 2abc", "touch needs x and y"},
      {"1 touch move 1 nan", "touch needs x and y"},
      {"1 touch up 1e39 2", "touch needs x and y"},
      {"1 mouse move 1 2 3", "unexpected '3'"},
      {"1 mouse up 0x 1 1", "mouse button"},
      {"1 focus in now", "unexpected 'now'"},
      {"2x key down space", "expected a frame number"},
  };
  for (const auto& [text, fragment] : cases) {
    // A new string for each case, so that an earlier message cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, error)) << text;
    EXPECT_NE(error.find(fragment), std::string::npos) << text << " -> " << error;
  }
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/dir/input.txt", error));
  EXPECT_NE(error.find("/nonexistent/dir/input.txt"), std::string::npos);
}

TEST(InputScriptTest, FingerIdsKeepTheirFullRange) {
  std::string error;
  // The largest 32-bit int is accepted here, while one more is refused among the faults above.
  // Negative ids are valid too, and the touches are listed in the order they went down.
  auto s = InputScript::Parse("1 touch down 1 2 -5\n1 touch down 3 4 2147483647\n", error);
  ASSERT_TRUE(s) << error;
  Input in;
  s->Apply(1, in);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).fingerId, -5);
  EXPECT_EQ(in.GetTouch(1).fingerId, 2147483647);
}

// Found by fuzzing: a line of other white space read a missing first word.
TEST(InputScriptTest, LinesOfAnyWhiteSpaceAreBlank) {
  std::string error;
  // Two lines hold only form feed, vertical tab and space, and must be passed over instead of
  // failing for want of a frame number. The form feed after "space" must not become part of the
  // key name.
  auto s = InputScript::Parse("\f\n\v \n1 key down space\f\n", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->lastFrame(), 1);
}

// Devices that never end and folders are refused before any read.
TEST(InputScriptTest, LoadRefusesWhatIsNotARegularFile) {
  for (const char* path : {"/dev/zero", "/dev/full", "/tmp"}) {
    std::string error;
    EXPECT_FALSE(InputScript::Load(path, error)) << path;
    EXPECT_NE(error.find(std::string(path) + ": cannot read: not a regular file"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace heist
