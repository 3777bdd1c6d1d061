// The heist binary writes screenshots of a scene file, headless and in a
// window, and plain headless runs never start GL.
#include "engine/core/Engine.h"
#include "engine/core/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/image/PngTexture.h"

#include "RenderFixture.h"

#include "support/RunHeist.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace heist::test {
namespace {

namespace fs = std::filesystem;


// The camera's pitch of 32 degrees aims it from (0, 5, -8) at the origin, since atan(5 / 8) is
// about 32, and Tile has the same pitch so that it faces the camera. Escape names a texture above
// the asset folder to provoke the refusal one test looks for in the output.
constexpr const char* kScene = R"({"roots": [
  {"name": "Camera", "position": [0, 5, -8], "rotation": [32, 0, 0],
   "components": [{"type": "Camera", "clear_color": [0.2, 0.2, 0.2, 1]}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light"}]},
  {"name": "Box", "position": [-1.5, 0.5, 0], "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0, 1], "lit": false}]},
  {"name": "Ball", "position": [1.5, 0.5, 0], "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": [0, 1, 0, 1], "lit": false}]},
  {"name": "Tile", "position": [0, 2.5, 0], "rotation": [32, 0, 0],
   "components": [{"type": "MeshRenderer", "mesh": "quad", "texture": "tex/blue", "lit": false}]},
  {"name": "Escape", "position": [0, -3, 0], "components": [{"type": "MeshRenderer", "texture": "../outside"}]}
]})";

// These tests run the program through Heist and judge it by its exit status, its output and the
// files it leaves. The fixture supplies a small asset folder and the means to check a picture of
// its scene.
class ScreenshotRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder under its own name, emptied first, so a picture left by an earlier
    // run cannot pass for a new one.
    dir_ = fs::path(OutputPath("screenshot_run")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    fs::create_directories(dir_ / "tex");
    // The stream is a temporary that closes at the end of the statement, so the scene is fully
    // written before a run reads it.
    std::ofstream(dir_ / "scenes" / "RenderCheck.scene.json") << kScene;
    Texture blue(4, 4);
    // Only red and green are cleared; blue and alpha keep the value a new Texture starts with,
    // which must be 255 for the quad to come out pure blue.
    for (size_t i = 0; i < blue.pixels.size(); i += 4) blue.pixels[i] = blue.pixels[i + 1] = 0;
    ASSERT_TRUE(SavePngTexture((dir_ / "tex" / "blue.png").string(), blue));
  }

  // Where the scene's camera shows a world point on a screen of w x h.
  glm::vec3 Project(const glm::vec3& world, int w, int h) {
    // Rebuilds the scene's camera in an engine of its own, with no window or GL. Position and
    // angles must stay equal to those of Camera in kScene, or the checks look at the wrong pixels.
    Engine engine;
    engine.scenes().CreateScene("P");
    GameObject* go = engine.CreateGameObject("Camera");
    go->transform().SetPosition({0, 5, -8});
    go->transform().SetLocalEulerAngles({32, 0, 0});
    return go->AddComponent<Camera>()->WorldToScreenPoint(world, {w, h});
  }

  // A failed ASSERT leaves only this function, and the calling test carries on. Load and size are
  // asserted first because the pixel lookups depend on both.
  void ExpectScene(const std::string& png, int w, int h) {
    TexturePtr shot = LoadPngTexture(png);
    ASSERT_TRUE(shot) << png;
    ASSERT_EQ(shot->width, w);
    ASSERT_EQ(shot->height, h);
    struct Spot {
      glm::vec3 world;
      glm::ivec4 color;
      const char* what;
    };
    const Spot spots[] = {{{-1.5f, 0.5f, 0}, {255, 0, 0, 255}, "box"},
                          {{1.5f, 0.5f, 0}, {0, 255, 0, 255}, "sphere"},
                          {{0, 2.5f, 0}, {0, 0, 255, 255}, "textured quad"}};
    for (const Spot& s : spots) {
      glm::vec3 p = Project(s.world, w, h);
      glm::ivec4 got = PixelAt(*shot, static_cast<int>(p.x), static_cast<int>(p.y));
      EXPECT_TRUE(Near(got, s.color)) << s.what << " at " << p.x << "," << p.y << ": " << Show(got);
    }
    // Three pixels in from the left and three below the top row, where nothing but the clear
    // colour shows: 0.2 * 255 = 51.
    glm::ivec4 corner = PixelAt(*shot, 3, h - 4);
    EXPECT_TRUE(Near(corner, {51, 51, 51, 255})) << "background: " << Show(corner);
    EXPECT_LT(Project({-1.5f, 0.5f, 0}, w, h).x, w / 2.0f);
  }

  fs::path dir_;
};

TEST_F(ScreenshotRunTest, HeadlessScreenshotShowsTheScene) {
  std::string png = (dir_ / "headless.png").string();
  RunResult r = Heist("--headless --frames 5 --screen 360x640 --assets " + dir_.string() +
                " --scene RenderCheck --screenshot " + png + " --screenshot-frame 3");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("screenshot: wrote " + png), std::string::npos) << r.output;
  // The refused texture is reported, yet the run still exits with 0 and draws the rest of the
  // scene.
  EXPECT_NE(r.output.find("refused asset path '../outside'"), std::string::npos) << r.output;
  ExpectScene(png, 360, 640);
}

TEST_F(ScreenshotRunTest, WindowScreenshotAndRecordedInput) {
  std::string png = (dir_ / "window.png").string();
  std::string script = (dir_ / "in.txt").string(), record = (dir_ / "out.txt").string();
  // Key and touch events share frames 2 and 4, so the recording must keep several events in one
  // frame as well as their order.
  std::ofstream(script) << "2 key down space\n2 touch down 10 20 0\n3 touch move 15 25 0\n4 touch up 15 25 0\n4 key up space\n";
  RunResult r = Heist("--frames 6 --window 270x480 --assets " + dir_.string() + " --scene RenderCheck --screenshot " + png +
                " --screenshot-frame 2 --input " + script + " --record " + record);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("(window"), std::string::npos) << r.output;
  // The two searches differ by a few characters: "(window" must appear in the output, while
  // "window: " must not.
  EXPECT_EQ(r.output.find("window: "), std::string::npos) << "the window opened: " << r.output;
  ExpectScene(png, 270, 480);
  std::string error;
  auto in = InputScript::Load(script, error), out = InputScript::Load(record, error);
  ASSERT_TRUE(in && out) << error;
  // Both files are parsed and written out again before they are compared, so differences in layout
  // do not matter, only the events.
  EXPECT_EQ(in->ToText(), out->ToText());
}

TEST_F(ScreenshotRunTest, PlainHeadlessRunStartsNoGl) {
  RunResult r = Heist("--headless --frames 3 --assets " + dir_.string() + " --scene RenderCheck");
  ASSERT_EQ(r.status, 0) << r.output;
  // The scene has a camera and meshes, so it is the lack of a screenshot request that keeps
  // rendering from starting, not an empty scene.
  EXPECT_EQ(r.output.find("render: "), std::string::npos) << r.output;
}

TEST_F(ScreenshotRunTest, ScreenshotFrameNeverReachedIsReported) {
  std::string png = (dir_ / "late.png").string();
  RunResult r = Heist("--headless --frames 2 --assets " + dir_.string() + " --scene RenderCheck --screenshot " + png +
                " --screenshot-frame 9");
  EXPECT_NE(r.output.find("frame 9 was never reached"), std::string::npos) << r.output;
  // The folder was emptied in SetUp, so a file here could only come from this run, which ends
  // after 2 frames and never gets to frame 9.
  EXPECT_FALSE(fs::exists(png));
}

// Every write to /dev/full fails; the run must say so, not claim the file.
TEST_F(ScreenshotRunTest, FailedScreenshotWriteIsReported) {
  RunResult r = Heist("--headless --frames 3 --screen 64x64 --assets " + dir_.string() +
                      " --scene RenderCheck --screenshot /dev/full --screenshot-frame 2");
  // Both halves matter: the success line must be absent and the error present, so a run that
  // prints both fails too.
  EXPECT_EQ(r.output.find("screenshot: wrote /dev/full"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("cannot write '/dev/full'"), std::string::npos) << r.output;
}

TEST_F(ScreenshotRunTest, DemoSceneDrawsItsUiAndItsButtonClicks) {
  std::string png = (dir_ / "demo.png").string(), script = (dir_ / "click.txt").string();
  // The button sits at the bottom centre of a 1080 x 1920 screen.
  std::ofstream(script) << "3 touch down 540 180 0\n4 touch up 540 180 0\n";
  // No asset folder or screen size is passed: Demo is not among the files SetUp writes, and the
  // touch positions rely on the default screen being 1080 x 1920. The touch ends in frame 4 and
  // the picture is taken in frame 5, after the click.
  RunResult r = Heist("--headless --frames 6 --scene Demo --input " + script + " --screenshot " + png +
                      " --screenshot-frame 5");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Demo: button clicked"), std::string::npos) << r.output;
  TexturePtr shot = LoadPngTexture(png);
  ASSERT_TRUE(shot);
  // Samples the button 200 pixels left of its centre, at the height of the touch.
  glm::ivec4 button = PixelAt(*shot, 540 - 200, 180);
  EXPECT_TRUE(Near(button, {242, 140, 38, 255}, 20)) << "orange button face: " << Show(button);
}

}  // namespace
}  // namespace heist::test
