// The packaged character templates and their animator controllers: the
// parts the game looks up by name are where it looks, every parameter the
// character code sets is declared with its type, every clip keys parts that
// exist, and the parameters pick clips whose poses read at a glance.
#include "engine/anim/Animator.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace heist {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class CharacterTemplateTest : public ::testing::Test {
 protected:
  CharacterTemplateTest() { engine.scenes().CreateScene("Check"); }

  GameObject* Spawn(const std::string& path) {
    AssetPtr asset = AssetLoader::Of(engine).LoadNow(path);
    EXPECT_TRUE(asset && asset->As<TemplateAsset>()) << path;
    if (!asset || !asset->As<TemplateAsset>()) return nullptr;
    GameObject* go = engine.Instantiate(*asset->As<TemplateAsset>()->gameObject());
    engine.Frame(kDt);  // wakes it: the animator loads its controller
    return go;
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) engine.Frame(kDt);
  }
  static Transform* Part(GameObject* go, const char* path) { return go ? go->transform().Find(path) : nullptr; }
  // How far the part's up axis leans from the vertical, in degrees.
  static float Lean(Transform* t) { return glm::degrees(std::acos(glm::clamp(t->up().y, -1.0f, 1.0f))); }

  Engine engine;
};

TEST_F(CharacterTemplateTest, ThievesCarryThePartsAndParametersTheGameUses) {
  for (const char* path : {"char/char_00", "char/char_01"}) {
    SCOPED_TRACE(path);
    GameObject* go = Spawn(path);
    ASSERT_TRUE(go);
    // The shadow follows "Ani_model_00" (looked up two levels deep); the
    // character check swaps the mesh of "Ani_00_head".
    Transform* upper = Part(go, "Ani_model_00");
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->parent(), &go->transform());
    Transform* head = Part(go, "Ani_model_00/Ani_00_head");
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->gameObject().GetComponent<MeshRenderer>());
    for (const char* part : {"Ani_model_00/bag", "Ani_model_00/body", "Ani_model_00/arm_l", "Ani_model_00/leg_r"})
      EXPECT_TRUE(Part(go, part)) << part;

    auto* anim = go->GetComponent<Animator>();
    ASSERT_TRUE(anim);
    const AnimatorController* c = anim->controller();
    ASSERT_TRUE(c) << "the controller did not load";
    struct Param {
      const char* name;
      AnimParamType type;
    };
    for (Param p : {Param{"moving", AnimParamType::Bool}, Param{"speed", AnimParamType::Float},
                    Param{"in", AnimParamType::Bool}, Param{"clear", AnimParamType::Bool},
                    Param{"dead", AnimParamType::Bool}}) {
      int i = c->FindParameter(p.name);
      ASSERT_GE(i, 0) << p.name;
      EXPECT_EQ(c->parameters[static_cast<size_t>(i)].type, p.type) << p.name;
    }
    for (const AnimationClip& clip : c->clips) {
      std::vector<std::string> missing;
      clip.Apply(go->transform(), 0.0f, &missing);
      EXPECT_TRUE(missing.empty()) << clip.name << " keys " << missing.front();
    }
    EXPECT_EQ(anim->currentStateName(), "idle");
  }
}

// Each row sets parameters as the character body and the player controller
// do, lets a few frames pass and names the state it must be in.
TEST_F(CharacterTemplateTest, ParametersPickTheClip) {
  GameObject* go = Spawn("char/char_00");
  ASSERT_TRUE(go);
  auto* anim = go->GetComponent<Animator>();
  ASSERT_TRUE(anim && anim->controller());
  struct Row {
    const char* what;
    bool moving, in, clear, dead;
    const char* state;
  };
  const Row rows[] = {
      {"standing", false, false, false, false, "idle"},
      {"walking", true, false, false, false, "walk"},
      {"stopped", false, false, false, false, "idle"},
      {"idle long enough to dance", false, true, false, false, "dance"},
      {"a step ends the dance", true, false, false, false, "walk"},
      {"dancing again", false, true, false, false, "dance"},
      {"the stage is cleared", false, false, true, false, "clear"},
      {"failure wins over clear", false, false, true, true, "dead"},
      {"the next stage", false, false, false, false, "idle"},
      {"caught while walking", true, false, false, true, "dead"},
  };
  for (const Row& r : rows) {
    anim->SetBool("moving", r.moving);
    anim->SetFloat("speed", r.moving ? 0.6f : 0.0f);
    anim->SetBool("in", r.in);
    anim->SetBool("clear", r.clear);
    anim->SetBool("dead", r.dead);
    Seconds(0.1f);
    EXPECT_EQ(anim->currentStateName(), r.state) << r.what;
    engine.Frame(kDt);
    EXPECT_EQ(anim->currentStateName(), r.state) << r.what << ", a frame later";
  }
}

// The walk cycle runs at the body's speed, so the feet keep pace with the
// ground: twice the speed, twice the cycles in the same time.
TEST_F(CharacterTemplateTest, WalkCycleFollowsSpeed) {
  float cycles[2] = {0, 0};
  const float speeds[2] = {0.3f, 0.6f};
  for (int i = 0; i < 2; ++i) {
    GameObject* go = Spawn("char/char_00");
    ASSERT_TRUE(go);
    auto* anim = go->GetComponent<Animator>();
    ASSERT_TRUE(anim && anim->controller());
    anim->SetFloat("speed", speeds[i]);
    anim->SetBool("moving", true);
    engine.Frame(kDt);
    ASSERT_EQ(anim->currentStateName(), "walk");
    float start = anim->normalizedTime();
    Seconds(1.0f);
    cycles[i] = anim->normalizedTime() - start;
    engine.DestroyAndDetach(go);
  }
  EXPECT_GT(cycles[0], 1.0f);  // a visible stride even at half speed
  EXPECT_NEAR(cycles[1], 2.0f * cycles[0], 0.05f * cycles[1]);
  EXPECT_LT(cycles[1], 6.0f);  // full speed still reads as steps
}

TEST_F(CharacterTemplateTest, PosesReadAtAGlance) {
  GameObject* go = Spawn("char/char_00");
  ASSERT_TRUE(go);
  auto* anim = go->GetComponent<Animator>();
  ASSERT_TRUE(anim && anim->controller());
  Transform* upper = Part(go, "Ani_model_00");
  Transform* head = Part(go, "Ani_model_00/Ani_00_head");
  Transform* hand_l = Part(go, "Ani_model_00/arm_l/glove");
  Transform* hand_r = Part(go, "Ani_model_00/arm_r/glove");
  Transform* foot_l = Part(go, "Ani_model_00/leg_l/shoe");
  Transform* foot_r = Part(go, "Ani_model_00/leg_r/shoe");
  ASSERT_TRUE(upper && head && hand_l && hand_r && foot_l && foot_r);

  Seconds(0.5f);
  EXPECT_LT(Lean(upper), 1.0f) << "idle stands upright";
  EXPECT_LT(hand_l->position().y, head->position().y);

  anim->SetFloat("speed", 0.6f);
  anim->SetBool("moving", true);
  float stride = 0;
  for (int i = 0; i < 30; ++i) {
    engine.Frame(kDt);
    stride = std::max(stride, std::abs(foot_l->position().z - foot_r->position().z));
  }
  EXPECT_GT(stride, 0.25f) << "the feet part as it walks";

  anim->SetBool("moving", false);
  anim->SetBool("in", true);
  Seconds(0.3f);
  ASSERT_EQ(anim->currentStateName(), "dance");
  EXPECT_GT(std::max(hand_l->position().y, hand_r->position().y), head->position().y) << "dancing raises a hand";

  anim->SetBool("in", false);
  anim->SetBool("clear", true);
  Seconds(0.3f);
  EXPECT_GT(hand_l->position().y, head->position().y) << "the clear pose raises both hands";
  EXPECT_GT(hand_r->position().y, head->position().y);

  anim->SetBool("clear", false);
  anim->SetBool("dead", true);
  Seconds(1.0f);
  EXPECT_GT(Lean(upper), 70.0f) << "the failure pose lies down";
  EXPECT_LT(head->position().y, 0.6f);
}

TEST_F(CharacterTemplateTest, MarkPopsUpWhenOnAndHidesWhenOff) {
  GameObject* go = Spawn("char/exmark");
  ASSERT_TRUE(go);
  auto* anim = go->GetComponent<Animator>();
  ASSERT_TRUE(anim && anim->controller());
  int on = anim->controller()->FindParameter("on");
  ASSERT_GE(on, 0);
  EXPECT_EQ(anim->controller()->parameters[static_cast<size_t>(on)].type, AnimParamType::Bool);
  Transform* mark = Part(go, "mark");
  ASSERT_TRUE(mark);
  auto size = [&] { return mark->lossyScale().y; };

  Seconds(0.2f);
  EXPECT_LT(size(), 0.01f) << "hidden until a guard or the player is startled";
  anim->SetBool("on", true);
  Seconds(0.15f);
  EXPECT_GT(size(), 1.0f) << "it pops larger than its rest size";
  Seconds(0.5f);
  EXPECT_EQ(anim->currentStateName(), "on");
  EXPECT_NEAR(size(), 1.0f, 1e-3f);
  anim->SetBool("on", false);
  Seconds(0.1f);
  EXPECT_LT(size(), 0.01f);
}

}  // namespace
}  // namespace heist
