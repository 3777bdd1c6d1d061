// The character body: facing, animator parameters, the ray push-out and the
// pause, on a bare engine with a wall grid.
#include "CharaFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/chara/FootPrints.h"

#include <cmath>

namespace heist {
namespace {

class BasicCharacterTest : public CharaFixture {
 protected:
  // The player's wall settings.
  void AsPlayer() {
    body.check_wall_num = 8;
    body.check_wall_distance = 1.0f;
    body.wall_dir_param = -0.3f;
    body.bCheckWall = true;
  }
  void Put(glm::vec3 p) {
    body.model->transform().SetPosition(p);
    body.next_pos = p;
  }
  Animator& Anim() { return *body.model->GetComponentInChildren<Animator>(); }
  float Yaw() const { return body.model->transform().eulerAngles().y; }

  BasicCharacter body;
};

TEST_F(BasicCharacterTest, RaySkipsFollowTheMoveDirection) {
  struct Case {
    int rays;
    float param;
    glm::vec3 dir;
    std::vector<int> probed;
  };
  const float d = 0.70710678f;
  const Case cases[] = {
      {8, -0.3f, {1, 0, 0}, {0, 1, 2, 3, 4}},  // 225, 270 and 315 degrees point away
      {8, -0.3f, {0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {4, 0.5f, {1, 0, 0}, {1}},                // only rays within 60 degrees
      {4, 0.5f, {0, 0, -1}, {2}},
      {4, 0.5f, {d, 0, d}, {0, 1}},
      {4, 0.5f, {0, 0, 0}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    body.check_wall_num = c.rays;
    body.wall_dir_param = c.param;
    EXPECT_EQ(body.ProbedRays(c.dir), c.probed) << c.rays << " rays, dir " << c.dir.x << "," << c.dir.z;
  }
  body.check_wall_num = 8;
  for (int i = 0; i < 8; ++i) {
    glm::vec3 v = body.RayDir(i);
    EXPECT_NEAR(v.x, std::sin(glm::radians(45.0f * i)), 1e-5f) << i;
    EXPECT_NEAR(v.z, std::cos(glm::radians(45.0f * i)), 1e-5f) << i;
  }
}

TEST_F(BasicCharacterTest, WalkingIntoAWallStopsOneRayLengthShortAndKeepsWalkingInPlace) {
  WallCollision& w = Walls(10, 10);
  for (int iy = 0; iy < 10; ++iy) w.wallBlock2D.Set(8, iy, true);  // west face at x 7.5
  body.model = Model();
  AsPlayer();
  Put({5.0f, 0.0f, -5.0f});
  for (int i = 0; i < 40; ++i) {
    body.MoveChara(1.0f, 0.0f, 0.15f);
    body.Update();
    ASSERT_LE(body.model->transform().position().x, 6.5f + 1e-4f) << "step " << i;
  }
  EXPECT_NEAR(body.model->transform().position().x, 6.5f, 1e-4f);
  EXPECT_NEAR(body.model->transform().position().z, -5.0f, 1e-4f);
  // Facing and animation come from the request, not from the pushed result.
  EXPECT_NEAR(Yaw(), 90.0f, 1.0f);
  EXPECT_TRUE(Anim().GetBool("moving"));
  EXPECT_NEAR(Anim().GetFloat("speed"), 0.6f, 1e-4f);
}

// The first ray (+Z) pushes the body back from the north wall; the diagonal
// after it then starts from the pushed point and stays clear. Cast from the
// requested point, it would meet the wall too and push the body sideways.
TEST_F(BasicCharacterTest, AHitOnTheFirstRayMovesTheStartOfTheNext) {
  WallCollision& w = Walls(12, 12);
  for (int ix = 0; ix < 12; ++ix) w.wallBlock2D.Set(ix, 3, true);  // south face at z -3.5
  body.model = Model();
  AsPlayer();
  Put({5.0f, 0.0f, -4.4f});
  body.next_pos = {5.0f, 0.0f, -4.2f};
  body.CheckWallRot();
  EXPECT_NEAR(body.next_pos.x, 5.0f, 1e-4f);
  EXPECT_NEAR(body.next_pos.z, -4.5f, 1e-4f);
}

// A door (group 1) is no map block: the player's diagonal rays, which test
// the blocks only, pass it; its axis rays and every guard ray stop at it.
TEST_F(BasicCharacterTest, DiagonalRaysOfThePlayerTestOnlyTheMapBlocks) {
  struct Case {
    const char* name;
    int rays;
    glm::vec3 door;
    glm::vec3 want;
  };
  const glm::vec3 at{5.0f, 0.0f, -5.0f};
  // A 0.2 door across the ray at 45 degrees or across the one at 0 degrees.
  const Case cases[] = {
      {"player, diagonal ray", 8, {5.6f, 0.0f, -4.4f}, at},
      {"player, axis ray", 8, {5.0f, 0.0f, -4.5f}, {5.0f, 0.0f, -5.6f}},
      {"guard, axis ray", 4, {5.0f, 0.0f, -4.5f}, {5.0f, 0.0f, -5.35f}},
  };
  Walls(12, 12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    walls.data_list.clear();
    GameObject* obj = engine.CreateGameObject("door");
    obj->transform().SetLocalPosition(c.door);
    auto* door = obj->AddComponent<BoxCollider>();
    door->size = glm::vec3(0.2f);
    walls.AddCollider(door, false, 1);
    body.check_wall_num = c.rays;
    body.check_wall_distance = c.rays == 8 ? 1.0f : 0.75f;
    body.next_pos = at;
    body.CheckWallDir(glm::vec3(0.0f));  // standing still: every ray is probed
    EXPECT_NEAR(body.next_pos.x, c.want.x, 1e-4f);
    EXPECT_NEAR(body.next_pos.z, c.want.z, 1e-4f);
  }
}

TEST_F(BasicCharacterTest, WithoutAWallCollisionTheBodyPassesThrough) {
  body.model = Model();
  AsPlayer();
  Put({5.0f, 0.0f, -5.0f});
  body.next_pos = {9.0f, 0.0f, -5.0f};
  body.Update();
  EXPECT_EQ(body.model->transform().position(), glm::vec3(9.0f, 0.0f, -5.0f));
}

TEST_F(BasicCharacterTest, StayingInPlaceKeepsTheFacingAndShowsTheDanceFlag) {
  body.model = Model();
  Put({1.0f, 0.0f, -1.0f});
  body.MoveChara(1.0f, 0.0f, 0.15f);
  for (int i = 0; i < 30; ++i) body.Update();  // turned towards +X: about 90 degrees
  EXPECT_NEAR(Yaw(), 90.0f, 1.0f);
  const float facing = Yaw();
  body.b_dancing = true;
  body.Update();  // next_pos is where the model stands
  EXPECT_NEAR(Yaw(), facing, 1e-3f);
  EXPECT_FALSE(Anim().GetBool("moving"));
  EXPECT_TRUE(Anim().GetBool("in"));
  // The first step with movement ends the dance.
  body.MoveChara(0.0f, 1.0f, 0.15f);
  body.Update();
  EXPECT_FALSE(body.b_dancing);
  EXPECT_FALSE(Anim().GetBool("in"));
  EXPECT_TRUE(Anim().GetBool("moving"));
}

TEST_F(BasicCharacterTest, FacingTurnsPlusZTowardsTheMove) {
  struct Case {
    float h, v, yaw;
  };
  const Case cases[] = {{1, 0, 90}, {-1, 0, -90}, {0, 1, 0}, {1, 1, 45}};
  for (const Case& c : cases) {
    body.model = Model();
    Put(glm::vec3(0.0f));
    body.MoveChara(c.h, c.v, 0.15f);
    body.UpdateRotate();
    glm::vec3 f = body.next_rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), c.yaw, 1e-3f) << c.h << "," << c.v;
  }
}

TEST_F(BasicCharacterTest, WhilePausedOnlyTheShadowFollowsTheModel) {
  body.model = Model();
  body.shadow = engine.CreateGameObject("shadow");
  Put({2.0f, 0.0f, -2.0f});
  const glm::quat before = body.model->transform().rotation();
  BasicCharacter::share_data.isPause = true;
  body.MoveChara(1.0f, 0.0f, 0.15f);
  body.Update();
  EXPECT_EQ(body.model->transform().position(), glm::vec3(2.0f, 0.0f, -2.0f));
  EXPECT_GT(std::abs(glm::dot(body.model->transform().rotation(), before)), 1.0f - 1e-6f);
  EXPECT_EQ(body.shadow->transform().position(), glm::vec3(2.0f, 0.0f, -2.0f));
  body.model->transform().SetPosition({3.0f, 0.0f, -3.0f});  // placed by a stage event
  body.Update();
  EXPECT_EQ(body.shadow->transform().position(), glm::vec3(3.0f, 0.0f, -3.0f));
}

TEST_F(BasicCharacterTest, WithoutUpdateFlagOrModelNothingHappens) {
  body.MoveChara(1.0f, 0.0f, 1.0f);
  EXPECT_EQ(body.next_pos, glm::vec3(0.0f));  // no model: no request
  body.Update();
  body.VisibleModel(false);
  body.VisibleShadow(false);
  body.model = Model();
  Put({1.0f, 0.0f, 0.0f});
  body.b_update = false;
  body.next_pos = {4.0f, 0.0f, 0.0f};
  body.Update();
  EXPECT_EQ(body.model->transform().position(), glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(body.anim, nullptr);  // not even the animator lookup runs
}

TEST_F(BasicCharacterTest, AParameterTheControllerLacksIsOneLineNamingIt) {
  LogCapture log;
  body.model = Model({"speed", "moving"});  // no "in"
  Put(glm::vec3(0.0f));
  for (int i = 0; i < 5; ++i) body.Update();
  EXPECT_EQ(log.Count("no parameter 'in'"), 1);
  EXPECT_FALSE(Anim().GetBool("moving"));
}

TEST_F(BasicCharacterTest, FootPrintsFadeOverHalfASecond) {
  GameObject* obj = engine.CreateGameObject("print");
  auto* left = obj->AddComponent<SpriteRenderer>();
  auto* right = engine.CreateGameObject("right", &obj->transform())->AddComponent<SpriteRenderer>();
  auto* print = obj->AddComponent<FootPrints>();
  print->LeftFoot = left;
  print->RightFoot = right;
  engine.Frame(0.1f);
  print->Init(glm::quat(1, 0, 0, 0));
  const float t0 = print->startTime;
  EXPECT_NEAR(t0, 0.1f, 1e-4f);
  engine.Frame(0.0f);
  EXPECT_NEAR(left->color.w, 1.0f, 1e-4f);
  engine.Frame(0.25f);
  EXPECT_NEAR(left->color.w, 0.5f, 1e-3f);
  EXPECT_NEAR(right->color.w, 0.5f, 1e-3f);
  EXPECT_TRUE(obj->activeSelf());
  engine.Frame(0.26f);
  EXPECT_FALSE(obj->activeSelf());
}

}  // namespace
}  // namespace heist
