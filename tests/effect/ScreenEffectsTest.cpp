/*
 * Checks three screen-effect components: one switches two named objects on or off, one shows a
 * single named child, and one runs an image's alpha over a number of steps. Most tests build a
 * detached template with its named children first and instantiate it afterwards, because the
 * components pick up those children in the copy. They then call the switches and read activeSelf
 * or the image colour. The last test loads the packaged templates and checks that they contain the
 * names used by the code.
 */
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/effect/Effect2D.h"
#include "game/effect/ScreenEffect.h"
#include "game/effect/ScreenFade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heist {
namespace {

TEST(ScreenEffectTest, SwitchesItsEffectsAmongItselfAndItsDirectChildrenOnly) {
  Engine engine;
  auto tmpl = engine.CreateDetached("ScreenEffect");
  tmpl->AddComponent<ScreenEffect>();
  for (const char* name : {"EffectCamera", "EffPaper", "Other"}) engine.CreateGameObject(name, &tmpl->transform());
  // A second EffPaper, two levels down, shows that the lookup stops at direct children.
  engine.CreateGameObject("EffPaper", &tmpl->transform().Find("Other")->gameObject().transform());
  GameObject* root = engine.Instantiate(*tmpl);
  auto* se = root->GetComponent<ScreenEffect>();
  // These pointers come from the copy, not the template. Find also returns children that are
  // switched off, as the first two already are here.
  GameObject* camera = &root->transform().Find("EffectCamera")->gameObject();
  GameObject* paper = &root->transform().Find("EffPaper")->gameObject();
  GameObject* deep_paper = &root->transform().Find("Other/EffPaper")->gameObject();

  EXPECT_FALSE(camera->activeSelf()) << "both start off";
  EXPECT_FALSE(paper->activeSelf());
  EXPECT_TRUE(deep_paper->activeSelf()) << "depth 2 is not switched";

  se->SetEnableCamera(true);
  EXPECT_TRUE(camera->activeSelf());
  EXPECT_FALSE(paper->activeSelf());
  se->SetEnablePaper(true);
  EXPECT_TRUE(paper->activeSelf());
  se->DisableAll();
  EXPECT_FALSE(camera->activeSelf());
  EXPECT_FALSE(paper->activeSelf());
  EXPECT_TRUE(deep_paper->activeSelf());
  // The root's own name matches neither effect, so DisableAll leaves it on.
  EXPECT_TRUE(root->activeSelf());
}

TEST(ScreenEffectTest, AnObjectNamedAsAnEffectSwitchesItself) {
  Engine engine;
  GameObject* paper = engine.CreateGameObject("EffPaper");
  auto* se = paper->AddComponent<ScreenEffect>();
  // Adding the component to a live object switches it off at once, without a frame.
  EXPECT_FALSE(paper->activeSelf());
  // The switch works although the component's own object is inactive at this point.
  se->SetEnablePaper(true);
  EXPECT_TRUE(paper->activeSelf());
}

// Holds one instantiated copy with three named children; the template is freed at the end of
// SetUp, and the copy does not depend on it.
class Effect2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto tmpl = engine.CreateDetached("Effect2D");
    tmpl->AddComponent<Effect2D>();
    for (const char* name : {"flash", "fade_out", "fade_in"}) engine.CreateGameObject(name, &tmpl->transform());
    root = engine.Instantiate(*tmpl);
    fx = root->GetComponent<Effect2D>();
  }
  // The flags come in the order flash, fade_out, fade_in, and the expected vectors in the test
  // follow that order.
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (const char* name : {"flash", "fade_out", "fade_in"})
      out.push_back(root->transform().Find(name)->gameObject().activeSelf());
    return out;
  }
  Engine engine;
  GameObject* root = nullptr;
  Effect2D* fx = nullptr;
};

TEST_F(Effect2DTest, ShowsTheNamedEffectAloneAndAnUnknownNameHidesAll) {
  EXPECT_EQ(fx->effects.size(), 3u);
  struct Case {
    const char* name;
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {"fade_out", {false, true, false}}, {"flash", {true, false, false}},  {"none", {false, false, false}},
      {"fade_in", {false, false, true}},  {"Flash", {false, false, false}},  // names compare exactly
      {"", {false, false, false}},
  };
  // The cases share one instance, so their order matters: flash must also hide the fade_out shown
  // before it, and Flash must hide fade_in.
  for (const Case& c : cases) {
    fx->StartEffect(c.name);
    EXPECT_EQ(Shown(), c.shown) << c.name;
  }
}

TEST(Effect2DDuplicateTest, ATwiceUsedChildNameIsReported) {
  Engine engine;
  auto tmpl = engine.CreateDetached("Effect2D");
  tmpl->AddComponent<Effect2D>();
  engine.CreateGameObject("flash", &tmpl->transform());
  engine.CreateGameObject("flash", &tmpl->transform());
  // Capturing starts before Instantiate because the duplicate is reported while the copy is being
  // set up.
  LogCapture log;
  GameObject* root = engine.Instantiate(*tmpl);
  // Effects are keyed by name, so the two children share one entry.
  EXPECT_EQ(root->GetComponent<Effect2D>()->effects.size(), 1u);
  EXPECT_EQ(log.Count("two children named 'flash'"), 1);
}

TEST(ScreenFadeTest, RunsItsAlphaInGameStepsEachTimeItIsShown) {
  struct Case {
    float fps;
    int frames;
    float alpha;
  };
  // 0.9 -> 0 over 30 steps.
  const Case cases[] = {{60, 0, 0.9f}, {60, 15, 0.45f}, {30, 15, 0.0f}, {30, 5, 0.6f}, {60, 100, 0.0f}};
  // A step is 1/60 s. At 60 fps, 15 frames are 15 of 30 steps, so alpha is 0.9 * 0.5 = 0.45. At 30
  // fps a frame counts as two steps: 5 frames make 10 steps and give 0.6, and 15 frames finish the
  // fade. After 100 frames the value stays at the end alpha.
  for (const Case& c : cases) {
    Engine engine;
    GameObject* go = engine.CreateGameObject("flash");
    // Switched off while the fields are set, so the fade first starts with these values and not
    // the defaults.
    go->SetActive(false);
    auto* img = go->AddComponent<Image>();
    auto* fade = go->AddComponent<ScreenFade>();
    fade->alpha_from = 0.9f;
    fade->alpha_to = 0.0f;
    fade->steps = 30;
    go->SetActive(true);
    for (int i = 0; i < c.frames; ++i) engine.Frame(1.0f / c.fps);
    EXPECT_NEAR(img->color.w, c.alpha, 1e-5f) << c.frames << " frames at " << c.fps;
    go->SetActive(false);
    go->SetActive(true);
    // Checked without running a frame: showing the object already writes the starting alpha.
    EXPECT_NEAR(img->color.w, 0.9f, 1e-5f) << "shown again, it starts over";
  }
}

// The packaged screen-effect templates hold what the stage code switches.
TEST(PackagedScreenEffectsTest, TheTemplatesHoldTheNamedEffects) {
  Engine engine;
  AssetLoader& loader = AssetLoader::Of(engine);
  AssetPtr screen = loader.LoadNow("effect/ScreenEffect");
  AssetPtr two_d = loader.LoadNow("effect/Effect2D");
  ASSERT_TRUE(screen && screen->As<TemplateAsset>());
  ASSERT_TRUE(two_d && two_d->As<TemplateAsset>());

  GameObject* se = engine.Instantiate(*screen->As<TemplateAsset>()->gameObject());
  ASSERT_NE(se->GetComponent<ScreenEffect>(), nullptr);
  for (const char* name : {ScreenEffect::kCameraName, ScreenEffect::kPaperName}) {
    Transform* t = se->transform().Find(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_FALSE(t->gameObject().activeSelf()) << name;
  }

  GameObject* fx = engine.Instantiate(*two_d->As<TemplateAsset>()->gameObject());
  auto* e2d = fx->GetComponent<Effect2D>();
  ASSERT_NE(e2d, nullptr);
  for (const char* name : {"flash", "fade_out", "fade_in"}) EXPECT_EQ(e2d->effects.count(name), 1u) << name;
  e2d->StartEffect("fade_out");
  engine.Frame(1.0f / 60.0f);
  auto* black = fx->transform().Find("fade_out")->gameObject().GetComponent<Image>();
  // One frame must have moved alpha off zero, yet kept it under a tenth; a fade starting from
  // black would fail the upper bound.
  EXPECT_GT(black->color.w, 0.0f);
  EXPECT_LT(black->color.w, 0.1f) << "a fade starts clear";
}

}  // namespace
}  // namespace heist
