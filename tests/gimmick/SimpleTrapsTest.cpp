// The simple kinds on their own: hole, weight, spike wall, moving floor,
// goal and pusher.
#include "GimmickFixture.h"
#include "game/gimmick/GimmickAnimate.h"
#include "game/gimmick/GimmickGoal.h"
#include "game/gimmick/GimmickHeavy.h"
#include "game/gimmick/GimmickHole.h"
#include "game/gimmick/GimmickMove.h"
#include "game/gimmick/GimmickSpikeWall.h"

namespace heist {
namespace {

using R = Gimmick::REACTION;

// The gimmicks here are filled by hand without the placer, so each test sets the lists its gimmick
// works on before triggering or stepping it.
class SimpleTrapsTest : public GimmickFixture {
 protected:
  GameObject* Obj(const std::string& name, glm::vec3 pos) {
    GameObject* o = engine.CreateGameObject(name);
    o->transform().SetPosition(pos);
    return o;
  }
  // A hole model whose animator follows "open".
  GameObject* HoleModel() {
    GameObject* o = Obj("hole", {0.0f, 0.0f, 0.0f});
    o->AddComponent<Animator>()->SetController(LiftController());
    return o;
  }
};

TEST_F(SimpleTrapsTest, HoleOpensOnTheButtonAndClosesOnTheFourthStepAfterLeaving) {
  GimmickHole hole;
  GameObject* model = HoleModel();
  hole.target_list = {model};
  // The reaction depends on the hole's state: the same model is harmless while shut and deadly
  // once open.
  EXPECT_EQ(hole.OnTarget(model), R::NONE);
  EXPECT_TRUE(hole.OnTrigger(nullptr, true));
  EXPECT_TRUE(model->GetComponent<Animator>()->GetBool("open"));
  EXPECT_EQ(hole.OnTarget(model), R::FALL_DIE);
  // Leaving only starts the countdown, so nothing is set off and the hole stays deadly until it
  // runs out.
  EXPECT_FALSE(hole.OnTrigger(nullptr, false));
  for (int step = 1; step <= 3; ++step) {
    hole.OnUpdate();
    EXPECT_TRUE(hole.bOpen) << "closed after " << step << " steps";
  }
  hole.OnUpdate();
  EXPECT_FALSE(hole.bOpen);
  EXPECT_FALSE(model->GetComponent<Animator>()->GetBool("open"));
  EXPECT_EQ(hole.OnTarget(model), R::NONE);
}

TEST_F(SimpleTrapsTest, SteppingBackOnWithinFourStepsKeepsTheHoleOpenWithoutASecondOpening) {
  GimmickHole hole;
  hole.target_list = {HoleModel()};
  ASSERT_TRUE(hole.OnTrigger(nullptr, true));
  hole.OnTrigger(nullptr, false);
  // Three updates bring the hole to one step before closing, the latest moment at which stepping
  // back on can still save it.
  hole.OnUpdate();
  hole.OnUpdate();
  hole.OnUpdate();
  EXPECT_FALSE(hole.OnTrigger(nullptr, true)) << "opened a second time";
  // The press answers false because the hole never closed, but it must still cancel the countdown,
  // or the next update would close the hole under the player.
  EXPECT_EQ(hole.cnt_close, 0);
  for (int i = 0; i < 20; ++i) hole.OnUpdate();
  EXPECT_TRUE(hole.bOpen) << "closed while the player stands on the button";
}

TEST_F(SimpleTrapsTest, WeightIsOneShotPressesOnTheTwentiethStepAndIsSafeAfterSixty) {
  GimmickHeavy heavy;
  GameObject* marker = Obj("marker", {2.0f, 0.0f, -3.0f});
  GameObject* weight = Obj("weight", {2.0f, 0.0f, -3.0f});
  // The weight starts hidden, as the placer leaves it, so that its showing on release can be seen.
  weight->SetActive(false);
  heavy.target_list = {marker};
  heavy.heavy_list = {weight};
  glm::vec3 on = marker->transform().position();
  EXPECT_FALSE(heavy.CheckOnTarget(on)) << "crushes before release";
  ASSERT_TRUE(heavy.OnTrigger(nullptr, true));
  EXPECT_TRUE(weight->activeSelf());
  EXPECT_FALSE(heavy.OnTrigger(nullptr, false));
  EXPECT_FALSE(heavy.OnTrigger(nullptr, true)) << "a second press set it off again";
  for (int step = 1; step <= 60; ++step) {
    // Checked before the update, so pass 60 sees the state after 59 updates and is still deadly.
    // The sixtieth update ends it. The spot is deadly from the release on, before the press effect
    // of step 20.
    auto hit = heavy.CheckOnTarget(on);
    ASSERT_TRUE(hit) << step;
    EXPECT_EQ(hit->size(), 1u) << step;
    heavy.OnUpdate();
    EXPECT_EQ(effects.size(), step >= 20 ? 1u : 0u) << step;
  }
  EXPECT_EQ(effects, std::vector<std::string>{"press"});
  EXPECT_FALSE(heavy.CheckOnTarget(on)) << "still deadly after 60 steps";
  EXPECT_FALSE(weight->activeSelf());
  EXPECT_FALSE(marker->activeSelf());
  // The reaction is the same even now that the weight is gone; CheckOnTarget alone decides when it
  // applies.
  EXPECT_EQ(heavy.OnTarget(marker), R::PRESS_DIE);
}

TEST_F(SimpleTrapsTest, FixedTrapsReactAndOnlyTheSpikeWallTouchesThePlayer) {
  GimmickSpikeWall spike;
  GimmickMove floor;
  GimmickGoal goal;
  EXPECT_FALSE(spike.IsEnemyOnly());
  EXPECT_TRUE(floor.IsEnemyOnly());
  // These reactions do not depend on the target, so null will do.
  EXPECT_EQ(spike.OnTarget(nullptr), R::SPIKE_DIE);
  EXPECT_EQ(floor.OnTarget(nullptr), R::FOURCE_MOVE);
  EXPECT_FALSE(goal.OnTrigger(nullptr, true));
  EXPECT_EQ(goal.OnTarget(nullptr), R::NONE);
}

// `expected` is read only when `moved` is true; otherwise the guard's own position is what must
// come back.
struct PushCase {
  const char* what;
  glm::vec3 guard;
  bool moved;
  glm::vec3 expected;
};

// One group: a part at the origin facing +z whose child reaches 1 unit
// forward, so the reach m is 1 and a pushed point lands at z = 1.5.
TEST_F(SimpleTrapsTest, PusherMovesAGuardInFrontOfItsReach) {
  GimmickAnimate pusher;
  GameObject* part = Obj("part", {0.0f, 0.0f, 0.0f});
  GameObject* tip = engine.CreateGameObject("tip", &part->transform());
  tip->transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  pusher.transform_group = {{}, {&part->transform(), &tip->transform()}};  // an empty group is skipped
  // Along z a point is taken from just above -0.5 up to the landing line at 1.5, and sideways at
  // 1.1 but not at 1.125. The push changes z alone: x and the height stay as they were.
  const PushCase cases[] = {
      {"0.4 behind, 1.0 aside", {1.0f, 0.3f, -0.4f}, true, {1.0f, 0.3f, 1.5f}},
      {"0.6 behind", {1.0f, 0.3f, -0.6f}, false, {}},
      {"exactly 0.5 behind", {1.0f, 0.0f, -0.5f}, false, {}},
      {"inside the reach", {-0.5f, 0.0f, 1.2f}, true, {-0.5f, 0.0f, 1.5f}},
      {"beyond the reach", {0.0f, 0.0f, 1.6f}, false, {}},
      {"1.125 aside", {1.125f, 0.0f, 0.5f}, false, {}},
      {"1.1 aside", {-1.1f, 0.0f, 0.5f}, true, {-1.1f, 0.0f, 1.5f}},
  };
  for (const PushCase& c : cases) {
    glm::vec3 out = pusher.GetOuterPos(c.guard);
    glm::vec3 want = c.moved ? c.expected : c.guard;
    EXPECT_NEAR(out.x, want.x, 1e-5) << c.what;
    EXPECT_NEAR(out.z, want.z, 1e-5) << c.what;
    // Compared exactly, since the height is passed through and not computed.
    EXPECT_EQ(out.y, c.guard.y) << c.what;
  }
}

// Turned to face +x, the same rules hold along x.
TEST_F(SimpleTrapsTest, PusherFollowsItsFacingAndGroupsActInTurn) {
  GimmickAnimate pusher;
  GameObject* east = Obj("east", {0.0f, 0.0f, 0.0f});
  east->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  GameObject* north = Obj("north", {0.5f, 0.0f, 0.0f});
  // Each group is a single transform with no child ahead of it, so its reach is 0 and it lands a
  // point 0.5 in front of itself.
  pusher.transform_group = {{&east->transform()}, {&north->transform()}};
  // East moves (-0.2, 0) to x 0.5; north then finds it at its base and
  // moves it to z 0.5.
  glm::vec3 out = pusher.GetOuterPos({-0.2f, 0.0f, 0.0f});
  // An x of 0.5 shows that the result of one group is passed on to the other; starting again from
  // the given point would leave x at -0.2.
  EXPECT_NEAR(out.x, 0.5f, 1e-5);
  EXPECT_NEAR(out.z, 0.5f, 1e-5);
}

TEST_F(SimpleTrapsTest, PusherButtonDrivesStartOnEveryAnimatorOfItsParts) {
  GimmickAnimate pusher;
  GameObject* part = Obj("part", {0.0f, 0.0f, 0.0f});
  GameObject* inner = engine.CreateGameObject("inner", &part->transform());
  for (GameObject* o : {part, inner}) o->AddComponent<Animator>()->SetController(LiftController());
  // Only the outer part is a target, so the inner animator can be reached only by searching the
  // part's children.
  pusher.target_list = {part};
  EXPECT_TRUE(pusher.OnTrigger(nullptr, true));
  EXPECT_TRUE(part->GetComponent<Animator>()->GetBool("start"));
  EXPECT_TRUE(inner->GetComponent<Animator>()->GetBool("start"));
  // Release answers true as well, unlike a hole's: the pusher follows its button both ways and has
  // no countdown.
  EXPECT_TRUE(pusher.OnTrigger(nullptr, false));
  EXPECT_FALSE(inner->GetComponent<Animator>()->GetBool("start"));
}

}  // namespace
}  // namespace heist
