// The turret: burst timing, bullet flight stopped by static walls, the
// strip hit test, the pool and several turret models.
#include "GimmickFixture.h"
#include "game/gimmick/GimmickTurret.h"

namespace heist {
namespace {

using BULLET = GimmickTurret::BULLET;

class TurretTest : public GimmickFixture {
 protected:
  TurretTest() {
    Gimmick::ResetShareData();
    Gimmick::share_data->wall_collision = &walls;
    walls.check_mode = WallCollision::MODE::LIGHT;  // static walls answer through their colliders
  }
  // A turret model at `pos` facing +z (or turned by yaw) with its pool.
  GameObject* AddModel(GimmickTurret& t, glm::vec3 pos, float yaw = 0.0f, int bullets = 10) {
    GameObject* m = engine.CreateGameObject("turret");
    m->transform().SetPosition(pos);
    m->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    t.target_list.push_back(m);
    for (int i = 0; i < bullets; ++i) t.AddBullet(engine.CreateGameObject("bullet"));
    return m;
  }
  // A 1-unit wall box whose near face is `distance` ahead of the origin along +z.
  void WallAhead(float distance, int group = 0) {
    GameObject* w = engine.CreateGameObject("wall");
    w->transform().SetPosition({0.0f, 1.0f, distance + 0.5f});
    walls.AddCollider(w->AddComponent<BoxCollider>(), group == 0, group);
  }
  static int Flying(const GimmickTurret& t) {
    int n = 0;
    for (const BULLET& b : t.bullet_list) n += b.state == BULLET::STATE::ACTION;
    return n;
  }
  // Bullets launched in the step just run: they have moved once.
  static int JustLaunched(const GimmickTurret& t) {
    int n = 0;
    for (const BULLET& b : t.bullet_list)
      n += b.state == BULLET::STATE::ACTION && std::abs(b.t - GimmickTurret::def_add_t) < 1e-6f;
    return n;
  }
  // Steps `steps` times and returns the steps (1-based) on which shots left.
  static std::vector<int> ShotSteps(GimmickTurret& t, int steps, int release_after = -1) {
    std::vector<int> out;
    for (int s = 1; s <= steps; ++s) {
      if (s == release_after) t.OnTrigger(nullptr, false);
      t.OnUpdate();
      if (JustLaunched(t) > 0) out.push_back(s);
    }
    return out;
  }

  WallCollision walls;
};

TEST_F(TurretTest, HeldButtonFiresFourShotsSixApartAndTheNextBurst82StepsLater) {
  GimmickTurret t;
  AddModel(t, {0.0f, 0.0f, 0.0f}, 0.0f, 10);
  EXPECT_TRUE(t.OnTrigger(nullptr, true));
  EXPECT_FALSE(t.OnTrigger(nullptr, true)) << "held is not a new press";
  std::vector<int> shots = ShotSteps(t, 2 + 82 + 19);
  EXPECT_EQ(shots, (std::vector<int>{2, 8, 14, 20, 84, 90, 96, 102}));
}

TEST_F(TurretTest, ReleaseAfterTheFirstShotCompletesTheBurstAndStartsNoOther) {
  GimmickTurret t;
  AddModel(t, {0.0f, 0.0f, 0.0f});
  t.OnTrigger(nullptr, true);
  EXPECT_EQ(ShotSteps(t, 250, 3), (std::vector<int>{2, 8, 14, 20}));
  EXPECT_EQ(t.state, GimmickTurret::STATE::NONE);
}

// A door (group 1) nearer than the wall does not stop the shot.
TEST_F(TurretTest, AWallFiveAwayStopsTheBulletOnItsSeventhStep) {
  WallAhead(2.0f, 1);
  WallAhead(5.0f);
  GimmickTurret t;
  AddModel(t, {0.0f, 0.0f, 0.0f});
  t.ShotBullet(t.target_list[0]);
  const BULLET& b = t.bullet_list[0];
  EXPECT_NEAR(b.max_t, 0.1f, 1e-4);
  EXPECT_EQ(b.spos, glm::vec3(0.0f, 1.0f, 0.0f));
  EXPECT_NEAR(b.epos.z, 50.0f, 1e-4);
  EXPECT_TRUE(b.model->activeSelf());
  for (int step = 1; step <= 6; ++step) {
    t.UpdateBullet();  // the launch step moves it too
    EXPECT_EQ(b.state, BULLET::STATE::ACTION) << "gone on step " << step;
  }
  t.UpdateBullet();
  EXPECT_EQ(b.state, BULLET::STATE::NONE);
  EXPECT_FALSE(b.model->activeSelf());
}

TEST_F(TurretTest, WithoutAWallTheBulletFliesFiftyUnitsAndRetiresOnStep67) {
  GimmickTurret t;
  AddModel(t, {0.0f, 0.0f, 0.0f});
  t.ShotBullet(t.target_list[0]);
  const BULLET& b = t.bullet_list[0];
  EXPECT_EQ(b.max_t, 1.0f);
  int steps = 0;
  while (b.state == BULLET::STATE::ACTION && steps < 100) {
    t.UpdateBullet();
    ++steps;
    if (steps == 1) {
      EXPECT_NEAR(b.model->transform().position().z, 0.75f, 1e-4);
    }
  }
  EXPECT_EQ(steps, 67);
}

struct StripCase {
  glm::vec3 guard;
  bool hit;
};

// After its launch step the bullet is at z 0.75; its strip runs z 0 .. 1.5.
TEST_F(TurretTest, BulletStripIsTwoUnitsWideAndUsedUpByItsHit) {
  const StripCase cases[] = {
      {{0.9f, 0.0f, 0.75f}, true}, {{1.1f, 0.0f, 0.75f}, false}, {{-0.9f, 5.0f, 0.75f}, true},
      {{1.0f, 0.0f, 0.75f}, true},  // 1.0 aside still counts
      {{0.0f, 0.0f, 1.4f}, true},  {{0.0f, 0.0f, 1.6f}, false},  {{0.0f, 0.0f, -0.1f}, false},
  };
  for (const StripCase& c : cases) {
    GimmickTurret t;
    AddModel(t, {0.0f, 0.0f, 0.0f});
    t.ShotBullet(t.target_list[0]);
    t.UpdateBullet();
    auto r = t.CheckOnTarget(c.guard);
    EXPECT_EQ(r.has_value(), c.hit) << c.guard.x << ", " << c.guard.z;
    EXPECT_EQ(Flying(t), c.hit ? 0 : 1) << "the hit bullet is not used up";
  }
}

TEST_F(TurretTest, TwoGuardsInOneStripOnlyTheFirstIsHit) {
  GimmickTurret t;
  AddModel(t, {0.0f, 0.0f, 0.0f});
  t.ShotBullet(t.target_list[0]);
  t.UpdateBullet();
  EXPECT_TRUE(t.CheckOnTarget({0.2f, 0.0f, 0.7f}));
  EXPECT_FALSE(t.CheckOnTarget({-0.2f, 0.0f, 0.8f}));
}

TEST_F(TurretTest, ASecondModelFiresTooAndItsHitsReportTheFirstModel) {
  GimmickTurret t;
  GameObject* first = AddModel(t, {0.0f, 0.0f, 0.0f});
  AddModel(t, {10.0f, 0.0f, 0.0f}, 90.0f);  // faces +x
  t.FireTurret();
  EXPECT_EQ(Flying(t), 2);
  t.UpdateBullet();
  auto r = t.CheckOnTarget({10.75f, 0.0f, 0.0f});
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, std::vector<GameObject*>{first});
  EXPECT_EQ(t.OnTarget(first), Gimmick::REACTION::GUN_DIE);
  EXPECT_TRUE(t.IsEnemyOnly());
}

TEST_F(TurretTest, AnEmptyPoolSkipsShots) {
  GimmickTurret t;
  AddModel(t, {0.0f, 0.0f, 0.0f}, 0.0f, 2);
  t.FireTurret();
  t.FireTurret();
  EXPECT_EQ(t.FindNoActiveBulletIndex(), -1);
  t.FireTurret();
  EXPECT_EQ(Flying(t), 2);
}

}  // namespace
}  // namespace heist
