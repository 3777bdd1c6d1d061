// The laser's row of check spheres: radius 0.55, one unit apart along the
// model's local x axis, placed once on the first test.
#include "GimmickFixture.h"
#include "game/gimmick/GimmickLaser.h"

namespace heist {
namespace {

using SIZE = GimmickLaser::LASER_SIZE;

class LaserTest : public GimmickFixture {
 protected:
  // Position and yaw are set before the laser is handed out, because its spheres are placed by the
  // first CheckOnTarget and a later change would come too late. The one model is the whole target
  // list.
  GimmickLaser& Laser(SIZE size, glm::vec3 pos, float yaw = 0.0f) {
    GameObject* model = engine.CreateGameObject("laser");
    model->transform().SetPosition(pos);
    model->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    auto l = std::make_unique<GimmickLaser>();
    l->laser_size = size;
    l->target_list = {model};
    lasers.push_back(std::move(l));
    return *lasers.back();
  }
  // A missing result and an empty list both count as a miss.
  static bool Hit(GimmickLaser& l, glm::vec3 p) {
    auto r = l.CheckOnTarget(p);
    return r && !r->empty();
  }
  // Held by pointer so that references returned by Laser() stay valid while the vector grows in a
  // loop.
  std::vector<std::unique_ptr<GimmickLaser>> lasers;
};

struct LaserCase {
  SIZE size;
  float yaw;
  glm::vec3 pos;
  bool hit;
};

TEST_F(LaserTest, HitsWithinPointFiveFiveOfACheckPoint) {
  // SIZE_1 has spheres at x -1, 0 and 1, so 1.5 is 0.5 from the last one and hits, while 1.6 is
  // 0.6 away and misses. The point between two spheres is sqrt(0.25 + 0.1225), about 0.61, from
  // both. SIZE_3 and SIZE_5 reach to 3 and 5 in the same way.
  const LaserCase cases[] = {
      {SIZE::SIZE_1, 0.0f, {1.5f, 0.0f, 0.0f}, true},
      {SIZE::SIZE_1, 0.0f, {1.6f, 0.0f, 0.0f}, false},
      {SIZE::SIZE_1, 0.0f, {0.5f, 0.0f, 0.35f}, false},  // near the line, between two spheres
      {SIZE::SIZE_1, 0.0f, {0.0f, 0.0f, 0.5f}, true},
      {SIZE::SIZE_1, 0.0f, {0.0f, 0.0f, 0.55f}, false},  // exactly 0.55 is not below it
      {SIZE::SIZE_1, 0.0f, {0.0f, 0.6f, 0.0f}, false},  // height counts
      {SIZE::SIZE_3, 0.0f, {-3.5f, 0.0f, 0.0f}, true},
      {SIZE::SIZE_3, 0.0f, {3.6f, 0.0f, 0.0f}, false},
      {SIZE::SIZE_5, 0.0f, {5.5f, 0.0f, 0.0f}, true},
      {SIZE::SIZE_5, 0.0f, {0.0f, 0.0f, 5.0f}, false},
      {SIZE::SIZE_5, 90.0f, {0.0f, 0.0f, 5.0f}, true},  // turned: the beam runs along z
      {SIZE::SIZE_5, 90.0f, {0.0f, 0.0f, -5.5f}, true},
      {SIZE::SIZE_5, 90.0f, {3.0f, 0.0f, 0.0f}, false},
  };
  for (const LaserCase& c : cases) {
    // Each case needs its own laser, since one that has been tested keeps the spheres of its first
    // yaw.
    GimmickLaser& l = Laser(c.size, {0.0f, 0.0f, 0.0f}, c.yaw);
    EXPECT_EQ(Hit(l, c.pos), c.hit) << "size " << static_cast<int>(c.size) << " yaw " << c.yaw << " at "
                                    << c.pos.x << ", " << c.pos.y << ", " << c.pos.z;
  }
}

TEST_F(LaserTest, PointsAreCentreFirstThenOutwardsAndFixedAfterTheFirstTest) {
  GimmickLaser& l = Laser(SIZE::SIZE_3, {4.0f, 0.0f, -2.0f});
  EXPECT_TRUE(Hit(l, {7.0f, 0.0f, -2.0f}));
  ASSERT_TRUE(l.check_pos_list);
  // Centre 4, then plus and minus 1, 2 and 3: seven points for SIZE_3.
  const std::vector<float> xs = {4, 5, 3, 6, 2, 7, 1};
  ASSERT_EQ(l.check_pos_list->size(), xs.size());
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR((*l.check_pos_list)[i].x, xs[i], 1e-5) << i;
  // Moved after the first test: the beam stays where it was.
  l.target_list[0]->transform().SetPosition({40.0f, 0.0f, 0.0f});
  EXPECT_TRUE(Hit(l, {4.0f, 0.0f, -2.0f}));
  EXPECT_FALSE(Hit(l, {40.0f, 0.0f, 0.0f}));
}

TEST_F(LaserTest, TouchesThePlayerAndShootsGuards) {
  GimmickLaser& l = Laser(SIZE::SIZE_1, {0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(l.IsEnemyOnly());
  EXPECT_EQ(l.OnTarget(l.target_list[0]), Gimmick::REACTION::GUN_DIE);
  auto r = l.CheckOnTarget({0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(r);
  // A hit reports the laser's model, not the sphere that was touched.
  EXPECT_EQ(*r, l.target_list);
}

}  // namespace
}  // namespace heist
