#include "game/collision/WallCollision.h"

#include "support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/perf/PerfChecker.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace heist {
namespace {

using MODE = WallCollision::MODE;

// Stage-configuration wall modes as the parent reports them.
constexpr int kDefault = 1, kLight = 2, kNew = 3, kNew2 = 4;

class WallCollisionTest : public ::testing::Test {
 protected:
  void TearDown() override { PerfChecker::DisableAll(); }

  // A box collider on its own root object.
  BoxCollider* Box(glm::vec3 pos, glm::vec3 size = glm::vec3(1.0f), glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* obj = engine.CreateGameObject("box" + std::to_string(++boxes_));
    obj->transform().SetLocalPosition(pos);
    obj->transform().SetLocalEulerAngles(euler);
    auto* col = obj->AddComponent<BoxCollider>();
    col->size = size;
    return col;
  }

  // The map builder's grid mapping: cell (ix, iy) is centred on world (ix, 0, -iy).
  void UseMapGrid(int w, int h) {
    wc.wallBlock2D.Create(w, h);
    wc.block_offset = {0.5f, 0.0f, 0.5f};
    wc.block_scale = {1.0f, 1.0f, -1.0f};
  }

  void SetMode(int wall_mode) {
    mode_ = wall_mode;
    wc.parent = [this] { return mode_; };
  }

  static void ExpectAt(const std::optional<WallCollision::HIT_RESULT>& hit, glm::vec3 want) {
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->pos.x, want.x, 1e-4f);
    EXPECT_NEAR(hit->pos.y, want.y, 1e-4f);
    EXPECT_NEAR(hit->pos.z, want.z, 1e-4f);
  }

  Engine engine;
  WallCollision wc;

 private:
  int boxes_ = 0;
  int mode_ = kNew2;
};

TEST_F(WallCollisionTest, ModeComesFromTheParentUnlessItNamesNoVariant) {
  wc.check_mode = MODE::NEW;
  EXPECT_EQ(wc.GetMode(), MODE::NEW);
  const std::pair<int, MODE> cases[] = {{0, MODE::NEW},          {kDefault, MODE::NEW}, {kLight, MODE::LIGHT},
                                        {kNew, MODE::NEW},        {kNew2, MODE::NEW2},   {5, MODE::NEW},
                                        {-1, MODE::NEW}};
  for (auto [wall_mode, want] : cases) {
    SetMode(wall_mode);
    EXPECT_EQ(wc.GetMode(), want) << wall_mode;
  }
}

// Row 1 of an 8 x 3 grid: a blocked cell at x = 4 (world x 3.5 .. 4.5), a
// group-0 collider at x = 2 that the grid does not know, a door at x = 6.
class New2Routing : public WallCollisionTest {
 protected:
  void SetUp() override {
    UseMapGrid(8, 3);
    wc.wallBlock2D.Set(4, 1, true);
    wc.AddCollider(Box({2.0f, 0.5f, -1.0f}), true, 0);
    wc.AddCollider(Box({6.0f, 0.5f, -1.0f}), false, 1);
    SetMode(kNew2);
  }
};

TEST_F(New2Routing, GroupsPickTheGridTheDoorsOrTheNearerOfBoth) {
  const glm::vec3 west(0.0f, 0.5f, -1.0f), east(8.0f, 0.5f, -1.0f);
  struct Case {
    const char* name;
    glm::vec3 from, to;
    int group;
    std::optional<glm::vec3> hit;
  } cases[] = {
      {"static walls come from the grid only", west, east, 0, glm::vec3(3.5f, 0.5f, -1.0f)},
      {"doors only", west, east, 1, glm::vec3(5.5f, 0.5f, -1.0f)},
      {"everything: the wall cell is nearer", west, east, -1, glm::vec3(3.5f, 0.5f, -1.0f)},
      {"everything: the door is nearer", east, west, -1, glm::vec3(6.5f, 0.5f, -1.0f)},
      {"unknown group", west, east, 5, std::nullopt},
      {"unknown group, negative", west, east, -2, std::nullopt},
      {"zero length", west, west, -1, std::nullopt},
      {"starting inside the wall cell", {4.0f, 0.5f, -1.0f}, {5.0f, 0.5f, -1.0f}, 0, std::nullopt},
      // The grid contact stays at the start's height whatever the end's.
      {"grid contact keeps the start height", {0.0f, 0.7f, -1.0f}, {8.0f, 3.0f, -1.0f}, 0,
       glm::vec3(3.5f, 0.7f, -1.0f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = wc.CheckHit(c.from, c.to, c.group);
    ASSERT_EQ(hit.has_value(), c.hit.has_value());
    if (c.hit) ExpectAt(hit, *c.hit);
  }
}

// Other grid scales than the map's +-1 divide; the contact maps back by the
// same scale and keeps the start's height.
TEST_F(WallCollisionTest, BlockGridFollowsAnyScale) {
  struct Case {
    glm::vec3 scale, from, to, hit;
  };
  const Case cases[] = {
      {{2.0f, 1.0f, -0.5f}, {0.0f, 0.7f, -1.0f}, {16.0f, 0.2f, -1.0f}, {7.0f, 0.7f, -1.0f}},
      {{1.0f, 1.0f, -3.0f}, {0.0f, 0.7f, -6.0f}, {8.0f, 0.2f, -6.0f}, {3.5f, 0.7f, -6.0f}},
      {{-1.0f, 1.0f, 4.0f}, {0.0f, 0.7f, 8.0f}, {-8.0f, 0.2f, 8.0f}, {-3.5f, 0.7f, 8.0f}},
  };
  SetMode(kNew2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.z);
    wc.wallBlock2D.Create(10, 10);
    wc.wallBlock2D.Set(4, 2, true);
    wc.block_offset = {0.5f, 0.0f, 0.5f};
    wc.block_scale = c.scale;
    ExpectAt(wc.CheckHit(c.from, c.to, 0), c.hit);
  }
}

// A grid wall and a door met at exactly the same distance (5) but at
// different points: the door's contact wins the tie.
TEST_F(WallCollisionTest, New2TieGoesToTheDoor) {
  UseMapGrid(10, 3);
  wc.wallBlock2D.Set(6, 1, true);  // left border at world x 5.5
  SetMode(kNew2);
  const glm::vec3 from(0.5f, 0.0f, -1.0f), to(8.5f, 6.0f, -1.0f);  // rises 3 in 4

  BoxCollider* door = Box({5.0f, 3.0f, -1.0f}, {1.0f, 4.0f, 1.0f});  // face at x 4.5, met at y 3
  wc.AddCollider(door, false, 1);
  const auto block = wc.CheckHit(from, to, 0);
  const auto via_door = wc.CheckHit(from, to, 1);
  ASSERT_TRUE(block && via_door);
  ASSERT_EQ(glm::length(block->pos - from), glm::length(via_door->pos - from));
  ExpectAt(wc.CheckHit(from, to, -1), {4.5f, 3.0f, -1.0f});

  door->transform()->SetLocalPosition({5.25f, 3.0f, -1.0f});
  ExpectAt(wc.CheckHit(from, to, -1), {5.5f, 0.0f, -1.0f});
}

TEST_F(WallCollisionTest, ModeNoneTurnsEveryTestOff) {
  UseMapGrid(8, 3);
  wc.wallBlock2D.Set(4, 1, true);
  wc.AddCollider(Box({2.0f, 0.5f, -1.0f}), true, 0);
  wc.AddCollider(Box({6.0f, 0.5f, -1.0f}), false, 1);
  SetMode(kDefault);  // and check_mode stays NONE
  for (int group : {-1, 0, 1}) EXPECT_FALSE(wc.CheckHit({0.0f, 0.5f, -1.0f}, {8.0f, 0.5f, -1.0f}, group)) << group;
  wc.parent = nullptr;
  EXPECT_FALSE(wc.CheckHit({0.0f, 0.5f, -1.0f}, {8.0f, 0.5f, -1.0f}, -1));
}

TEST_F(WallCollisionTest, ColliderModesSeeTheWallPiecesAndFilterByGroup) {
  wc.AddCollider(Box({6.0f, 0.5f, 0.0f}), true, 0);
  wc.AddCollider(Box({4.0f, 0.5f, 0.0f}), false, 1);
  wc.AddCollider(Box({2.0f, 0.5f, 0.0f}), true, 0);
  const glm::vec3 from(0.0f, 0.5f, 0.0f), to(8.0f, 0.5f, 0.0f);
  for (int mode : {kLight, kNew}) {
    SCOPED_TRACE(mode);
    SetMode(mode);
    ExpectAt(wc.CheckHit(from, to, -1), {1.5f, 0.5f, 0.0f});
    ExpectAt(wc.CheckHit(from, to, 0), {1.5f, 0.5f, 0.0f});
    ExpectAt(wc.CheckHit(from, to, 1), {3.5f, 0.5f, 0.0f});
    ExpectAt(wc.CheckHit(to, from, 0), {6.5f, 0.5f, 0.0f});
    EXPECT_FALSE(wc.CheckHit(from, to, 5));
    EXPECT_FALSE(wc.CheckHit(from, {1.0f, 0.5f, 0.0f}, -1));  // stops short
    EXPECT_FALSE(wc.CheckHit(from, from, -1));
  }
}

// LIGHT ray-tests the solid box; NEW treats a fixed box as its flat floor
// rectangle, so a segment passing over it still hits.
TEST_F(WallCollisionTest, NewModeIgnoresHeightForFixedBoxesOnly) {
  BoxCollider* wall = Box({3.0f, 0.5f, 0.0f});
  wc.AddCollider(wall, true, 0);
  const glm::vec3 over_from(0.0f, 5.0f, 0.0f), over_to(6.0f, 5.0f, 0.0f);
  SetMode(kLight);
  EXPECT_FALSE(wc.CheckHit(over_from, over_to, -1));
  SetMode(kNew);
  ExpectAt(wc.CheckHit(over_from, over_to, -1), {2.5f, 5.0f, 0.0f});

  WallCollision doors;
  doors.check_mode = MODE::NEW;
  doors.AddCollider(wall, false, 1);
  EXPECT_FALSE(doors.CheckHit(over_from, over_to, -1));
  ExpectAt(doors.CheckHit({0.0f, 0.5f, 0.0f}, {6.0f, 0.5f, 0.0f}, -1), {2.5f, 0.5f, 0.0f});
}

TEST_F(WallCollisionTest, FlatBoxFollowsRotationScaleAndTheFlatPlane) {
  SetMode(kNew);
  struct Case {
    const char* name;
    glm::vec3 size, euler, scale;
    glm::vec3 from, to;
    std::optional<glm::vec3> hit;
  } cases[] = {
      {"turned a quarter about Y", {4, 1, 1}, {0, 90, 0}, {1, 1, 1}, {-3, 0, 1.5f}, {3, 0, 1.5f},
       glm::vec3(-0.5f, 0, 1.5f)},
      {"turned, missed beside its short side", {4, 1, 1}, {0, 90, 0}, {1, 1, 1}, {-3, 0, 2.5f}, {3, 0, 2.5f},
       std::nullopt},
      {"scaled by its object", {1, 1, 1}, {0, 0, 0}, {3, 1, 1}, {-3, 0, 0}, {3, 0, 0}, glm::vec3(-1.5f, 0, 0)},
      // Lying on its side its local Y is horizontal: the Y-X plane is flat.
      {"lying flat, across x", {1, 2, 0.2f}, {90, 0, 0}, {1, 1, 1}, {-3, 0, 0.5f}, {3, 0, 0.5f},
       glm::vec3(-0.5f, 0, 0.5f)},
      {"lying flat, along z", {1, 2, 0.2f}, {90, 0, 0}, {1, 1, 1}, {0, 0, -3}, {0, 0, 3}, glm::vec3(0, 0, -1)},
      // The start's offset loses its height before projecting, the end's does not.
      {"tilted, the start's height dropped", {2, 1, 2}, {0, 0, 30}, {1, 1, 1}, {-3, 2, 0}, {3, 2, 0},
       glm::vec3(-1.45251f, 2, 0)},
      {"standing on end, along x", {1, 0.2f, 2}, {0, 0, 90}, {1, 1, 1}, {-3, 0, 0.5f}, {3, 0, 0.5f},
       glm::vec3(-0.1f, 0, 0.5f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoxCollider* box = Box({0, 0, 0}, c.size, c.euler);
    box->transform()->SetLocalScale(c.scale);
    WallCollision one;
    one.check_mode = MODE::NEW;
    one.AddCollider(box, true, 0);
    const auto hit = one.CheckHit(c.from, c.to, 0);
    ASSERT_EQ(hit.has_value(), c.hit.has_value());
    if (c.hit) ExpectAt(hit, *c.hit);
    box->gameObject()->SetActive(false);
  }
}

TEST_F(WallCollisionTest, FixedEntriesKeepTheirRegisteredPlace) {
  BoxCollider* moved_away = Box({3.0f, 0.5f, 0.0f});
  BoxCollider* moved_in = Box({3.0f, 0.5f, 9.0f});
  wc.AddCollider(moved_away, true, 0);
  wc.AddCollider(moved_in, true, 0);
  moved_away->transform()->SetLocalPosition({3.0f, 0.5f, 9.0f});
  moved_in->transform()->SetLocalPosition({3.0f, 0.5f, 0.0f});
  const glm::vec3 from(0.0f, 0.5f, 0.0f), to(6.0f, 0.5f, 0.0f);

  // LIGHT filters by the stored rectangle, then ray-tests where the box is now.
  SetMode(kLight);
  EXPECT_FALSE(wc.CheckHit(from, to, 0));
  // NEW answers from the stored rectangle and the object's current pose.
  SetMode(kNew);
  EXPECT_FALSE(wc.CheckHit(from, to, 0));

  WallCollision movers;
  movers.check_mode = MODE::LIGHT;
  movers.AddCollider(moved_in, false, 1);
  ExpectAt(movers.CheckHit(from, to, 1), {2.5f, 0.5f, 0.0f});
}

// A steep segment through the stored rectangle's two horizontal edges, with
// neither end inside, fails the rectangle test: fixed entries are skipped
// there in LIGHT and NEW, while a non-fixed one is ray-tested.
TEST_F(WallCollisionTest, RectangleQuirkSkipsFixedEntries) {
  BoxCollider* wall = Box({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
  const glm::vec3 from(-0.5f, 0.5f, -3.0f), to(0.5f, 0.5f, 3.0f);
  for (int mode : {kLight, kNew}) {
    WallCollision fixed_wall, loose_wall;
    fixed_wall.parent = loose_wall.parent = [mode] { return mode; };
    fixed_wall.AddCollider(wall, true, 0);
    loose_wall.AddCollider(wall, false, 0);
    EXPECT_FALSE(fixed_wall.CheckHit(from, to, 0)) << mode;
    ExpectAt(loose_wall.CheckHit(from, to, 0), {-0.16667f, 0.5f, -1.0f});
  }
}

TEST_F(WallCollisionTest, InactiveOrDisabledCollidersAreNotRayHit) {
  BoxCollider* door = Box({3.0f, 0.5f, 0.0f});
  wc.AddCollider(door, false, 1);
  SetMode(kNew2);
  const glm::vec3 from(0.0f, 0.5f, 0.0f), to(6.0f, 0.5f, 0.0f);
  ASSERT_TRUE(wc.CheckHit(from, to, 1));
  door->SetEnabled(false);
  EXPECT_FALSE(wc.CheckHit(from, to, 1));
  door->SetEnabled(true);
  door->gameObject()->SetActive(false);
  EXPECT_FALSE(wc.CheckHit(from, to, 1));
}

// Doors are found through their own list and a bounds reject ahead of the
// engine ray test; the answer must stay the engine's own. Doors here are
// turned, scaled and hung under a turned, scaled parent, and the segments
// graze their faces and edges as well as cross them.
TEST_F(WallCollisionTest, New2DoorAnswersAreTheEngineRayTest) {
  GameObject* frame = engine.CreateGameObject("frame");
  frame->transform().SetLocalPosition({4.0f, 0.0f, -3.0f});
  frame->transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
  frame->transform().SetLocalScale({1.5f, 1.0f, 0.8f});
  std::vector<BoxCollider*> doors = {Box({2.0f, 0.5f, -1.0f}, {1.0f, 1.0f, 0.2f}),
                                     Box({6.0f, 0.5f, -5.0f}, {0.2f, 1.0f, 2.0f}, {0.0f, 45.0f, 0.0f}),
                                     Box({0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 0.3f}, {0.0f, -20.0f, 0.0f})};
  doors[2]->transform()->SetParent(&frame->transform(), false);
  doors[2]->transform()->SetLocalScale({2.0f, 1.0f, 1.0f});
  doors[2]->center = {0.1f, 0.0f, 0.2f};
  wc.AddCollider(Box({3.0f, 0.5f, -3.0f}), true, 0);  // a wall piece NEW2 never ray-tests
  for (BoxCollider* d : doors) wc.AddCollider(d, false, 1);
  SetMode(kNew2);

  auto truth = [&](glm::vec3 a, glm::vec3 b) -> std::optional<glm::vec3> {
    const float len = glm::length(b - a);
    const Ray ray{a, len <= 1e-5f ? glm::vec3(0.0f) : (b - a) / len};
    std::optional<glm::vec3> best;
    float best_d = len + 1.0f;
    for (BoxCollider* d : doors)
      if (auto hit = d->Raycast(ray, len); hit && glm::length(hit->point - a) < best_d) {
        best_d = glm::length(hit->point - a);
        best = hit->point;
      }
    return best;
  };
  std::mt19937 rng(31);
  std::uniform_real_distribution<float> ux(-2.0f, 10.0f), uz(-9.0f, 3.0f), uy(0.0f, 1.2f);
  std::uniform_int_distribution<int> shape(0, 3);
  int hits = 0;
  for (int i = 0; i < 4000; ++i) {
    glm::vec3 a(ux(rng), uy(rng), uz(rng)), b(ux(rng), uy(rng), uz(rng));
    if (shape(rng) == 0) {
      // Along a door face or edge: from one of its corners through another.
      BoxCollider* d = doors[i % doors.size()];
      const glm::vec3 h = d->size * 0.5f;
      auto corner = [&](int k) {
        return d->transform()->TransformPoint(
            d->center + glm::vec3(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z));
      };
      const glm::vec3 c0 = corner(i % 8), c1 = corner((i / 8) % 8);
      a = c0 + (c0 - c1) * 2.0f;
      b = c1 + (c1 - c0) * 2.0f;
    }
    const auto want = truth(a, b);
    const auto got = wc.CheckHit(a, b, 1);
    ASSERT_EQ(got.has_value(), want.has_value()) << "segment " << i;
    if (!got) continue;
    ++hits;
    ASSERT_EQ(got->pos, *want) << "segment " << i;
  }
  EXPECT_GT(hits, 400);
}

// Everything (-1) is the nearer of the grid's answer and the doors' answer,
// the door winning a tie. The grid's contact keeps the start's height while
// the door's lies on the 3D segment, so segments climb and fall here: the
// doors past the grid contact are dropped by a box around the start, and a
// door contact nearer in 3D must never be among them. Doors stand on open
// and on blocked cells, turned or not, some just beyond a wall face.
TEST_F(WallCollisionTest, New2EverythingIsTheNearerOfGridAndDoors) {
  UseMapGrid(14, 12);
  SetMode(kNew2);
  std::mt19937 rng(77);
  std::bernoulli_distribution wall(0.15);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 14; ++x) wc.wallBlock2D.Set(x, y, wall(rng));
  for (int i = 0; i < 6; ++i) {
    const glm::vec3 at(float(2 * i + 1) + 0.49f * float(i % 2), 0.5f, -float(2 * i % 11) - 0.5f);
    wc.AddCollider(Box(at, {1.0f, 1.0f, 0.2f}, {0.0f, 37.0f * float(i % 3), 0.0f}), false, 1);
  }
  std::uniform_real_distribution<float> ux(-0.4f, 13.4f), uz(-11.4f, 0.4f), uy(-2.0f, 3.0f);
  int grid_wins = 0, door_wins = 0;
  for (int i = 0; i < 6000; ++i) {
    const glm::vec3 a(ux(rng), uy(rng), uz(rng)), b(ux(rng), uy(rng), uz(rng));
    const auto grid = wc.CheckHit(a, b, 0), door = wc.CheckHit(a, b, 1);
    std::optional<WallCollision::HIT_RESULT> want = grid ? grid : door;
    if (grid && door) want = glm::length(grid->pos - a) < glm::length(door->pos - a) ? grid : door;
    const auto got = wc.CheckHit(a, b, -1);
    ASSERT_EQ(got.has_value(), want.has_value()) << "segment " << i;
    if (!got) continue;
    ASSERT_EQ(got->pos, want->pos) << "segment " << i;
    grid_wins += grid && got->pos == grid->pos;
    door_wins += door && got->pos == door->pos;
  }
  EXPECT_GT(grid_wins, 2000);
  EXPECT_GT(door_wins, 150);
}

// A door that moves, is switched off or has its object put away between
// queries is seen as it is now; re-registering after the list was emptied
// finds only what was registered since.
TEST_F(WallCollisionTest, New2DoorsAreSeenAsTheyAreNow) {
  UseMapGrid(10, 3);
  SetMode(kNew2);
  BoxCollider* door = Box({3.0f, 0.5f, -1.0f});
  wc.AddCollider(Box({6.0f, 0.5f, -1.0f}), true, 0);
  wc.AddCollider(door, false, 1);
  const glm::vec3 from(0.0f, 0.5f, -1.0f), to(9.0f, 0.5f, -1.0f);
  ExpectAt(wc.CheckHit(from, to, 1), {2.5f, 0.5f, -1.0f});

  door->transform()->SetLocalPosition({7.0f, 0.5f, -1.0f});
  ExpectAt(wc.CheckHit(from, to, -1), {6.5f, 0.5f, -1.0f});
  door->transform()->SetLocalPosition({5.0f, 0.5f, 4.0f});  // out of the way
  EXPECT_FALSE(wc.CheckHit(from, to, -1));
  door->transform()->SetLocalPosition({5.0f, 0.5f, -1.0f});
  ExpectAt(wc.CheckHit(from, to, -1), {4.5f, 0.5f, -1.0f});
  door->SetEnabled(false);
  EXPECT_FALSE(wc.CheckHit(from, to, -1));
  door->SetEnabled(true);
  door->gameObject()->SetActive(false);
  EXPECT_FALSE(wc.CheckHit(from, to, 1));
  door->gameObject()->SetActive(true);
  ExpectAt(wc.CheckHit(from, to, 1), {4.5f, 0.5f, -1.0f});
  // Its box grown or shifted, or its parent moved, it is met where it is now.
  door->size = {3.0f, 1.0f, 1.0f};
  ExpectAt(wc.CheckHit(from, to, 1), {3.5f, 0.5f, -1.0f});
  door->center = {-1.0f, 0.0f, 0.0f};
  ExpectAt(wc.CheckHit(from, to, 1), {2.5f, 0.5f, -1.0f});
  door->size = {1.0f, 1.0f, 1.0f};
  door->center = {0.0f, 0.0f, 0.0f};
  GameObject* frame = engine.CreateGameObject("frame");
  door->transform()->SetParent(&frame->transform(), true);
  ExpectAt(wc.CheckHit(from, to, 1), {4.5f, 0.5f, -1.0f});
  frame->transform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
  ExpectAt(wc.CheckHit(from, to, 1), {2.5f, 0.5f, -1.0f});
  frame->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});

  // The stage teardown empties the list directly.
  wc.data_list.clear();
  EXPECT_FALSE(wc.CheckHit(from, to, 1));
  BoxCollider* second = Box({8.0f, 0.5f, -1.0f});
  wc.AddCollider(Box({2.0f, 0.5f, -1.0f}), true, 0);
  wc.AddCollider(second, false, 1);
  ExpectAt(wc.CheckHit(from, to, 1), {7.5f, 0.5f, -1.0f});
  ASSERT_EQ(wc.data_list.size(), 2u);
}

TEST_F(WallCollisionTest, RegistrationCapturesFixedBoundsAndMatrix) {
  BoxCollider* piece = Box({2.0f, 0.5f, -3.0f}, {1.0f, 1.0f, 2.0f}, {0.0f, 90.0f, 0.0f});
  wc.AddCollider(piece, true, 0);
  wc.AddCollider(piece, false, 1);
  {
    LogCapture log;
    wc.AddCollider(nullptr, true, 0);
    EXPECT_EQ(log.Count("WallCollision"), 1);
  }
  ASSERT_EQ(wc.data_list.size(), 2u);
  const auto& fixed = wc.data_list[0];
  EXPECT_EQ(fixed.group_id, 0);
  EXPECT_TRUE(fixed.isFixed);
  EXPECT_EQ(fixed.col, piece);
  EXPECT_NEAR(fixed.min.x, 1.0f, 1e-5f);
  EXPECT_NEAR(fixed.max.x, 3.0f, 1e-5f);
  EXPECT_NEAR(fixed.min.z, -3.5f, 1e-5f);
  EXPECT_NEAR(fixed.max.z, -2.5f, 1e-5f);
  EXPECT_NEAR(fixed.center.y, 0.5f, 1e-5f);
  const glm::vec3 local = glm::vec3(fixed.worldToLocalMatrix * glm::vec4(2.0f, 0.5f, -2.0f, 1.0f));
  EXPECT_NEAR(local.x, -1.0f, 1e-5f);  // world +Z is the piece's -X after a quarter turn
  const auto& loose = wc.data_list[1];
  EXPECT_EQ(loose.group_id, 1);
  EXPECT_FALSE(loose.isFixed);
  EXPECT_EQ(loose.min, glm::vec3(0.0f));
  EXPECT_EQ(loose.worldToLocalMatrix, glm::mat4(1.0f));
}

TEST_F(WallCollisionTest, SolidBoxVariant) {
  BoxCollider* box = Box({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), {0.0f, 45.0f, 0.0f});
  wc.AddCollider(box, true, 0);
  wc.AddCollider(box, false, 0);
  const auto& fixed = wc.data_list[0];
  const auto& loose = wc.data_list[1];
  auto solid = [&](const WallCollision::COLLISION_DATA& d, glm::vec3 a, glm::vec3 b) {
    return wc.SubCheckHit_3(a, b, d, LineParam::create(a.x, a.z, b.x, b.z));
  };
  const float corner = std::sqrt(0.5f);
  ExpectAt(solid(fixed, {-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}), {-corner, 0.0f, 0.0f});
  ExpectAt(solid(fixed, {3.0f, 0.2f, 0.0f}, {-3.0f, 0.2f, 0.0f}), {corner, 0.2f, 0.0f});
  EXPECT_FALSE(solid(fixed, {-3.0f, 2.0f, 0.0f}, {3.0f, 2.0f, 0.0f}));  // passes over it
  EXPECT_FALSE(solid(fixed, {-3.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}));  // stops short
  ExpectAt(solid(fixed, {0.0f, 3.0f, 0.0f}, {0.0f, -3.0f, 0.0f}), {0.0f, 0.5f, 0.0f});  // from above

  box->transform()->SetLocalPosition({0.0f, 0.0f, 5.0f});
  // The fixed entry answers from its captured matrix and rectangle...
  ExpectAt(solid(fixed, {-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}), {-corner, 0.0f, 0.0f});
  // ...the loose one from where the box is now.
  EXPECT_FALSE(solid(loose, {-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}));
  ExpectAt(solid(loose, {-3.0f, 0.0f, 5.0f}, {3.0f, 0.0f, 5.0f}), {-corner, 0.0f, 5.0f});
}

// The engine takes a negative size component as its magnitude; so does the
// solid box test, fixed or not.
TEST_F(WallCollisionTest, SolidBoxVariantTakesANegativeSizeAsItsMagnitude) {
  BoxCollider* box = Box({0.0f, 0.0f, 0.0f}, {-2.0f, 1.0f, -1.0f});
  wc.AddCollider(box, true, 0);
  wc.AddCollider(box, false, 0);
  const glm::vec3 from(-3.0f, 0.0f, 0.2f), to(3.0f, 0.0f, 0.2f);
  for (const auto& entry : wc.data_list) {
    SCOPED_TRACE(entry.isFixed ? "fixed" : "loose");
    ExpectAt(wc.SubCheckHit_3(from, to, entry, LineParam::create(from.x, from.z, to.x, to.z)), {-1.0f, 0.0f, 0.2f});
    EXPECT_FALSE(wc.SubCheckHit_3(from, {-1.5f, 0.0f, 0.2f}, entry,
                                  LineParam::create(from.x, from.z, -1.5f, 0.2f)));  // stops short
  }
}

TEST_F(WallCollisionTest, ProbesCountEachStageOfAQuery) {
  const char* names[] = {"wall check hit",  "wall check hit2", "wall check hit3", "wall check bounds",
                         "wall check hit4b", "wall raycast",   "wall line cross", "wall3 all",
                         "wall3 mtx",        "wall3 prev",     "wall3 calc pre",  "wall3 calc"};
  for (const char* n : names) PerfChecker::Enable(n);
  UseMapGrid(8, 3);
  wc.AddCollider(Box({3.0f, 0.5f, 0.0f}), true, 0);  // on the line
  wc.AddCollider(Box({3.0f, 0.5f, 4.0f}), true, 0);  // beside it
  wc.AddCollider(Box({5.0f, 0.5f, 4.0f}), true, 0);  // beside it
  wc.AddCollider(Box({5.0f, 0.5f, 0.0f}), false, 1);  // a door on the line
  const glm::vec3 from(0.0f, 0.5f, 0.0f), to(8.0f, 0.5f, 0.0f);

  SetMode(kLight);
  ASSERT_TRUE(wc.CheckHit(from, to, -1));
  const std::pair<const char*, int> light[] = {
      {"wall check hit", 1}, {"wall check hit2", 1}, {"wall check hit3", 4}, {"wall check bounds", 3},
      {"wall line cross", 3}, {"wall check hit4b", 2}, {"wall raycast", 2}, {"wall3 all", 0}};
  for (auto [name, n] : light) EXPECT_EQ(PerfChecker::GetSumCount(name), n) << "LIGHT " << name;

  PerfChecker::Clear();
  SetMode(kNew2);
  ASSERT_TRUE(wc.CheckHit(from, to, -1));
  const std::pair<const char*, int> new2[] = {{"wall check hit", 1},    {"wall check hit2", 1},
                                              {"wall check hit3", 1},   {"wall check bounds", 0},
                                              {"wall check hit4b", 1},  {"wall raycast", 1}};
  for (auto [name, n] : new2) EXPECT_EQ(PerfChecker::GetSumCount(name), n) << "NEW2 " << name;

  PerfChecker::Clear();
  const auto& first = wc.data_list[0];
  ASSERT_TRUE(wc.SubCheckHit_3(from, to, first, LineParam::create(from.x, from.z, to.x, to.z)));
  const std::pair<const char*, int> solid[] = {{"wall3 all", 1}, {"wall3 mtx", 1}, {"wall3 prev", 1},
                                               {"wall3 calc pre", 6}, {"wall3 calc", 2}, {"wall line cross", 1}};
  for (auto [name, n] : solid) EXPECT_EQ(PerfChecker::GetSumCount(name), n) << "solid " << name;
}

// Probes cost nothing while no name is enabled; switching one name off must
// not silence the others.
TEST_F(WallCollisionTest, ProbesStayOnWhileAnyNameIsEnabled) {
  wc.AddCollider(Box({3.0f, 0.5f, 0.0f}), false, 1);
  SetMode(kNew2);
  const glm::vec3 from(0.0f, 0.5f, 0.0f), to(6.0f, 0.5f, 0.0f);
  PerfChecker::Enable("k update");
  PerfChecker::Enable("wall check hit");
  PerfChecker::Enable("wall raycast");
  PerfChecker::Disable("k update");
  ASSERT_TRUE(wc.CheckHit(from, to, 1));
  EXPECT_EQ(PerfChecker::GetSumCount("wall check hit"), 1);
  EXPECT_EQ(PerfChecker::GetSumCount("wall raycast"), 1);
  PerfChecker::Disable("wall check hit");
  ASSERT_TRUE(wc.CheckHit(from, to, 1));
  EXPECT_EQ(PerfChecker::GetSumCount("wall raycast"), 2);
  PerfChecker::Disable("wall raycast");
  ASSERT_TRUE(wc.CheckHit(from, to, 1));
  PerfChecker::Enable("wall raycast");
  EXPECT_EQ(PerfChecker::GetSumCount("wall raycast"), 0);  // nothing counted while off
}

TEST(AllocationCounterTest, SeesAllocationsOnlyWhileCounting) {
  auto before = std::make_unique<int>(1);
  test::CountAllocations counting;
  EXPECT_EQ(counting.count(), 0);
  auto during = std::make_unique<int>(2);
  EXPECT_EQ(counting.count(), 1);
}

// A 15 x 25 maze with walls around and every other cell of the odd rows,
// its wall pieces registered as fixed group-0 colliders and two doors.
TEST_F(WallCollisionTest, New2QueriesAllocateNothing) {
  constexpr int kW = 15, kH = 25;
  UseMapGrid(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool wall = x == 0 || y == 0 || x == kW - 1 || y == kH - 1 || (y % 2 == 1 && x % 3 == 1);
      if (!wall) continue;
      wc.wallBlock2D.Set(x, y, true);
      wc.AddCollider(Box({float(x), 0.5f, -float(y)}), true, 0);
    }
  }
  wc.AddCollider(Box({4.0f, 0.5f, -6.0f}), false, 1);
  wc.AddCollider(Box({9.0f, 0.5f, -12.0f}), false, 1);
  SetMode(kNew2);
  PerfChecker::Enable("k update");  // a name that is on, but not one of these

  std::mt19937 rng(7);
  std::uniform_real_distribution<float> ux(0.5f, kW - 1.5f), uz(-(kH - 1.5f), -0.5f);
  std::vector<std::pair<glm::vec3, glm::vec3>> segments;
  for (int i = 0; i < 600; ++i) segments.push_back({{ux(rng), 0.5f, uz(rng)}, {ux(rng), 0.5f, uz(rng)}});

  int hits = 0;
  long allocations = 0;
  {
    test::CountAllocations counting;
    for (size_t i = 0; i < segments.size(); ++i) {
      const auto [from, to] = segments[i];
      hits += wc.CheckHit(from, to, static_cast<int>(i % 3) - 1).has_value();
    }
    allocations = counting.count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(hits, 300);
}

}  // namespace
}  // namespace heist
