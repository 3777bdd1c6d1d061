// The placer: building kinds from layout nodes and templates, the
// edge-triggered button handling with its reports, reactions by character
// kind, door and pusher colliders in the wall collision, and a node whose
// template is missing.
#include "GimmickFixture.h"
#include "engine/core/Log.h"
#include "game/gimmick/GimmickAnimate.h"
#include "game/gimmick/GimmickDoor.h"
#include "game/gimmick/GimmickHeavy.h"
#include "game/gimmick/GimmickHole.h"
#include "game/gimmick/GimmickLaser.h"
#include "game/gimmick/GimmickTurret.h"

namespace heist {
namespace {

using R = Gimmick::REACTION;

class MapGimmickTest : public GimmickFixture {
 protected:
  MapGimmickTest() {
    PutAllTemplates();
    Step();  // the configuration starts
  }
  // Null both for an empty list and for a last entry of another kind. After a failed AddGimmick it
  // looks at the gimmick placed before, so tests of failures also check the list's size.
  template <typename T>
  T* Last() const {
    return placer->gimmick_list.empty() ? nullptr : dynamic_cast<T*>(placer->gimmick_list.back().get());
  }
  // The door's collider stands across x = 0 at z 0..1 from x -3 to 3.
  bool Blocked() const {
    // Group 1 is where doors and pushers register; the static walls are group 0.
    return Collision().CheckHit({-3.0f, 0.5f, 0.0f}, {3.0f, 0.5f, 0.0f}, 1).has_value();
  }
};

TEST_F(MapGimmickTest, EveryKindIsBuiltWithItsButtonsTargetsAndExtras) {
  // The two lists of the node are its button positions and its target positions, and their order
  // is kept in trigger_list and target_list.
  placer->AddGimmick(Node("hole_00", {0, 0, 0}, {{-5, 0, 0}, {5, 0, 0}}, {{-2, 0, 0}, {2, 0, 0}}), TYPE::TYPE_HOLE, -1);
  auto* hole = Last<GimmickHole>();
  ASSERT_TRUE(hole);
  EXPECT_EQ(hole->trigger_list.size(), 2u);
  EXPECT_EQ(hole->target_list.size(), 2u);
  EXPECT_EQ(hole->trigger_list[1]->transform().position(), glm::vec3(5, 0, 0));

  placer->AddGimmick(Node("heavy_00", {0, 0, 10}, {{3, 0, 10}}, {{0, 0, 12}}), TYPE::TYPE_HEAVY, -1);
  auto* heavy = Last<GimmickHeavy>();
  ASSERT_TRUE(heavy);
  ASSERT_EQ(heavy->heavy_list.size(), 1u);
  EXPECT_FALSE(heavy->heavy_list[0]->activeSelf()) << "the weight shows before release";

  placer->AddGimmick(Node("turret_00", {0, 0, 20}, {{1, 0, 20}}, {{0, 0, 21}, {4, 0, 21}}), TYPE::TYPE_TURRET, -1);
  auto* turret = Last<GimmickTurret>();
  ASSERT_TRUE(turret);
  EXPECT_EQ(turret->target_list.size(), 2u);
  // One pool serves both turret models.
  EXPECT_EQ(turret->bullet_list.size(), 20u);

  Transform* door_node = Node("door_00", {8, 0, 0});
  // The scale has to be on the node before the placer reads it; the built model is expected to
  // carry it over.
  door_node->SetLocalScale({2, 1, 1});
  placer->AddGimmick(door_node, TYPE::TYPE_DOOR, 3);
  auto* door = Last<GimmickDoor>();
  ASSERT_TRUE(door);
  EXPECT_EQ(door->uniq_param, 3);
  // A door node has no buttons: the model itself is both what is approached and what opens.
  EXPECT_EQ(door->trigger_list, door->target_list);
  EXPECT_EQ(door->target_list[0]->transform().localScale(), glm::vec3(2, 1, 1));

  placer->AddGimmick(Node("Laser_5-0", {0, 0, 30}), TYPE::TYPE_LASER, -1);
  ASSERT_TRUE(Last<GimmickLaser>());
  // The size comes from the name, here the 5 in front of the dash.
  EXPECT_EQ(Last<GimmickLaser>()->laser_size, GimmickLaser::LASER_SIZE::SIZE_5);
  EXPECT_EQ(placer->gimmick_list.size(), 5u);
  EXPECT_EQ(placer->gimmick_list[0]->uniq_param, -1);
}

TEST_F(MapGimmickTest, TypesOutsideOneToNineAddNothing) {
  LogCapture log;
  // 0 and 10 lie just outside the valid range. The node has a button and a target, so the kind is
  // all there is to complain about.
  for (int v : {0, 10, -1, 42}) placer->AddGimmick(Node("odd", {0, 0, 0}, {{0, 0, 0}}, {{0, 0, 0}}),
                                                    static_cast<TYPE>(v), -1);
  EXPECT_TRUE(placer->gimmick_list.empty());
  EXPECT_EQ(PlacedCount(), 0);
  EXPECT_EQ(log.Count("MapGimmick: stage T01 node odd: unknown gimmick kind"), 4);
}

// Built and kept, with a line each for what the layout forgot.
TEST_F(MapGimmickTest, AButtonKindWithoutButtonsOrTargetsIsKeptAndNamed) {
  LogCapture log;
  placer->AddGimmick(Node("hole_00", {0, 0, 0}, {}, {{0, 0, 0}}), TYPE::TYPE_HOLE, -1);
  placer->AddGimmick(Node("turret_00", {0, 0, 0}, {{0, 0, 0}}, {}), TYPE::TYPE_TURRET, -1);
  placer->AddGimmick(Node("spike_00", {0, 0, 0}), TYPE::TYPE_SPIKE, -1);
  EXPECT_EQ(placer->gimmick_list.size(), 3u);
  EXPECT_EQ(log.Count("MapGimmick: stage T01 node hole_00: no 'trigger' child"), 1);
  EXPECT_EQ(log.Count("MapGimmick: stage T01 node turret_00: no 'target' child"), 1);
  // The spike wall needs neither child, so it adds no line and the total stays at two.
  EXPECT_EQ(log.Count("MapGimmick:"), 2);
  // The turret's button is on this spot, so it is pressed and then stepped to its first shot with
  // no model to fire from. The hole has no button and stays shut. Neither may trip over its empty
  // list.
  placer->CheckTrigger({0.0f, 0.0f, 0.0f});
  placer->UpdateOne();
  placer->UpdateOne();
  // The hole's target is on this spot too, but a closed hole gives no reaction.
  EXPECT_TRUE(placer->CheckReaction({0.0f, 0.0f, 0.0f}, true).size() == 1u) << "only the spike wall acts";
}

// The model is still looked up under the name's first part.
TEST_F(MapGimmickTest, AnUnknownLaserNameGetsSizeOne) {
  // With the template present, the size is the one thing about this name that the placer can't
  // resolve.
  PutTemplate("Laser_9", "gimmick");
  placer->AddGimmick(Node("Laser_9-2", {0, 0, 0}), TYPE::TYPE_LASER, -1);
  auto* laser = Last<GimmickLaser>();
  ASSERT_TRUE(laser);
  EXPECT_EQ(laser->laser_size, GimmickLaser::LASER_SIZE::SIZE_1);
  // rfind from position 0 is a prefix test, so whatever follows the template's name is left open.
  EXPECT_EQ(laser->target_list[0]->name().rfind("Laser_9", 0), 0u) << laser->target_list[0]->name();
}

TEST_F(MapGimmickTest, OnlyPushNamedAnimsPushButAllRegisterTheirColliders) {
  // The decoration gets a collider as well, so the two nodes differ in whether their name makes
  // them push and not in what they register.
  PutColliderTemplate("deco_01", "gimmick");
  placer->AddGimmick(Node("deco_01-0", {0, 0, 0}, {{-4, 0, 0}}, {{0, 0, 0}}), TYPE::TYPE_ANIM, -1);
  placer->AddGimmick(Node("push_02-1", {0, 0, 10}, {{-4, 0, 10}}, {{0, 0, 10}}), TYPE::TYPE_ANIM, -1);
  ASSERT_EQ(placer->gimmick_list.size(), 2u);
  auto* deco = dynamic_cast<GimmickAnimate*>(placer->gimmick_list[0].get());
  auto* push = dynamic_cast<GimmickAnimate*>(placer->gimmick_list[1].get());
  ASSERT_TRUE(deco && push);
  // An empty transform_group is what keeps a decoration from pushing: GetOuterPos has no group to
  // work through and returns the point unchanged.
  EXPECT_TRUE(deco->transform_group.empty());
  ASSERT_EQ(push->transform_group.size(), 1u);
  // The part first, then its subtree depth first: root, "model", "leaf".
  EXPECT_EQ(push->transform_group[0].size(), 3u);
  // The group points at the transforms of the placed model itself, so pushing follows the part as
  // it moves.
  EXPECT_EQ(push->transform_group[0][0], &push->target_list[0]->transform());
  EXPECT_EQ(Collision().data_list.size(), 2u);
  // Not fixed, because these parts move with their animation and the collision must not hold on to
  // their first place.
  for (const auto& d : Collision().data_list) {
    EXPECT_EQ(d.group_id, 1);
    EXPECT_FALSE(d.isFixed);
  }
  glm::vec3 near_deco{0.0f, 0.0f, 0.2f};
  EXPECT_EQ(placer->GetOuterPos(near_deco), near_deco);
  // The part stands at z 10 and nothing in it reaches further forward, so the point lands 0.5 in
  // front of it, at 10.5.
  EXPECT_NEAR(placer->GetOuterPos({0.0f, 0.0f, 10.2f}).z, 10.5f, 1e-5);
}

TEST_F(MapGimmickTest, DoorAndPusherCollidersBlockWhileShutAndNotOnceMoved) {
  placer->AddGimmick(Node("door_00", {0, 0, 0}), TYPE::TYPE_DOOR, 0);
  placer->AddGimmick(Node("push_02-0", {0, 0, 10}, {{0, 0, 14}}, {{0, 0, 10}}), TYPE::TYPE_ANIM, -1);
  // The controllers must be in place before the triggers below, as they turn the flags set there
  // into movement.
  GiveLiftControllers();
  auto pusher_blocks = [&] { return Collision().CheckHit({-3.0f, 0.5f, 10.0f}, {3.0f, 0.5f, 10.0f}, 1).has_value(); };
  EXPECT_TRUE(Blocked());
  EXPECT_TRUE(pusher_blocks());
  // The same line asked of group 0 finds nothing, so whatever tests only static walls passes
  // through a door.
  EXPECT_FALSE(Collision().CheckHit({-3.0f, 0.5f, 0.0f}, {3.0f, 0.5f, 0.0f}, 0)) << "a door in the static walls";
  // A door starts locked and would ignore the arrival below. The key number 0 matches the last
  // argument given to AddGimmick.
  placer->UnlockDoor(0);
  EXPECT_TRUE(placer->CheckTrigger({0.0f, 0.0f, 2.0f}));
  // Going from z 2 to z 14 also leaves the door's zone; the door has to stay open all the same.
  EXPECT_TRUE(placer->CheckTrigger({0.0f, 0.0f, 14.0f}));
  // Setting the flags moves nothing by itself; the animators need engine steps to carry the
  // colliders away.
  Step(10);
  EXPECT_FALSE(Blocked()) << "the opened door still blocks";
  EXPECT_FALSE(pusher_blocks()) << "the moved pusher part still blocks at its old place";
}

TEST_F(MapGimmickTest, ClearDataForgetsGimmicksModelsAndTheirColliders) {
  placer->AddGimmick(Node("door_00", {0, 0, 0}), TYPE::TYPE_DOOR, 0);
  GameObject* wall = engine.CreateGameObject("wall");
  // A static wall that belongs to no gimmick, so clearing must remove the door's entry and keep
  // this one.
  Collision().AddCollider(wall->AddComponent<BoxCollider>(), true, 0);
  ASSERT_EQ(Collision().data_list.size(), 2u);
  placer->ClearData();
  EXPECT_TRUE(placer->gimmick_list.empty());
  EXPECT_EQ(PlacedCount(), 0);
  ASSERT_EQ(Collision().data_list.size(), 1u) << "a destroyed door stays in the wall collision";
  EXPECT_EQ(Collision().data_list[0].group_id, 0);
  // One more step with the models gone must not reach for them.
  Step();
}

// Locked, unlocked while the player stands in the zone, then left and
// entered again.
TEST_F(MapGimmickTest, ADoorUnlockedInsideItsZoneOpensOnTheNextArrivalAndIsReportedOnce) {
  placer->AddGimmick(Node("door_00", {0, 0, 0}), TYPE::TYPE_DOOR, 2);
  auto* door = Last<GimmickDoor>();
  // The edge of the zone lies between 2.4 and 2.6 from the door.
  const glm::vec3 inside{0.0f, 0.0f, 2.4f}, outside{0.0f, 0.0f, 2.6f};
  // The locked door still notes that the player is inside. That is why the call after the
  // unlocking is no new arrival.
  EXPECT_FALSE(placer->CheckTrigger(inside)) << "a locked door set something off";
  placer->UnlockDoor(1);
  EXPECT_TRUE(door->bLock) << "another door's key unlocked it";
  placer->UnlockDoor(2);
  EXPECT_FALSE(placer->CheckTrigger(inside));
  EXPECT_FALSE(door->bOpen) << "opened without the player arriving";
  EXPECT_TRUE(reported.empty());
  // Leaving resets the zone, so the next call inside counts as an arrival.
  EXPECT_FALSE(placer->CheckTrigger(outside));
  EXPECT_TRUE(placer->CheckTrigger(inside));
  EXPECT_TRUE(door->bOpen);
  EXPECT_EQ(reported, std::vector<TYPE>{TYPE::TYPE_DOOR});
  // A second full round of leaving and arriving: the door is already open, so it answers false and
  // adds no report.
  placer->CheckTrigger(outside);
  EXPECT_FALSE(placer->CheckTrigger(inside)) << "an open door set something off again";
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(MapGimmickTest, TheGoalIsReportedOnEveryArrivalAndSetsNothingOff) {
  placer->AddGimmick(Node("goal_00", {4, 0, 4}), TYPE::TYPE_GOAL, -1);
  // Each round is one arrival, one call while still on the goal 1 unit from its centre, and one
  // call far away that makes the next round an arrival again. Three rounds give three reports,
  // although CheckTrigger answers false each time.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(placer->CheckTrigger({4.0f, 0.0f, 4.0f}));
    EXPECT_FALSE(placer->CheckTrigger({4.0f, 0.0f, 5.0f})) << "staying on it";
    placer->CheckTrigger({9.0f, 0.0f, 9.0f});
  }
  EXPECT_EQ(reported, std::vector<TYPE>(3, TYPE::TYPE_GOAL));
}

// Two buttons 2 apart: a player between them is on both.
TEST_F(MapGimmickTest, TwoButtonsOfOneHoleCallOnTriggerTwiceAndReportTrue) {
  placer->AddGimmick(Node("hole_00", {0, 0, 0}, {{-1, 0, 0}, {1, 0, 0}}, {{0, 0, 6}}), TYPE::TYPE_HOLE, -1);
  auto* hole = Last<GimmickHole>();
  // The first button opens the hole and answers true, the second finds it open and answers false.
  // One true is enough for the whole call, whatever the later buttons say.
  EXPECT_TRUE(placer->CheckTrigger({0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(hole->bOpen);
  // The target is at z 6, well away from the buttons, and the true asks on behalf of a guard,
  // since a hole does not act on the player.
  auto on_hole = placer->CheckReaction({0.0f, 0.0f, 6.0f}, true);
  ASSERT_EQ(on_hole.size(), 1u);
  EXPECT_EQ(on_hole[0].reaction, R::FALL_DIE);
  EXPECT_EQ(on_hole[0].gimmick, hole);
  EXPECT_EQ(on_hole[0].tratget_object, hole->target_list[0]);
  // Leaving calls OnTrigger once, which starts the close.
  EXPECT_FALSE(placer->CheckTrigger({0.0f, 0.0f, 9.0f}));
  // The countdown is at its full length because no update has run since the player left.
  EXPECT_EQ(hole->cnt_close, GimmickHole::kCloseDelay);
  EXPECT_FALSE(hole->bEnterTriger);
}

// A hole that counts its calls and their answers, placed in the list as
// the placer would.
struct CountingHole : GimmickHole {
  // The real hole decides first and its answer is passed on unchanged, so the recording does not
  // alter what the placer sees.
  bool OnTrigger(GameObject* trigger_object, bool bOn) override {
    bool r = GimmickHole::OnTrigger(trigger_object, bOn);
    calls.push_back({trigger_object, bOn, r});
    return r;
  }
  struct Call {
    GameObject* button;
    bool bOn, result;
  };
  std::vector<Call> calls;
};

TEST_F(MapGimmickTest, EachButtonFoundIsOneCallAndLeavingIsOne) {
  auto counting = std::make_unique<CountingHole>();
  // Taken before the move below: the placer's list owns the hole from then on, and this pointer is
  // good as long as the entry stays there.
  CountingHole* hole = counting.get();
  GameObject* left = engine.CreateGameObject("left");
  GameObject* right = engine.CreateGameObject("right");
  right->transform().SetPosition({2.0f, 0.0f, 0.0f});
  // Calls are expected in the order of this list.
  hole->trigger_list = {left, right};
  placer->gimmick_list.push_back(std::move(counting));
  // The player is 1 unit from both buttons, so this arrival makes two calls.
  EXPECT_TRUE(placer->CheckTrigger({1.0f, 0.0f, 0.0f}));
  ASSERT_EQ(hole->calls.size(), 2u);
  EXPECT_EQ(hole->calls[0].button, left);
  EXPECT_TRUE(hole->calls[0].result);
  EXPECT_EQ(hole->calls[1].button, right);
  EXPECT_FALSE(hole->calls[1].result) << "the second button opened the hole again";
  // Still 0.5 from the right button, so the player has not left and no call is due.
  EXPECT_FALSE(placer->CheckTrigger({1.5f, 0.0f, 0.0f}));
  EXPECT_EQ(hole->calls.size(), 2u) << "called again while the player stays";
  placer->CheckTrigger({1.0f, 0.0f, 5.0f});
  ASSERT_EQ(hole->calls.size(), 3u);
  // Leaving belongs to the hole as a whole and not to a button, hence the null and the single call
  // for two buttons.
  EXPECT_EQ(hole->calls[2].button, nullptr);
  EXPECT_FALSE(hole->calls[2].bOn);
}

// Every kind stands on the same spot; an open hole, a falling weight and a
// flying bullet make each one deadly there.
TEST_F(MapGimmickTest, ThePlayerIsTouchedOnlyBySpikeWallsAndLasers) {
  const glm::vec3 spot{0.0f, 0.0f, 0.0f};
  // All four buttons share the place at z -20, so a single CheckTrigger there starts the hole, the
  // weight, the turret and the pusher.
  placer->AddGimmick(Node("hole_00", {0, 0, 0}, {{0, 0, -20}}, {spot}), TYPE::TYPE_HOLE, -1);
  placer->AddGimmick(Node("heavy_00", {0, 0, 0}, {{0, 0, -20}}, {spot}), TYPE::TYPE_HEAVY, -1);
  // The turret stands 0.75 behind the spot because a bullet moves 0.75 in its launch step, which
  // puts it right on the spot when the checks run.
  placer->AddGimmick(Node("turret_00", {0, 0, 0}, {{0, 0, -20}}, {{0, 0, -0.75f}}), TYPE::TYPE_TURRET, -1);
  placer->AddGimmick(Node("movingfloor-0", spot), TYPE::TYPE_MOVE, -1);
  placer->AddGimmick(Node("push_02-0", {0, 0, 0}, {{0, 0, -20}}, {{0, 0, -0.2f}}), TYPE::TYPE_ANIM, -1);
  placer->AddGimmick(Node("door_00", spot), TYPE::TYPE_DOOR, 0);
  placer->AddGimmick(Node("spike_00", spot), TYPE::TYPE_SPIKE, -1);
  placer->AddGimmick(Node("Laser_1-0", spot), TYPE::TYPE_LASER, -1);
  ASSERT_EQ(placer->gimmick_list.size(), 8u);
  placer->CheckTrigger({0.0f, 0.0f, -20.0f});
  placer->UpdateOne();
  placer->UpdateOne();  // the turret fires on its second step

  std::vector<R> player;
  // The player is checked first on purpose: a hit uses up the bullet. The turret acts on guards
  // only, so this pass must leave the bullet for the guard's pass, where its GUN_DIE would
  // otherwise be missing.
  for (const auto& r : placer->CheckReaction(spot, false)) player.push_back(r.reaction);
  EXPECT_EQ(player, (std::vector<R>{R::SPIKE_DIE, R::GUN_DIE}));
  std::vector<R> guard;
  for (const auto& r : placer->CheckReaction(spot, true)) guard.push_back(r.reaction);
  // In the order of placing: hole, weight, turret, floor, spike wall, laser. The pusher and the
  // door give no reaction, and the two GUN_DIE come from the turret and the laser.
  EXPECT_EQ(guard, (std::vector<R>{R::FALL_DIE, R::PRESS_DIE, R::GUN_DIE, R::FOURCE_MOVE, R::SPIKE_DIE, R::GUN_DIE}));
}

// Laser_7 is not in the table: the line names stage and node, no model of
// the laser stays behind, and the nodes after it build.
TEST_F(MapGimmickTest, AMissingTemplateIsOneLineAndLeavesTheGimmickOutWhole) {
  // Set before the nodes are added, since the log lines take the stage's name from here.
  config->stage_id = "X006";
  LogCapture log;
  placer->AddGimmick(Node("spike_00", {0, 0, 0}), TYPE::TYPE_SPIKE, -1);
  // Counted after the spike wall, so the three failures are measured against a stage that already
  // holds a model.
  const int before = PlacedCount();
  placer->AddGimmick(Node("Laser_7-2", {0, 0, 4}), TYPE::TYPE_LASER, -1);
  // The turret's own template is still there and only its bullets are missing, so the failure can
  // come after part of the gimmick exists. Those parts have to go again.
  manager->RemoveResource("bullet", "gimmick");
  placer->AddGimmick(Node("turret_00", {0, 0, 8}, {{2, 0, 8}}, {{0, 0, 9}}), TYPE::TYPE_TURRET, -1);
  manager->RemoveResource("push_02", "gimmick");
  placer->AddGimmick(Node("push_02-0", {0, 0, 12}, {{2, 0, 12}}, {{0, 0, 12}}), TYPE::TYPE_ANIM, -1);
  EXPECT_EQ(PlacedCount(), before) << "a half-built gimmick left models behind";
  placer->AddGimmick(Node("Laser_3-0", {0, 0, 16}), TYPE::TYPE_LASER, -1);
  Step();
  EXPECT_EQ(log.Count("MapGimmick: stage X006 node Laser_7-2: template 'Laser_7' (gimmick) is not loaded"), 1);
  EXPECT_EQ(log.Count("MapGimmick: stage X006 node turret_00: template 'bullet' (gimmick) is not loaded"), 1);
  EXPECT_EQ(log.Count("MapGimmick: stage X006 node push_02-0: template 'push_02' (gimmick) is not loaded"), 1);
  // Exactly one line per failure; the nodes that build add none.
  EXPECT_EQ(log.Count("MapGimmick:"), 3);
  // The spike wall and the last laser; the three failures left no entry.
  ASSERT_EQ(placer->gimmick_list.size(), 2u);
  EXPECT_TRUE(Last<GimmickLaser>());
  EXPECT_EQ(PlacedCount(), before + 1);
  EXPECT_TRUE(Collision().data_list.empty()) << "the failed pusher registered a collider";
}

}  // namespace
}  // namespace heist
