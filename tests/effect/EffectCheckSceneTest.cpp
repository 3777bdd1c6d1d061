// The "EffectCheck" developer view: built in-process for its behaviour, and
// run as a person would start it for the button wiring and the picture.
#include "engine/core/Engine.h"
#include "engine/image/PngTexture.h"
#include "engine/render/ParticleEmitter.h"
#include "game/camera/BirdViewCamera.h"
#include "game/camera/TopViewCamera.h"
#include "game/develop/EffectCheck.h"
#include "game/effect/EffectEvent.h"
#include "support/RunHeist.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace heist {
namespace {

namespace fs = std::filesystem;

// Loads the effect scene into an engine and calls the view's button actions directly, checking
// cameras, particles and overlay objects after a set number of frames. The last test instead runs
// the binary twice, with and without a scripted tap, and compares the brightness of one pixel,
// which also covers the path from touch to button. SetUp leaves the scene one frame old, with the
// play camera active.
class EffectCheckSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.input().SetScreen(1080, 1920);
    engine.scenes().LoadScene("EffectCheck");
    engine.Frame(1.0f / 60.0f);
    GameObject* root = engine.Find("EffectCheck");
    // A fatal failure in SetUp keeps the test body from running, so tests can use check without
    // testing it for null.
    ASSERT_NE(root, nullptr);
    check = root->GetComponent<EffectCheck>();
    ASSERT_NE(check, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }
  int LiveParticles() {
    int n = 0;
    for (ParticleEmitter* e : engine.ActiveComponents<ParticleEmitter>()) n += e->system().liveCount();
    return n;
  }

  Engine engine;
  EffectCheck* check = nullptr;
};

TEST_F(EffectCheckSceneTest, EveryStandShowsItsEffectAndThePlayCameraFollowsTheRunner) {
  ASSERT_EQ(check->stands.size(), EffectCheck::kParticlePaths.size());
  for (EffectEvent* stand : check->stands) EXPECT_EQ(stand->particle_list.size(), EffectCheck::kParticlePaths.size());
  Frames(2);
  EXPECT_GT(LiveParticles(), 20);
  ASSERT_TRUE(check->top && check->runner);
  // 135 frames at 60 a second are 2.25 seconds of running.
  Frames(135);  // near a quarter lap, still going right: out of the dead zone
  const glm::vec3 p = check->runner->position();
  // This bounds the distance on either side; the next check is stricter and wants the runner
  // exactly 2 ahead, at the edge of the zone.
  EXPECT_LE(std::abs(p.x - check->top->base_pos.x), 0.5f * TopViewCamera::AreaWidth + 1e-4f);
  EXPECT_NEAR(check->top->base_pos.x, p.x - 2.0f, 1e-3f) << "the anchor trails the runner at the zone's edge";
}

TEST_F(EffectCheckSceneTest, ButtonsActionsSwitchCamerasAndScreenEffects) {
  GameObject* top = check->top->gameObject();
  GameObject* bird = check->bird->gameObject();
  EXPECT_TRUE(top->activeSelf());
  EXPECT_FALSE(bird->activeSelf());
  check->SwitchCamera();
  EXPECT_FALSE(top->activeSelf());
  EXPECT_TRUE(bird->activeSelf());
  // The bird view camera takes its place during a frame, so one has to run before its position is
  // compared.
  Frames(1);
  EXPECT_EQ(bird->transform().position(), check->runner->position() + check->bird->view_vec);
  check->SwitchCamera();
  EXPECT_TRUE(top->activeSelf());

  // Found by name as the stage code finds them: no button may take the names.
  Transform* paper = engine.Find("ScreenEffect")->transform().Find("EffPaper");
  ASSERT_NE(paper, nullptr);
  EXPECT_FALSE(paper->gameObject().activeSelf());
  check->ToggleScreenEffect();
  EXPECT_TRUE(paper->gameObject().activeSelf());
  check->ToggleScreenEffect();
  EXPECT_FALSE(paper->gameObject().activeSelf());

  Transform* fx = engine.Find("Effect2D")->transform().Find("flash");
  check->StartEffect2D("flash");
  EXPECT_TRUE(fx->gameObject().activeSelf());
  // Starting a different name also puts the flash away.
  check->StartEffect2D("none");
  EXPECT_FALSE(fx->gameObject().activeSelf());
}

TEST_F(EffectCheckSceneTest, TheClearShotZoomsInAndASecondPressFollowsAgain) {
  check->ClearShot();
  // Half a second is enough for both animations to reach their end values.
  Frames(30);
  EXPECT_FLOAT_EQ(check->top->anim_zoom.Value(), TopViewCamera::ZoomNear);
  EXPECT_FLOAT_EQ(check->top->anim_area.Value(), 0.0f);
  check->ClearShot();
  // No frame runs after the second press, so the far values must be in place at once, without an
  // animation.
  EXPECT_FLOAT_EQ(check->top->anim_zoom.Value(), TopViewCamera::ZoomFar);
  EXPECT_FLOAT_EQ(check->top->anim_area.Value(), 1.0f);
}

// A tap on "flash" (third row, left column) whitens the next frames.
TEST(EffectCheckRunTest, TheFlashButtonWhitensTheScreen) {
  // The process id in the name keeps test runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("heist_effect_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::create_directories(HEIST_TEST_OUTPUT);
  auto shot = [&](const std::string& name, bool tap) {
    fs::path script = dir / "tap.txt";
    // The stream is a temporary, closed at the end of this statement, so the script is fully
    // written before the binary reads it. The touch ends at frame 21, two frames before the
    // picture.
    std::ofstream(script) << (tap ? "20 touch down 190 324\n21 touch up 190 324\n" : "# nothing\n");
    fs::path png = fs::path(HEIST_TEST_OUTPUT) / name;
    fs::remove(png);
    test::RunResult r =
        test::Heist("--headless --data-dir " + dir.string() + " --scene EffectCheck --input " + script.string() +
                    " --screenshot " + png.string() + " --screenshot-frame 23 --frames 24");
    // A fatal assertion cannot be used in a lambda that returns a value; a failed run still
    // reaches the check for valid pictures below.
    EXPECT_EQ(r.status, 0) << r.output;
    return LoadPngTexture(png.string());
  };
  TexturePtr plain = shot("effectcheck.png", false), flash = shot("effectcheck_flash.png", true);
  fs::remove_all(dir);
  ASSERT_TRUE(plain && plain->valid() && flash && flash->valid());
  // The middle of the screen, over the floor.
  size_t i = (static_cast<size_t>(960) * static_cast<size_t>(plain->width) + 540) * 4;
  // Four bytes make a pixel, and only the three colour channels are compared. The gap between 190
  // and 215 keeps a small change in brightness from passing as a flash.
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_LT(plain->pixels[i + c], 190) << "channel " << c;
    EXPECT_GT(flash->pixels[i + c], 215) << "channel " << c;
  }
}

}  // namespace
}  // namespace heist
