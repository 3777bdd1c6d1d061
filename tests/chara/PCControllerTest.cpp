// The player controller: creation from the loaded templates, walking by
// touch or keys, the idle dance, the finished poses and the input switch.
#include "CharaFixture.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceManager.h"
#include "game/chara/PCController.h"
#include "game/chara/VJoyStickMoveInput.h"

#include <cmath>

namespace heist {
namespace {

// Fixture that fills a ResourceManager with hand-made templates and then drives a PCController by
// hand. Running takes a controller through Setup, SetStartState and the first UpdateOne; Step then
// pairs an engine frame with one more update. The tests read the result back from the model's
// transform, the animator's flags and the controller's public counters.
class PCControllerTest : public CharaFixture {
 protected:
  PCControllerTest() {
    GameObject* core = engine.CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    manager = core->AddComponent<ResourceManager>();
  }

  // The controller's object as the play scene builds it: the inputs first.
  PCController* MakeController() {
    // The three inputs sit on the controller's own object, so they exist without a model and
    // before Setup.
    GameObject* obj = engine.CreateGameObject("PCController");
    obj->AddComponent<RelativePosMoveInput>();
    obj->AddComponent<TargetCenterMoveInput>();
    obj->AddComponent<VJoyStickMoveInput>();
    return obj->AddComponent<PCController>();
  }

  // Skips real loading: the entry gets its asset and the SUCCESS state directly, so Setup finds
  // the template at once. Ownership of the root passes to the asset, and a caller that needs the
  // template again must build a new one.
  void Put(const std::string& key, const std::string& group, std::unique_ptr<GameObject> root) {
    auto asset = std::make_shared<TemplateAsset>();
    asset->root = std::move(root);
    RESOURCE* r = manager->AddEntry(key, group);
    r->asset = asset;
    r->state = RESOURCE::STATE::SUCCESS;
  }
  // A player template: an animated upper body "Ani_model_00" off the
  // model's origin, and a head.
  std::unique_ptr<GameObject> PlayerTemplate() {
    auto root = engine.CreateDetached("c0001");
    auto* upper = engine.CreateGameObject("Ani_model_00", &root->transform());
    // The offsets are chosen to show in the shadow test. Setup turns the model by 180 degrees, so
    // local z +0.25 becomes world -0.25 and a player at z -9.5 gets its shadow at -9.75. The
    // height of 0.5 must not reach the shadow, which stays at y 0.
    upper->transform().SetLocalPosition({0.0f, 0.5f, 0.25f});
    // The flags that the tests read with GetBool have to be declared here, as the templates have
    // no other source of parameters.
    upper->AddComponent<Animator>()->SetController(Controller({"speed", "moving", "in", "clear", "dead"}));
    engine.CreateGameObject("Ani_00_head", &upper->transform());
    return root;
  }
  std::unique_ptr<GameObject> MarkTemplate() {
    auto root = engine.CreateDetached("exmark");
    // The animator hangs on a child and not on the root, so the controller has to search below the
    // mark's root to set "on".
    auto* inner = engine.CreateGameObject("mark", &root->transform());
    inner->AddComponent<Animator>()->SetController(Controller({"on"}));
    return root;
  }
  void PutAll() {
    Put("c0001", "char", PlayerTemplate());
    Put("shadow", "eff", engine.CreateDetached("shadow"));
    Put("exmark", "eff", MarkTemplate());
  }
  // A controller with its player at `start`, running.
  PCController* Running(glm::vec3 start = {3.0f, 0.0f, -3.0f}) {
    // Templates go in before Setup, which builds the model from them. The single update at the end
    // uses up the START state without counting as a standing step, so a test's first Step is
    // already a full RUN step.
    PutAll();
    PCController* pc = MakeController();
    pc->Setup(start);
    pc->SetStartState();
    pc->UpdateOne();  // START -> RUN
    return pc;
  }
  void Step(PCController* pc, int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The frame comes first so that a key set just before Step already acts in that same step.
      engine.Frame(1.0f / 60.0f);  // input polling
      pc->UpdateOne();
    }
  }
  static glm::vec3 Pos(PCController* pc) { return pc->character.model->transform().position(); }
  static float FacingYaw(PCController* pc) {
    glm::vec3 f = pc->character.model->transform().forward();
    // Gives 0 for +Z, 90 for +X and either +180 or -180 for -Z. The two signs mean the same
    // facing, so tests of a player turned to the camera compare the absolute value.
    return glm::degrees(std::atan2(f.x, f.z));
  }
  // Dereferences without a check, so use it just where the player template carries an Animator.
  Animator& Anim(PCController* pc) { return *pc->character.anim; }

  ResourceManager* manager = nullptr;
};

TEST_F(PCControllerTest, SetupMakesModelShadowAndMarkFromTheLoadedTemplates) {
  PutAll();
  PCController* pc = MakeController();
  pc->Setup({3.5f, 0.0f, -9.5f});
  BasicCharacter& c = pc->character;
  ASSERT_TRUE(c.model && c.shadow && pc->eff_exmark);
  EXPECT_EQ(c.model->transform().parent(), pc->transform());
  EXPECT_EQ(pc->eff_exmark->transform().parent(), pc->transform());
  EXPECT_EQ(c.model->transform().position(), glm::vec3(3.5f, 0.0f, -9.5f));
  EXPECT_NEAR(std::abs(FacingYaw(pc)), 180.0f, 1e-3f);  // facing the camera
  EXPECT_EQ(c.check_wall_num, 8);
  EXPECT_FLOAT_EQ(c.check_wall_distance, 1.0f);
  EXPECT_FLOAT_EQ(c.wall_dir_param, -0.3f);
  EXPECT_TRUE(c.bCheckWall);
  ASSERT_NE(c.anim, nullptr);
  // This pointer is static and outlives the controller, so it has to follow the current model;
  // ClearData sets it back to null.
  EXPECT_EQ(TargetCenterMoveInput::target_transform, &c.model->transform());
  // The shadow sits under the upper body, which the turn put at z - 0.25.
  ASSERT_NE(pc->shadow_upper, nullptr);
  // No SetStartState has run yet, so the shadow must already be right in the state that Setup
  // leaves behind.
  pc->UpdateOne();
  glm::vec3 s = c.shadow->transform().position();
  EXPECT_NEAR(s.x, 3.5f, 1e-4f);
  EXPECT_NEAR(s.y, 0.0f, 1e-6f);
  EXPECT_NEAR(s.z, -9.75f, 1e-4f);
}

TEST_F(PCControllerTest, ThePackagedTemplatesMakeAPlayer) {
  for (auto [path, key, group] : {std::tuple{"char/char_00", "c0001", "char"},
                                  std::tuple{"char/CircleShadow", "shadow", "eff"},
                                  std::tuple{"char/exmark", "exmark", "eff"}}) {
    AssetPtr a = AssetLoader::Of(engine).LoadNow(path);
    ASSERT_TRUE(a && a->As<TemplateAsset>()) << path;
    // Put would wrap a bare root in a new asset; here the loaded asset itself goes into the entry.
    RESOURCE* r = manager->AddEntry(key, group);
    r->asset = a;
    r->state = RESOURCE::STATE::SUCCESS;
  }
  PCController* pc = MakeController();
  pc->Setup({1.0f, 0.0f, -1.0f});
  ASSERT_TRUE(pc->character.model && pc->character.shadow && pc->eff_exmark);
  EXPECT_FALSE(pc->character.model->GetComponentsInChildren<MeshRenderer>().empty());
}

TEST_F(PCControllerTest, AMissingTemplateIsOneLineNamingItAndPlayGoesOn) {
  LogCapture log;
  Put("shadow", "eff", engine.CreateDetached("shadow"));
  Put("exmark", "eff", MarkTemplate());
  PCController* pc = MakeController();
  pc->Setup({1.0f, 0.0f, -1.0f});
  EXPECT_EQ(log.Count("\"c0001\""), 1);
  EXPECT_TRUE(log.Contains("template \"c0001\" of group \"char\" is not in the loaded resources"));
  EXPECT_EQ(pc->character.model, nullptr);
  pc->SetStartState();
  Step(pc, 3);
  pc->SetCompleteState();
  pc->SetFailState();
  Step(pc, 3);
  // Still one line after six updates and both finished states: a null model is tolerated on these
  // paths and is not reported again.
  EXPECT_EQ(log.Count("\"c0001\""), 1);
}

TEST_F(PCControllerTest, AModelWithoutAnimatorIsOneLineAndStillWalks) {
  LogCapture log;
  // A bare root has neither an animator nor the "Ani_model_00" child, so walking and the finished
  // pose must do without both.
  Put("c0001", "char", engine.CreateDetached("c0001"));
  Put("shadow", "eff", engine.CreateDetached("shadow"));
  Put("exmark", "eff", MarkTemplate());
  PCController* pc = MakeController();
  pc->Setup({1.0f, 0.0f, -1.0f});
  pc->Setup({1.0f, 0.0f, -1.0f});  // the model stands: nothing new to report
  EXPECT_EQ(log.Count("the player model \"c0001\" has no animator"), 1);
  pc->SetStartState();
  pc->UpdateOne();
  engine.input().SetKey(KeyCode::Right, true);
  Step(pc);
  EXPECT_NEAR(Pos(pc).x, 1.15f, 1e-5f);
  pc->SetCompleteState();
  Step(pc);
}

// The axes are compared separately. A normalised diagonal would move about 0.106 on each axis
// instead of 0.15 and fail.
TEST_F(PCControllerTest, KeysWalkAtTheHighSpeedAndDiagonalsAreNotNormalised) {
  struct Case {
    std::vector<KeyCode> keys;
    glm::vec3 step;
  };
  const Case cases[] = {
      {{KeyCode::Right}, {0.15f, 0, 0}},
      {{KeyCode::W}, {0, 0, 0.15f}},
      {{KeyCode::Up, KeyCode::S}, {0, 0, -0.15f}},     // down wins
      {{KeyCode::A, KeyCode::Right}, {0.15f, 0, 0}},   // right wins
      {{KeyCode::D, KeyCode::Up}, {0.15f, 0, 0.15f}},  // about 0.212 a step
  };
  for (const Case& c : cases) {
    PCController* pc = Running();
    for (KeyCode k : c.keys) engine.input().SetKey(k, true);
    glm::vec3 before = Pos(pc);
    Step(pc);
    glm::vec3 d = Pos(pc) - before;
    EXPECT_NEAR(d.x, c.step.x, 1e-5f) << KeyName(c.keys[0]);
    EXPECT_NEAR(d.z, c.step.z, 1e-5f) << KeyName(c.keys[0]);
    // All cases share one engine, so a key left down would steer the next controller. ClearData
    // runs before the object goes, and the map is emptied because the next Running puts its
    // entries in afresh.
    for (KeyCode k : c.keys) engine.input().SetKey(k, false);
    pc->ClearData();
    engine.DestroyAndDetach(pc->gameObject());
    manager->resource_map.clear();
  }
}

TEST_F(PCControllerTest, ATapTooSmallToCountFallsBackToTheKeys) {
  PCController* pc = Running();
  heist::Touch t;
  t.position = {500, 500};
  engine.input().touches = {t};
  // The touch is first seen at its starting point, and the drag is measured from there: 5 pixels
  // after the first shift, 5 + 49 = 54 after the second.
  Step(pc);
  engine.input().touches[0].position.x += 5;  // a 5-pixel drag: under the 0.125 threshold
  glm::vec3 before = Pos(pc);
  Step(pc);
  EXPECT_FALSE(pc->moveInput->isTouch());
  EXPECT_EQ(Pos(pc), before);  // no keys: the player stands
  // The finger is still down here, so a touch below the threshold must not block the keys.
  engine.input().SetKey(KeyCode::Left, true);
  Step(pc);
  EXPECT_NEAR(Pos(pc).x - before.x, -0.15f, 1e-5f);
  // With the key released, the step to the right below can come from the touch alone.
  engine.input().SetKey(KeyCode::Left, false);
  engine.input().touches[0].position.x += 49;  // 54 pixels: full deflection to the right
  before = Pos(pc);
  Step(pc);
  EXPECT_NEAR(Pos(pc).x - before.x, 0.15f, 1e-5f);
}

TEST_F(PCControllerTest, SixtyOneStandingStepsInTotalStartTheDanceAndMovingEndsIt) {
  PCController* pc = Running();
  Step(pc, 30);
  engine.input().SetKey(KeyCode::Right, true);
  Step(pc, 5);  // moving does not reset the count
  engine.input().SetKey(KeyCode::Right, false);
  Step(pc, 30);
  EXPECT_EQ(pc->wait_cnt, 60);  // 30 + 30 standing steps
  EXPECT_FALSE(pc->character.b_dancing);
  // Standing step 61 starts the dance and zeroes the count within the same update.
  Step(pc);
  EXPECT_TRUE(pc->character.b_dancing);
  EXPECT_EQ(pc->wait_cnt, 0);
  EXPECT_TRUE(Anim(pc).GetBool("in"));
  // A hundred steps is well past 61, so a count that kept running while dancing would show up
  // here.
  Step(pc, 100);  // dancing stops the count
  EXPECT_TRUE(pc->character.b_dancing);
  EXPECT_EQ(pc->wait_cnt, 0);
  engine.input().SetKey(KeyCode::Up, true);
  Step(pc);
  EXPECT_FALSE(pc->character.b_dancing);
  EXPECT_FALSE(Anim(pc).GetBool("in"));
  EXPECT_TRUE(Anim(pc).GetBool("moving"));
}

TEST_F(PCControllerTest, FailureSetsDeadAndTurnsThePlayerToTheCamera) {
  PCController* pc = Running();
  engine.input().SetKey(KeyCode::Right, true);
  Step(pc, 30);
  engine.input().SetKey(KeyCode::Right, false);
  EXPECT_NEAR(FacingYaw(pc), 90.0f, 1.0f);
  // Failure shares STATE::COMPLETE with success; the pair of flags, dead set and clear unset,
  // tells them apart.
  pc->SetFailState();
  EXPECT_EQ(pc->state, PCController::STATE::COMPLETE);
  EXPECT_TRUE(Anim(pc).GetBool("dead"));
  EXPECT_FALSE(Anim(pc).GetBool("clear"));
  engine.input().SetKey(KeyCode::Right, true);  // no more walking in this state
  glm::vec3 at = Pos(pc);
  Step(pc, 60);
  EXPECT_EQ(Pos(pc), at);
  // The counter rises by one per update in this state, even with a walking key held down.
  EXPECT_EQ(pc->complete_cnt, 60);
  EXPECT_NEAR(std::abs(FacingYaw(pc)), 180.0f, 0.5f);
}

TEST_F(PCControllerTest, StatesDriveTheClearFlag) {
  PCController* pc = Running();
  EXPECT_EQ(pc->state, PCController::STATE::RUN);
  pc->SetCompleteState();
  EXPECT_TRUE(Anim(pc).GetBool("clear"));
  EXPECT_EQ(pc->complete_cnt, 0);
  pc->SetEndState();
  EXPECT_EQ(pc->state, PCController::STATE::END);
  EXPECT_FALSE(Anim(pc).GetBool("clear"));
  pc->SetVisibleExMark(true);
  EXPECT_TRUE(pc->eff_exmark->activeSelf());
  EXPECT_TRUE(pc->eff_exmark->GetComponentInChildren<Animator>()->GetBool("on"));
  // Showing the mark also moves it to where the player stands.
  EXPECT_EQ(pc->eff_exmark->transform().position(), Pos(pc));
  pc->SetVisibleExMark(false);
  EXPECT_FALSE(pc->eff_exmark->activeSelf());
  // The mark is inactive by now, hence the true argument to the search. Its flag has to be cleared
  // as well as the object hidden.
  EXPECT_FALSE(pc->eff_exmark->GetComponentInChildren<Animator>(true)->GetBool("on"));
}

TEST_F(PCControllerTest, ChangeInputThreeTimesComesBackWithOneInputEnabled) {
  PCController* pc = MakeController();
  auto* label = engine.CreateGameObject("label")->AddComponent<Text>();
  // Searches anew on each call, so it sees the flags as they are after the latest ChangeInput.
  auto enabled = [&] {
    std::vector<MoveInput*> on;
    for (MoveInput* m : pc->gameObject()->GetComponentsInChildren<MoveInput>())
      if (m->b_enable_input) on.push_back(m);
    return on;
  };
  ASSERT_EQ(enabled().size(), 1u);
  EXPECT_NE(dynamic_cast<RelativePosMoveInput*>(enabled()[0]), nullptr);
  // The modes form a ring: RELATIVE, TARGET, VSTICK and back to RELATIVE. The old input must be
  // switched off at each change, or two would be enabled at once.
  const std::pair<PCController::INPUT_MODE, const char*> steps[] = {
      {PCController::INPUT_MODE::TARGET, "入力切替：キャラ中心"},
      {PCController::INPUT_MODE::VSTICK, "入力切替：仮想スティック"},
      {PCController::INPUT_MODE::RELATIVE, "入力切替：相対位置"},
  };
  for (const auto& [mode, text] : steps) {
    pc->ChangeInput(label);
    EXPECT_EQ(pc->inputMode, mode);
    EXPECT_EQ(label->text, text);
    ASSERT_EQ(enabled().size(), 1u) << text;
    EXPECT_EQ(enabled()[0], pc->moveInput) << text;
  }
  EXPECT_NE(dynamic_cast<RelativePosMoveInput*>(pc->moveInput), nullptr);
  pc->ChangeInput(nullptr);  // no label is fine
  EXPECT_EQ(pc->inputMode, PCController::INPUT_MODE::TARGET);
}

TEST_F(PCControllerTest, ClearDataLeavesNoChildrenAndAFreshBody) {
  PCController* pc = Running();
  // Both values are set by hand to differ from a fresh controller, so the checks below can tell a
  // real reset from fields that were never touched.
  pc->wait_cnt = 12;
  pc->character.b_dancing = true;
  pc->ClearData();
  // Checked before the next frame runs, so the children must be detached at once and not at some
  // later clean-up.
  EXPECT_EQ(pc->transform()->childCount(), 0);
  EXPECT_EQ(pc->character.model, nullptr);
  EXPECT_FALSE(pc->character.b_dancing);
  EXPECT_EQ(pc->eff_exmark, nullptr);
  EXPECT_EQ(pc->wait_cnt, 0);
  EXPECT_EQ(TargetCenterMoveInput::target_transform, nullptr);
  engine.Frame(1.0f / 60.0f);
  // No templates are put in again: ClearData must leave the manager's entries usable for the next
  // Setup.
  pc->Setup({2.0f, 0.0f, -2.0f});  // the next stage
  ASSERT_NE(pc->character.model, nullptr);
  EXPECT_EQ(Pos(pc), glm::vec3(2.0f, 0.0f, -2.0f));
}

}  // namespace
}  // namespace heist
