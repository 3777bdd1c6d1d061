// The stage referee: when a stage clears and fails, what guards do in
// traps, which treasures show when, keys and doors, the program effects'
// log line and sounds, and that teardown leaves the wall collision with no
// piece of a destroyed object.
#include "StageFixture.h"

#include "engine/ui/Button.h"
#include "game/effect/EffectEvent.h"
#include "game/gimmick/GimmickDoor.h"

#include <glm/geometric.hpp>

#include <set>

namespace heist {
namespace {

using R = Gimmick::REACTION;
using DIE = NpcAI::DIE_REACTION;

// Plays small stages built by hand and checks what the stage referee decides about them. A test
// places guards, treasures, doors or keys under the layout, calls Begin, then causes events by
// calling Die, FailStage or the map objects' callback, or by adding traps and running steps.
// Results are read from the stage's own fields, the states of guards and objects, the log and the
// null audio backend. Tests that play several stages in a row call ClearData, run a frame and,
// where they place things anew, create a new layout first.
class GameStageTest : public StageFixture {
 protected:
  // Far from the player's start, so only the traps a test puts there touch
  // anything.
  glm::vec3 Away(float dx) const { return {40.0f + dx, 0.0f, 40.0f}; }

  // Reports object n of type t as taken by calling the callback directly, so no player has to walk
  // there. n is the object's index within its type.
  void Take(OBJ_TYPE t, int n) { objects()->action_callback(t, n); }
};

// A stage with an empty treasure list must not count as one with every treasure taken, neither
// without guards nor after its only guard has died.
TEST_F(GameStageTest, StageWithoutTreasuresNeverClears) {
  for (bool with_guard : {false, true}) {
    if (with_guard) Place("Npc", "npc_a", Away(0));
    Begin();
    if (with_guard) Guard(0)->Die(DIE::FALL);
    for (int i = 0; i < 5; ++i) stage->Run();
    EXPECT_FALSE(stage->b_finish) << with_guard;
    EXPECT_TRUE(stage->treasure_list.empty());
    stage->ClearData();
    Frame();
    // The teardown removes everything under info, the old layout included, so the next pass needs
    // a new root to place things in.
    layout = engine.CreateGameObject("stageinfo_T", info->transform());
  }
}

// No stage step is run after Begin, so the clear must come from the callback that takes the last
// treasure. The guard is never touched and must still be in RUN.
TEST_F(GameStageTest, LastTreasureClearsWhileGuardsLive) {
  Place("Npc", "npc_a", Away(0));
  Place("Treasure", "tr_01", Away(5));
  Place("Treasure", "tr_02", Away(8));
  Begin();
  ASSERT_EQ(stage->treasure_list.size(), 2u);
  Take(OBJ_TYPE::TREASURE, 0);
  Take(OBJ_TYPE::TREASURE, 0);  // the same one again is no second treasure
  EXPECT_FALSE(stage->b_finish);
  Take(OBJ_TYPE::TREASURE, 1);
  EXPECT_TRUE(stage->b_finish);
  EXPECT_EQ(Guard(0)->State(), NpcAI::STATE::RUN);
  EXPECT_EQ(Plays("stage_clear"), 1u);
  EXPECT_EQ(stage->gameover_count, 0);
}

// Whichever result comes first sets b_finish, and the later one must then change nothing: no
// failure counted, no second sound, no other screen. All four pairs of screen and order are run,
// the first two without a front screen.
TEST_F(GameStageTest, FailureAndClearInOneStepFirstOneWins) {
  FrontScreen* front = nullptr;
  for (bool with_screen : {false, true}) {
    if (with_screen) front = AddFrontScreen();
    for (bool fail_first : {false, true}) {
      SCOPED_TRACE(testing::Message() << "screen " << with_screen << " fail first " << fail_first);
      if (front) front->HideAllScreen();
      Place("Treasure", "tr_01", Away(5));
      Begin();
      // The failure count outlives ClearData, so each pass sets it back by hand.
      stage->gameover_count = 0;
      if (fail_first) stage->FailStage();
      Take(OBJ_TYPE::TREASURE, 0);
      if (!fail_first) stage->FailStage();
      EXPECT_TRUE(stage->b_finish);
      EXPECT_EQ(stage->gameover_count, fail_first ? 1 : 0);
      EXPECT_EQ(Plays("scream"), fail_first ? 1u : 0u);
      EXPECT_EQ(Plays("stage_clear"), fail_first ? 0u : 1u);
      if (front) {
        EXPECT_EQ(front->IsEnableFailStage(), fail_first);
        EXPECT_EQ(front->IsEnableCompleteStage(), !fail_first);
      }
      stage->ClearData();
      Frame();
      // Without this the sounds of one pass would be counted in the next.
      audio->ClearCalls();
      layout = engine.CreateGameObject("stageinfo_T", info->transform());
    }
  }
}

TEST_F(GameStageTest, NextStageIsOfferedFromTheConfiguredFailureOn) {
  FrontScreen* front = AddFrontScreen();
  ASSERT_NE(front, nullptr);
  // A button that does not exist counts as not offered, and so does one hidden by an inactive
  // parent.
  auto offered = [&] {
    Button* b = front->GetButton("CommonButton_SkipMission");
    return b && b->gameObject()->activeInHierarchy();
  };
  // No settings record: the default 0 offers it at once.
  Begin();
  stage->FailStage();
  EXPECT_TRUE(offered());

  // With the limit at 3, the first two failures hide the button and the third and fourth show it,
  // which gives false, false, true, true.
  SETTING_DATA data;
  data.gameover_nextstage_ad_count = 3;
  settings->data = data;
  stage->gameover_count = 0;
  std::vector<bool> seen;
  for (int i = 0; i < 4; ++i) {
    // A retry tears the stage down and sets it up again; the count stays.
    stage->ClearData();
    Frame();
    front->HideAllScreen();
    stage->InitStageStart();
    stage->FailStage();
    seen.push_back(offered());
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(stage->gameover_count, 4);
}

TEST_F(GameStageTest, PlayerInATrapOrCaughtFailsUnlessNoDead) {
  for (bool no_dead : {false, true}) {
    Begin();
    config->no_dead = no_dead;
    stage->gameover_count = 0;
    // The trap is put where the player's model stands, so a single step is enough to catch it.
    AddTrap(R::SPIKE_DIE, pc->character.model->transform().position(), false);
    stage->Run();
    EXPECT_EQ(stage->b_finish, !no_dead) << no_dead;
    EXPECT_EQ(stage->gameover_count, no_dead ? 0 : 1) << no_dead;
    config->no_dead = false;
    stage->ClearData();
    Frame();
    layout = engine.CreateGameObject("stageinfo_T", info->transform());
  }
}

// Both results of one step apply in order: each death's effect plays and
// the last death decides how the guard is shown dying.
TEST_F(GameStageTest, GuardInTwoDeadlyTrapsTakesBothResultsInOrder) {
  struct Case {
    R first, second;
    DIE want;
    int biribiri, waw;  // plays of each program effect
  };
  // GUN_DIE brings biribiri and SPIKE_DIE brings waw, while the other three results bring neither.
  // In the third case both play, yet the guard ends with DIE::SPIKE because that result came last.
  const Case cases[] = {{R::FALL_DIE, R::GUN_DIE, DIE::GUN, 1, 0},
                        {R::SPIKE_DIE, R::FALL_DIE, DIE::FALL, 0, 1},
                        {R::GUN_DIE, R::SPIKE_DIE, DIE::SPIKE, 1, 1},
                        {R::PRESS_DIE, R::STOP_DIE, DIE::STOP, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.first));
    Place("Npc", "npc_a", Away(0));
    Begin();
    // Starts capturing after Begin, so only lines logged from here on are counted.
    LogCapture log;
    AddTrap(c.first, GuardPos(0));
    // Both traps cover the guard's position, so the one Run below has to deal with two results for
    // the same guard.
    AddTrap(c.second, GuardPos(0));
    stage->Run();
    EXPECT_EQ(Guard(0)->State(), NpcAI::STATE::DIE);
    EXPECT_EQ(Guard(0)->die_reaction, c.want);
    // Each program effect writes one log line, so the number of lines equals the sum of the two
    // effects.
    EXPECT_EQ(log.Count("CallbackPlayProgramEffect"), c.biribiri + c.waw);
    EXPECT_EQ(Plays("biribiri"), static_cast<size_t>(c.biribiri));
    EXPECT_EQ(Plays("waw"), static_cast<size_t>(c.waw));
    stage->ClearData();
    Frame();
    audio->ClearCalls();
    layout = engine.CreateGameObject("stageinfo_T", info->transform());
  }
}

TEST_F(GameStageTest, GuardOutOfPlayIsNotExamined) {
  Place("Npc", "npc_a", Away(0));
  Begin();
  AddTrap(R::FALL_DIE, GuardPos(0));
  // The state is forced by hand while the guard stands in a deadly trap. If the step examined it
  // all the same, it would end in DIE.
  Guard(0)->state = NpcAI::STATE::START;
  stage->Run();
  EXPECT_EQ(Guard(0)->State(), NpcAI::STATE::START);
}

// A push is counted down by the guard's own updates: four of them take it from 10 to 6. A new push
// while one is running sets the count back to 10; it neither adds up to 16 nor is ignored.
TEST_F(GameStageTest, SecondPushWithinTenStepsRestartsThePush) {
  Place("Npc", "npc_a", Away(0));
  Begin();
  AddTrap(R::FOURCE_MOVE, GuardPos(0));
  stage->Run();
  ASSERT_TRUE(Guard(0)->interrupt.has_value());
  EXPECT_EQ(Guard(0)->interrupt->cnt, GameStage::kPushSteps);
  for (int i = 0; i < 4; ++i) npc->UpdateOne();
  ASSERT_TRUE(Guard(0)->interrupt.has_value());
  EXPECT_EQ(Guard(0)->interrupt->cnt, GameStage::kPushSteps - 4);
  stage->Run();  // still on the pusher
  ASSERT_TRUE(Guard(0)->interrupt.has_value());
  EXPECT_EQ(Guard(0)->interrupt->cnt, GameStage::kPushSteps);
}

TEST_F(GameStageTest, PushCarriesForwardAndDrawsToTheCentreLine) {
  GameObject* pusher = engine.CreateGameObject("pusher");
  pusher->transform().SetPosition({2.0f, 0.0f, 3.0f});
  // A yaw of 90 degrees turns forward to +x, so the centre line runs along x at z = 3 and any
  // drift off it shows in z alone.
  pusher->transform().SetRotation(BasicCharacter::Yaw(90.0f));
  const glm::vec3 f = pusher->transform().forward();
  ASSERT_NEAR(f.x, 1.0f, 1e-5f);
  NpcAIInterrupt push = GameStage::PushInterrupt(*pusher);
  EXPECT_EQ(push.cnt, 10);
  struct Case {
    float z, want_z;  // off the centre line z = 3 (side is -z)
  };
  // The pull to the centre is at most 0.1 a step and stops at the line. From 3.5 the guard comes
  // to 3.4 and from 2.5 to 2.6, but from 3.05 it lands on 3.0; a full 0.1 would carry it past to
  // 2.95.
  for (Case c : {Case{3.05f, 3.0f}, Case{3.5f, 3.4f}, Case{2.5f, 2.6f}, Case{3.0f, 3.0f}}) {
    glm::vec3 p = push.f_move({2.0f, 0.0f, c.z});
    EXPECT_NEAR(p.x, 2.0f + GameStage::kPushStep, 1e-5f) << c.z;
    EXPECT_NEAR(p.z, c.want_z, 1e-5f) << c.z;
    EXPECT_FLOAT_EQ(p.y, 0.0f);
  }
}

TEST_F(GameStageTest, TreasuresShowOnceWhenEveryGuardIsGone) {
  Place("Npc", "npc_a", Away(0));
  Place("Npc", "npc_b", Away(10));
  Place("Treasure", "tr_01", Away(5));
  Place("Treasure", "tr_02", Away(8));
  Begin();
  stage->Run();
  EXPECT_EQ(Treasure(0), STATE::NONE);
  Guard(0)->Die(DIE::FALL);
  stage->Run();
  EXPECT_EQ(Treasure(0), STATE::NONE) << "one guard still stands";
  // One step after the last Die is enough; the treasures do not wait for the dying guard to finish
  // its steps.
  Guard(1)->Die(DIE::FALL);
  stage->Run();
  EXPECT_EQ(Treasure(0), STATE::STAY);
  EXPECT_EQ(Treasure(1), STATE::STAY);
  // A taken treasure is not brought back by the next step's check.
  objects()->map_items[OBJ_TYPE::TREASURE][1].state = STATE::HIDE;
  stage->Run();
  EXPECT_EQ(Treasure(1), STATE::HIDE);
}

// Having no guards counts as all guards gone, but the treasure is shown by the step and not by the
// set-up, so it is still NONE right after Begin.
TEST_F(GameStageTest, WithoutGuardsTreasuresShowFromTheFirstStep) {
  Place("Treasure", "tr_01", Away(5));
  Begin();
  EXPECT_EQ(Treasure(0), STATE::NONE);
  stage->Run();
  EXPECT_EQ(Treasure(0), STATE::STAY);
}

// Treasures are numbered in the order they are collected, not by the digits in their names:
// "tr_02-a" is 0 and "tr_01" is 1. Those held by guards come before the one placed on its own,
// which gets 3.
TEST_F(GameStageTest, GuardHeldTreasuresShowWhenThatGuardDies) {
  Transform* a = Place("Npc", "npc_a", Away(0));
  Child(a, "tr_02-a", Away(1));
  Child(a, "point", Away(2));  // a patrol point, no treasure
  Child(a, "tr_01", Away(3));
  Transform* b = Place("Npc", "npc_b", Away(10));
  Child(b, "tr_03", Away(11));
  Place("Treasure", "tr_04", Away(20));
  Begin();
  ASSERT_EQ(stage->treasure_list.size(), 4u);
  EXPECT_EQ(stage->npc_treasure_map.at(0), (std::vector<int>{0, 1}));
  EXPECT_EQ(stage->npc_treasure_map.at(1), (std::vector<int>{2}));
  Guard(0)->Die(DIE::FALL);
  // The held treasures are checked after the dying has run its course. The <= runs kDieSteps + 1
  // updates, one more than the dying takes. The stage's own step is not run, so only the guard's
  // death can have shown them.
  for (int i = 0; i <= NpcAI::kDieSteps; ++i) npc->UpdateOne();
  EXPECT_EQ(Treasure(0), STATE::STAY);
  EXPECT_EQ(Treasure(1), STATE::STAY);
  EXPECT_EQ(Treasure(2), STATE::NONE) << "its guard lives";
  EXPECT_EQ(Treasure(3), STATE::NONE);
}

// Key n belongs to door n. The doors are gathered in the order of gimmick_list, so the test relies
// on keys and doors both following the order of placement.
TEST_F(GameStageTest, KeyUnlocksOnlyItsDoor) {
  for (float dx : {0.0f, 10.0f}) {
    Transform* door = Place("Door", "door", Away(dx));
    Child(door, "key", Away(dx + 3.0f));
  }
  Begin();
  ASSERT_EQ(stage->key_list.size(), 2u);
  std::vector<GimmickDoor*> doors;
  for (auto& g : gimmicks()->gimmick_list)
    if (auto* d = dynamic_cast<GimmickDoor*>(g.get())) doors.push_back(d);
  ASSERT_EQ(doors.size(), 2u);
  // Unlike treasures, keys are in STAY without any guard dying or any step run by the test.
  EXPECT_EQ(objects()->GetCount(OBJ_TYPE::KEY, STATE::STAY), 2) << "keys show at the start";
  Take(OBJ_TYPE::KEY, 1);
  EXPECT_EQ(stage->key_list, (std::vector<bool>{false, true}));
  EXPECT_TRUE(doors[0]->bLock);
  EXPECT_FALSE(doors[1]->bLock);
  // Taking a key must not count towards clearing the stage.
  EXPECT_FALSE(stage->b_finish);
}

TEST_F(GameStageTest, ProgramEffectLogsItsNameAndPlaysItsSound) {
  struct Case {
    const char* name;
    const char* clip;  // "" for silence
  };
  // Names are matched with their case, so "Waw" is silent although "waw" plays. A name without a
  // sound is still logged.
  const Case cases[] = {{"mofu", "dead_mofu"},
                        {"press", "gimmick_press"},
                        {"item_get", "item_get"},
                        {"warning", "warning"},
                        {"biribiri", "biribiri"},
                        {"waw", "waw"},
                        {"Waw", ""},
                        {"unknown", ""}};
  // Each of the three shared callbacks reaches the stage.
  const std::function<void(const std::string&)> hooks[] = {
      Gimmick::CallbackPlayProgramEffect, EffectEvent::CallbackPlayProgramEffect, MapObject::CallbackPlayProgramEffect};
  int i = 0;
  for (const Case& c : cases) {
    LogCapture log;
    audio->ClearCalls();
    ASSERT_TRUE(hooks[i % 3]);
    // The cases take turns on the three callbacks: "mofu" goes through Gimmick, "press" through
    // EffectEvent, "item_get" through MapObject, then it starts over.
    hooks[i++ % 3](c.name);
    EXPECT_TRUE(log.Contains(std::string("================ CallbackPlayProgramEffect [") + c.name + "]")) << c.name;
    size_t plays = 0;
    // Counts plays of any clip, so a wrong or extra sound is noticed as well as a missing one.
    for (const AudioCall& call : audio->calls()) plays += call.op == AudioCall::Op::Play;
    EXPECT_EQ(plays, *c.clip ? 1u : 0u) << c.name;
    if (*c.clip) {
      EXPECT_EQ(Plays(c.clip), 1u) << c.name;
    }
  }
  audio->ClearCalls();
  MapObject::CallbackPlayProgramEffect("foot");
  // "foot" may play any one of the three footstep clips, so only their sum is fixed.
  EXPECT_EQ(Plays("foot_01") + Plays("foot_02") + Plays("foot_03"), 1u);
}

TEST_F(GameStageTest, TeardownLeavesNoColliderOfADestroyedObject) {
  Transform* door = Place("Door", "door", Away(0));
  Child(door, "key", Away(3));
  Place("Npc", "npc_a", Away(10));
  Begin();
  // A reference, not a copy, so the checks after ClearData see the list as the teardown left it.
  auto& list = config->wall_collision->data_list;
  ASSERT_FALSE(list.empty());
  stage->ClearData();
  Frame();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(info->transform()->childCount(), 0);
  EXPECT_TRUE(npc->npcList.empty());
  EXPECT_EQ(pc->character.model, nullptr);

  // The next stage's list holds only colliders of live objects.
  layout = engine.CreateGameObject("stageinfo_T", info->transform());
  Transform* door2 = Place("Door", "door", Away(0));
  Child(door2, "key", Away(3));
  Begin();
  std::set<const BoxCollider*> live;
  for (BoxCollider* c : map->gameObject()->GetComponentsInChildren<BoxCollider>(true)) live.insert(c);
  ASSERT_FALSE(list.empty());
  // Only addresses are compared, so an entry for a destroyed collider is reported without being
  // read.
  for (const auto& d : list) EXPECT_TRUE(live.count(d.col)) << "a collider outlived its object";
}

// The configuration and the front screen can each cause a pause on their own. The result must
// reach two shared flags, one for the characters and one for the move input, and both are checked
// so that they cannot drift apart.
TEST_F(GameStageTest, PauseFollowsTheConfigurationAndTheScreenOverlays) {
  FrontScreen* front = AddFrontScreen();
  ASSERT_NE(front, nullptr);
  Begin();
  struct Case {
    bool config_pause;
    const char* overlay;  // a front screen part shown, or ""
    bool want;
  };
  const Case cases[] = {{false, "", false},
                        {true, "", true},
                        {false, "FailedScreen", true},
                        {false, "Tutorial01", true},
                        {false, "TapStart", true}};
  for (const Case& c : cases) {
    // Clears the overlay of the case before, which would otherwise keep the pause on.
    front->HideAllScreen();
    if (*c.overlay) front->FindPart(c.overlay)->SetActive(true);
    config->is_pause = c.config_pause;
    // The flags are brought up to date during a frame, so one has to run between changing the
    // sources and reading them.
    Frame();
    EXPECT_EQ(BasicCharacter::share_data.isPause, c.want) << c.overlay << c.config_pause;
    EXPECT_EQ(MoveInput::isPause, c.want) << c.overlay << c.config_pause;
  }
}

}  // namespace
}  // namespace heist
