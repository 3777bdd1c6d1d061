// The base zone tests: target footprints by local scale, the square button
// zone and the door's longer one, and the buttons' "on"/"off" children.
#include "GimmickFixture.h"
#include "game/gimmick/GimmickDoor.h"

namespace heist {
namespace {

class GimmickBaseTest : public GimmickFixture {
 protected:
  // The objects have no parent, so position and local scale are also their world values.
  GameObject* At(const std::string& name, glm::vec3 pos, glm::vec3 scale = glm::vec3(1.0f)) {
    GameObject* o = engine.CreateGameObject(name);
    o->transform().SetPosition(pos);
    o->transform().SetLocalScale(scale);
    return o;
  }
};

struct ZoneCase {
  glm::vec3 offset;
  bool inside;
};

// The local scale is the reach to each side, not the full width: with scale 0.5 at x 3 the
// footprint runs from 2.5 to 3.5, both ends included.
TEST_F(GimmickBaseTest, TargetFootprintIsLocalScaleWithTheBorderCounting) {
  Gimmick g;
  GameObject* t = At("t", {3.0f, 0.0f, -2.0f}, {0.5f, 1.0f, 0.5f});
  g.target_list = {t};
  const ZoneCase cases[] = {
      {{0.0f, 0.0f, 0.0f}, true},    {{0.5f, 0.0f, 0.5f}, true},   {{-0.5f, 0.0f, -0.5f}, true},
      {{0.5f, 7.0f, 0.0f}, true},    // height is ignored
      {{0.51f, 0.0f, 0.0f}, false},  {{0.0f, 0.0f, -0.51f}, false}, {{0.9f, 0.0f, 0.9f}, false},
  };
  for (const ZoneCase& c : cases) {
    // The border offsets and positions are exact in binary (3 + 0.5 = 3.5), so the border cases
    // lie precisely on the edge and no rounding decides them.
    glm::vec3 p = t->transform().position() + c.offset;
    EXPECT_EQ(g.CheckTargetOne(t, p), c.inside) << c.offset.x << ", " << c.offset.z;
    // A miss still gives back a list, only an empty one, so the result is checked before its size
    // is read.
    auto hit = g.CheckOnTarget(p);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->size(), c.inside ? 1u : 0u);
  }
}

TEST_F(GimmickBaseTest, SubCheckOnTargetKeepsTargetOrder) {
  Gimmick g;
  GameObject* a = At("a", {0.0f, 0.0f, 0.0f});
  GameObject* b = At("b", {1.0f, 0.0f, 0.0f});
  GameObject* far = At("far", {9.0f, 0.0f, 0.0f});
  // The list order differs from both the creation order and the order along x. The point is 0.5
  // from "a" and from "b", within their reach of 1, so the expected {b, a} can only come from
  // target_list.
  g.target_list = {b, far, a};
  EXPECT_EQ(g.SubCheckOnTarget({0.5f, 0.0f, 0.0f}), (std::vector<GameObject*>{b, a}));
}

// A square zone, not a circle: the corner (1.5, 1.5) is inside although it
// lies 2.12 from the button.
TEST_F(GimmickBaseTest, ButtonZoneIsASquareOfHalfSideOnePointFive) {
  Gimmick g;
  GimmickDoor door;
  GameObject* b = At("button", {2.0f, 0.0f, -4.0f});
  g.trigger_list = {b};
  // Both gimmicks share one button, so a different answer for the same point comes from the door's
  // own zone and not from the placement.
  door.trigger_list = {b};
  struct Case {
    glm::vec3 offset;
    bool button, door;
  };
  // Both zones reach 1.5 along x, but along z the door's reaches 2.5. So z 1.6 is outside the
  // button zone and inside the door's, z 2.6 is outside both, and x 1.6 is outside both whatever z
  // is.
  const Case cases[] = {
      {{1.5f, 0.0f, 1.5f}, true, true},    {{-1.5f, 0.0f, -1.5f}, true, true}, {{1.6f, 0.0f, 0.0f}, false, false},
      {{0.0f, 0.0f, 1.6f}, false, true},   {{1.5f, 0.0f, 2.5f}, false, true},  {{0.0f, 0.0f, -2.5f}, false, true},
      {{0.0f, 0.0f, 2.6f}, false, false},  {{1.6f, 0.0f, 2.0f}, false, false},
  };
  for (const Case& c : cases) {
    glm::vec3 p = b->transform().position() + c.offset;
    EXPECT_EQ(g.CheckOnTrigger(p).size(), c.button ? 1u : 0u) << c.offset.x << ", " << c.offset.z;
    EXPECT_EQ(door.CheckOnTrigger(p).size(), c.door ? 1u : 0u) << "door " << c.offset.x << ", " << c.offset.z;
  }
}

TEST_F(GimmickBaseTest, EnableTriggerButtonShowsOnOrOff) {
  Gimmick g;
  GameObject* with = At("with", {0.0f, 0.0f, 0.0f});
  GameObject* on = engine.CreateGameObject("on", &with->transform());
  GameObject* off = engine.CreateGameObject("off", &with->transform());
  GameObject* bare = At("bare", {4.0f, 0.0f, 0.0f});  // a button without the children is left alone
  g.trigger_list = {with, bare};
  g.EnableTriggerButton(true);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  // By now "off" is inactive, so this second call also shows that a hidden child is still found
  // and switched back on.
  g.EnableTriggerButton(false);
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  EXPECT_TRUE(bare->activeSelf());
}

}  // namespace
}  // namespace heist
