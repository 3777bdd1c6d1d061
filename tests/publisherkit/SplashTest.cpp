// The splash scene from its file: logo fade-in, minimum display, the main
// scene behind it, readiness polling, fade-out and unload, frame by frame.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/publisherkit/ISplashReady.h"
#include "game/publisherkit/NUVSplash.h"
#include "game/publisherkit/NUVSplashConfig.h"
#include "game/publisherkit/NUVSplash_RotationTween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace heist {
namespace {

class FakeReady : public ComponentOf<FakeReady>, public ISplashReady {
 public:
  static constexpr const char* kTypeName = "FakeReady";
  static inline bool ready = true;
  bool IsReadyForSplash() const override { return ready; }
};

// What the stand-in main scene holds.
enum class Content { ReadyProvider, NoProvider, GoneAtOnce };
Content g_content = Content::ReadyProvider;

void BuildMainScene(Engine& engine, Scene& scene) {
  GameObject* root = engine.CreateGameObjectIn(scene, "App");
  // Unloaded in the same pass as its activation.
  if (g_content == Content::GoneAtOnce) engine.scenes().UnloadSceneAsync(NUVSplashConfig::NextSceneName);
  if (g_content == Content::ReadyProvider)
    engine.CreateGameObject("StartUp", &root->transform())->AddComponent<FakeReady>();
}

class SplashTest : public ::testing::Test {
 protected:
  Engine engine;
  LogCapture log;

  struct Sample {
    float alpha;
    bool icon;
    bool main_loaded;
    bool splash_there;
  };
  std::vector<Sample> samples;  // samples[i]: after frame i + 1

  void SetUp() override {
    FakeReady::ready = true;
    g_content = Content::ReadyProvider;
    SceneManager::RegisterBuilder(NUVSplashConfig::NextSceneName, BuildMainScene);
    engine.scenes().LoadScene(NUVSplashConfig::SplashSceneName);
  }
  void TearDown() override { engine.Shutdown(); }

  NUVSplash* Splash() {
    Scene* s = engine.scenes().GetSceneByName(NUVSplashConfig::SplashSceneName);
    return s && s->rootCount() > 0 ? s->roots()[0]->GetComponent<NUVSplash>() : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Frame(1.0f / 60.0f);
      NUVSplash* s = Splash();
      samples.push_back({s ? s->Alpha() : -1.0f, s && s->loadIcon && s->loadIcon->activeSelf(),
                         engine.scenes().GetSceneByName(NUVSplashConfig::NextSceneName) != nullptr, s != nullptr});
    }
  }
  // The first frame (1-based) where `pred` holds, or -1.
  template <typename P>
  int FirstFrame(P pred) const {
    for (size_t i = 0; i < samples.size(); ++i)
      if (pred(samples[i])) return static_cast<int>(i) + 1;
    return -1;
  }
};

class SplashReadyAtOnce : public SplashTest, public ::testing::WithParamInterface<Content> {};

TEST_P(SplashReadyAtOnce, LogoFadesInStaysForTheMinimumTimeAndGoesWithTheSplash) {
  g_content = GetParam();
  Frames(240);
  ASSERT_TRUE(samples[0].splash_there);
  EXPECT_GT(samples[0].alpha, 0.0f);
  EXPECT_LT(samples[0].alpha, 0.1f);

  const int opaque = FirstFrame([](const Sample& s) { return s.alpha == 1.0f; });
  const int main_loaded = FirstFrame([](const Sample& s) { return s.main_loaded; });
  const int fading = FirstFrame([](const Sample& s) { return s.splash_there && s.alpha < 1.0f && s.main_loaded; });
  const int gone = FirstFrame([](const Sample& s) { return !s.splash_there; });
  const int icon = FirstFrame([](const Sample& s) { return s.icon; });
  // 0.5 s of fade-in at 60 frames a second, then 2.0 s at full opacity.
  EXPECT_NEAR(opaque, 30, 1);
  EXPECT_GE(main_loaded, opaque + 120);
  EXPECT_LE(main_loaded, opaque + 124);
  for (int f = opaque; f < fading; ++f) EXPECT_EQ(samples[f - 1].alpha, 1.0f) << "frame " << f;
  EXPECT_GE(fading, main_loaded + 1);
  EXPECT_LE(fading, main_loaded + 4);
  // 0.3 s of fade-out, 0.1 s of pause, the unload.
  EXPECT_GE(gone, fading + 22);
  EXPECT_LE(gone, fading + 30);
  // The icon comes at 2.5 s, just before the fade-out begins.
  EXPECT_NEAR(icon, 150, 1);
  EXPECT_LT(icon, fading);
  EXPECT_EQ(engine.scenes().GetActiveScene()->name(), NUVSplashConfig::NextSceneName);
  EXPECT_EQ(log.Count("NUVSplash:"), 1);  // the fade-out line, no fault
}

INSTANTIATE_TEST_SUITE_P(Providers, SplashReadyAtOnce, ::testing::Values(Content::ReadyProvider, Content::NoProvider));

TEST_F(SplashTest, AProviderNeverReadyKeepsTheSplashOpaqueWithTheIconTurning) {
  FakeReady::ready = false;
  Frames(60 * 20);
  NUVSplash* splash = Splash();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->Alpha(), 1.0f);
  EXPECT_FALSE(splash->terminated());
  ASSERT_TRUE(splash->loadIcon && splash->loadIcon->activeSelf());
  const float before = splash->loadIcon->transform().localEulerAngles().z;
  Frames(5);
  EXPECT_GT(std::fabs(splash->loadIcon->transform().localEulerAngles().z - before), 1.0f);

  FakeReady::ready = true;
  Frames(40);
  EXPECT_EQ(Splash(), nullptr);
}

TEST_F(SplashTest, AProviderThatGoesAwayStopsTheSplashBeforeTheFadeOut) {
  FakeReady::ready = false;
  Frames(200);
  ASSERT_TRUE(samples.back().main_loaded);
  Scene* main = engine.scenes().GetSceneByName(NUVSplashConfig::NextSceneName);
  engine.Destroy(main->roots()[0]->transform().GetChild(0)->gameObject().GetComponent<FakeReady>());
  Frames(60);
  NUVSplash* splash = Splash();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->terminated());
  EXPECT_EQ(splash->Alpha(), 1.0f);
  EXPECT_EQ(log.Count("has gone away"), 1);
}

TEST_F(SplashTest, AMainSceneGoneAfterItsActivationStopsTheSplashBeforeTheFadeOut) {
  g_content = Content::GoneAtOnce;
  Frames(600);
  NUVSplash* splash = Splash();
  ASSERT_NE(splash, nullptr);
  EXPECT_FALSE(samples.back().main_loaded);
  EXPECT_TRUE(splash->terminated());
  EXPECT_FALSE(splash->isLoadedScene);
  EXPECT_EQ(splash->Alpha(), 1.0f);
  EXPECT_EQ(log.Count("is not loaded"), 1);
}

// The error scene replaces every scene while the splash is still waiting:
// its sequence is torn down mid-way (before the main scene, and while it
// polls), and must leave nothing behind that a later frame trips over. A
// heap fault here shows for certain only under a memory checker
// (valgrind); without one it crashed a launch that failed its settings
// download about two times in three.
TEST_F(SplashTest, ReplacingTheScenesWhileTheSequenceWaitsTearsItDownCleanly) {
  SceneManager::RegisterBuilder("Replacement", [](Engine& e, Scene& scene) { e.CreateGameObjectIn(scene, "Root"); });
  for (int at : {10, 153, 200}) {
    SCOPED_TRACE(at);
    Engine other;
    other.scenes().LoadScene(NUVSplashConfig::SplashSceneName);
    FakeReady::ready = false;
    for (int i = 0; i < at; ++i) other.Frame(1.0f / 60.0f);
    other.scenes().LoadScene("Replacement");
    for (int i = 0; i < 30; ++i) other.Frame(1.0f / 60.0f);
    EXPECT_EQ(other.scenes().GetSceneByName(NUVSplashConfig::SplashSceneName), nullptr);
    EXPECT_NE(other.scenes().GetSceneByName("Replacement"), nullptr);
    other.Shutdown();
  }
}

TEST_F(SplashTest, StoppedGameTimeHoldsTheSequenceButNotAnUnscaledRotation) {
  engine.time().timeScale = 0.0f;
  Frames(1);  // the splash scene is there to hold the two objects
  GameObject* unscaled = engine.CreateGameObject("Unscaled");
  auto* u = unscaled->AddComponent<NUVSplash_RotationTween>();
  u->updateMode = NUVSplash_RotationTween::eUpdateMode::UnScaledTime;
  u->speed = {0.0f, 0.0f, 90.0f};
  GameObject* scaled = engine.CreateGameObject("Scaled");
  auto* s = scaled->AddComponent<NUVSplash_RotationTween>();
  s->speed = {0.0f, 0.0f, 90.0f};
  Frames(299);
  EXPECT_EQ(samples.back().alpha, 0.0f);
  EXPECT_FALSE(samples.back().main_loaded);
  EXPECT_FALSE(samples.back().icon);
  EXPECT_NEAR(scaled->transform().localEulerAngles().z, 0.0f, 1e-3f);
  // 20 frames of 1/60 s at 90 degrees a second turn it by 30 degrees.
  const float before = unscaled->transform().localEulerAngles().z;
  Frames(20);
  const float turned = std::remainder(unscaled->transform().localEulerAngles().z - before, 360.0f);
  EXPECT_NEAR(turned, 30.0f, 0.5f);
}

}  // namespace
}  // namespace heist
