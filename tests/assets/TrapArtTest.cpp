// The trap, button and door templates as the gimmick code uses them: they
// load quietly, their animators answer "open" and "start" by moving the
// parts, the door and pusher colliders ride on the moving parts, every
// button carries its "on" and "off" looks, and each trap reads in both its
// states from the play camera (pictures written for people to look at).
#include "render/RenderFixture.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/image/PngTexture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "game/app/StartUpResources.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>
#include <vector>

namespace heist::test {
namespace {

constexpr float kStep = 1.0f / 60;

// Warnings and errors written while it lives, with their text.
class ProblemLog {
 public:
  ProblemLog()
      : id_(Log::AddSink([this](LogLevel level, std::string_view line) {
          if (level != LogLevel::Info) lines_.emplace_back(line);
        })) {}
  ~ProblemLog() { Log::RemoveSink(id_); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  int id_;
};

GameObject* Place(Engine& engine, const std::string& path, const glm::vec3& at = {0, 0, 0},
                  const glm::vec3& scale = {1, 1, 1}, float yaw = 0) {
  AssetPtr asset = AssetLoader::Of(engine).LoadNow(path);
  if (!asset || !asset->As<TemplateAsset>()) {
    ADD_FAILURE() << path << " is no template";
    return nullptr;
  }
  GameObject* go = engine.Instantiate(*asset->As<TemplateAsset>()->gameObject(), at,
                                      glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  go->transform().SetLocalScale(scale);
  return go;
}

// What the gimmick code does: the parameter on every animator of the subtree.
void SetParam(GameObject& root, const std::string& param, bool value) {
  for (Animator* a : root.GetComponentsInChildren<Animator>()) a->SetBool(param, value);
}

void Steps(Engine& engine, int steps) {
  for (int i = 0; i < steps; ++i) engine.Frame(kStep);
}

// Every template of the start-up list, placed and played for a second.
TEST(TrapArtTest, StartUpTemplatesLoadAndPlayWithoutWarnings) {
  Engine engine;
  ProblemLog problems;
  int templates = 0;
  for (const StartUpResources::Entry& e : StartUpResources::List()) {
    if (std::string(e.group) == "mapdata") continue;
    SCOPED_TRACE(e.path);
    GameObject* go = Place(engine, e.path);
    ASSERT_NE(go, nullptr);
    ++templates;
    // A bad controller file would leave its animator idle.
    for (Animator* a : go->GetComponentsInChildren<Animator>(true)) EXPECT_NE(a->controller(), nullptr);
  }
  Steps(engine, 60);
  EXPECT_EQ(templates, StartUpResources::kCount - 1);
  for (const std::string& line : problems.lines()) ADD_FAILURE() << line;
}

// A parameter moves a part: its world position at rest, with the parameter
// set, and after it is cleared again.
struct MoveCase {
  const char* path;
  const char* param;
  const char* part;       // path below the template root
  glm::vec3 scale;        // the local scale the stage layouts give the node
  glm::vec3 travel;       // expected world displacement when set
};

const MoveCase kMoves[] = {
    // The lids swing down about their outer hinges, a little past upright.
    {"mapparts/trap_hole_A", "open", "lid_l/plate", {1, 1, 1}, {-0.51f, -0.47f, 0}},
    {"mapparts/trap_hole_A", "open", "lid_r/plate", {1, 1, 1}, {0.51f, -0.47f, 0}},
    // Doors are laid out two units wide: each leaf slides one unit into its wall.
    {"mapparts/obj_door_A_lock", "open", "leaf_l", {2, 1, 1}, {-1, 0, 0}},
    {"mapparts/obj_door_A_lock", "open", "leaf_r", {2, 1, 1}, {1, 0, 0}},
    {"mapparts/trap_push_A_02", "start", "ram/front", {1, 1, 1}, {0, 0, 2}},
    {"mapparts/trap_push_A_04", "start", "ram/front", {1, 1, 1}, {0, 0, 2}},
    {"mapparts/trap_push_A_06", "start", "ram/front", {1, 1, 1}, {0, 0, 2}},
    {"mapparts/trap_push_A_08", "start", "ram/front", {1, 1, 1}, {0, 0, 2}},
    {"mapparts/trap_push_A_10", "start", "ram/front", {1, 1, 1}, {0, 0, 2}},
};

TEST(TrapArtTest, ParametersMoveThePartsThereAndBack) {
  for (const MoveCase& c : kMoves) {
    SCOPED_TRACE(std::string(c.path) + " " + c.part);
    Engine engine;
    GameObject* go = Place(engine, c.path, {3, 0, -5}, c.scale);
    ASSERT_NE(go, nullptr);
    Transform* part = go->transform().Find(c.part);
    ASSERT_NE(part, nullptr);
    std::vector<Animator*> animators = go->GetComponentsInChildren<Animator>();
    ASSERT_FALSE(animators.empty());
    for (Animator* a : animators) EXPECT_TRUE(a->HasParameter(c.param));

    Steps(engine, 30);
    const glm::vec3 rest = part->position();
    SetParam(*go, c.param, true);
    Steps(engine, 3);
    const glm::vec3 moving = part->position();
    Steps(engine, 60);
    const glm::vec3 set = part->position();
    EXPECT_LT(glm::length(set - rest - c.travel), 0.03f)
        << "moved by " << glm::length(set - rest) << " to " << set.x << "," << set.y << "," << set.z;
    // Three steps in it is on its way, not at either end: the change is animated.
    EXPECT_GT(glm::length(moving - rest), 0.01f);
    EXPECT_GT(glm::length(set - moving), 0.01f);
    SetParam(*go, c.param, false);
    Steps(engine, 60);
    EXPECT_LT(glm::length(part->position() - rest), 0.01f) << "back where it started";
  }
}

// The door's and pushers' colliders sit on the moving parts: their world
// boxes follow the animation, so the wall collision sees the door open and
// the ram out.
struct ColliderCase {
  const char* path;
  const char* param;
  glm::vec3 scale;
  // Called with the union of the collider boxes at rest and when set.
  std::function<void(const Bounds& rest, const Bounds& set)> check;
};

Bounds Union(const std::vector<BoxCollider*>& boxes) {
  Bounds u = boxes.front()->bounds();
  for (BoxCollider* b : boxes) {
    u.min = glm::min(u.min, b->bounds().min);
    u.max = glm::max(u.max, b->bounds().max);
  }
  return u;
}

void PusherReach(const Bounds& rest, const Bounds& set) {
  // At rest the ram's face is at the node, out it reaches two units forward.
  EXPECT_NEAR(rest.max.z, 0.0f, 0.1f);
  EXPECT_NEAR(set.max.z, 2.0f, 0.1f);
}

const ColliderCase kColliders[] = {
    {"mapparts/obj_door_A_lock", "open", {2, 1, 1},
     [](const Bounds& rest, const Bounds& set) {
       // Shut, it spans the two-unit passage; open, both leaves are inside the walls beside it.
       EXPECT_LE(rest.min.x, -0.99f);
       EXPECT_GE(rest.max.x, 0.99f);
       EXPECT_LE(set.min.x, -1.99f);
       EXPECT_GE(set.max.x, 1.99f);
     }},
    {"mapparts/trap_push_A_02", "start", {1, 1, 1}, PusherReach},
    {"mapparts/trap_push_A_04", "start", {1, 1, 1}, PusherReach},
    {"mapparts/trap_push_A_06", "start", {1, 1, 1}, PusherReach},
    {"mapparts/trap_push_A_08", "start", {1, 1, 1}, PusherReach},
    {"mapparts/trap_push_A_10", "start", {1, 1, 1}, PusherReach},
};

TEST(TrapArtTest, CollidersRideOnTheMovingParts) {
  for (const ColliderCase& c : kColliders) {
    SCOPED_TRACE(c.path);
    Engine engine;
    GameObject* go = Place(engine, c.path, {0, 0, 0}, c.scale);
    ASSERT_NE(go, nullptr);
    std::vector<BoxCollider*> boxes = CollidersInChildren(*go);
    ASSERT_FALSE(boxes.empty());
    Steps(engine, 30);
    std::vector<Bounds> rest;
    for (BoxCollider* b : boxes) rest.push_back(b->bounds());
    const Bounds rest_union = Union(boxes);
    SetParam(*go, c.param, true);
    Steps(engine, 60);
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_GT(glm::length(boxes[i]->bounds().center() - rest[i].center()), 0.9f)
          << "collider on '" << boxes[i]->gameObject()->name() << "' stays put";
    }
    c.check(rest_union, Union(boxes));
  }
}

// The gimmick code reads a pusher's reach from the world positions of all
// nodes of the placed target's subtree: with the ram out it must be about
// the stroke, at rest about nothing.
TEST(TrapArtTest, PusherReachFollowsTheRamFace) {
  for (const char* path : {"mapparts/trap_push_A_02", "mapparts/trap_push_A_10"}) {
    SCOPED_TRACE(path);
    Engine engine;
    GameObject* go = Place(engine, path, {4, 0, -2}, {1, 1, 1}, 90);  // facing +X
    ASSERT_NE(go, nullptr);
    auto reach = [&] {
      const glm::vec3 f = go->transform().forward();
      const glm::vec3 b = go->transform().position();
      float m = 0;
      std::function<void(Transform&)> walk = [&](Transform& t) {
        m = std::max(m, glm::dot(f, t.position() - b));
        for (const auto& c : t.children()) walk(c->transform());
      };
      walk(go->transform());
      return m;
    };
    Steps(engine, 10);
    EXPECT_LT(reach(), 0.1f);
    SetParam(*go, "start", true);
    Steps(engine, 60);
    EXPECT_NEAR(reach(), 2.0f, 0.1f);
  }
}

// The game tests a target's footprint as |dx| <= local scale x and
// |dz| <= local scale z: the art of a target must fill that square and not
// spill past it, or a guard dies beside the art or lives on it.
struct FootprintCase {
  const char* path;
  glm::vec3 scale;
  glm::vec2 x;  // the drawn half width along local X lies within [x[0], x[1]]
  glm::vec2 z;  // the same along local Z
};

const FootprintCase kFootprints[] = {
    {"mapparts/trap_hole_A", {1, 1, 1}, {0.95f, 1.02f}, {0.95f, 1.02f}},
    {"mapparts/trap_weight_A_marker", {1, 1, 1}, {0.95f, 1.02f}, {0.95f, 1.02f}},
    {"mapparts/trap_weight_A", {1, 1, 1}, {0.8f, 1.02f}, {0.8f, 1.02f}},
    {"mapparts/trap_toge_wall_A", {1, 1, 1}, {0.95f, 1.02f}, {0.95f, 1.02f}},
    {"mapparts/trap_movingfloor_A", {1, 1, 1}, {0.95f, 1.02f}, {0.95f, 1.02f}},
    {"mapparts/trap_hole_A", {0.5f, 1, 0.5f}, {0.47f, 0.51f}, {0.47f, 0.51f}},
    // A door stays inside its passage and within the wall line it closes.
    {"mapparts/obj_door_A_lock", {2, 1, 1}, {0.99f, 1.01f}, {0.15f, 0.5f}},
    // Beams of 2, 6 and 10 units with an emitter at each end.
    {"mapparts/trap_laser_A_02", {1, 1, 1}, {1.0f, 1.3f}, {0.1f, 0.4f}},
    {"mapparts/trap_laser_A_06", {1, 1, 1}, {3.0f, 3.3f}, {0.1f, 0.4f}},
    {"mapparts/trap_laser_A_10", {1, 1, 1}, {5.0f, 5.3f}, {0.1f, 0.4f}},
    // Pushers are as wide as their number.
    {"mapparts/trap_push_A_02", {1, 1, 1}, {0.95f, 1.02f}, {-0.05f, 1.02f}},
    {"mapparts/trap_push_A_06", {1, 1, 1}, {2.95f, 3.02f}, {-0.05f, 1.02f}},
    {"mapparts/trap_push_A_10", {1, 1, 1}, {4.95f, 5.02f}, {-0.05f, 1.02f}},
};

TEST(TrapArtTest, TargetArtFillsItsFootprint) {
  for (const FootprintCase& c : kFootprints) {
    SCOPED_TRACE(std::string(c.path) + " at scale " + std::to_string(c.scale.x));
    Engine engine;
    GameObject* go = Place(engine, c.path, {5, 0, -7}, c.scale);
    ASSERT_NE(go, nullptr);
    Steps(engine, 40);  // the weight has landed
    // Every primitive fits the unit cube around its node; a cone stands on it.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (MeshRenderer* mr : go->GetComponentsInChildren<MeshRenderer>()) {
      const Transform& t = mr->gameObject()->transform();
      const bool cone = mr->mesh == "cone";
      for (float x : {-0.5f, 0.5f})
        for (float y : {cone ? 0.0f : -0.5f, cone ? 1.0f : 0.5f})
          for (float z : {-0.5f, 0.5f}) {
            glm::vec3 p = go->transform().InverseTransformPoint(t.TransformPoint({x, y, z})) * c.scale;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
          }
    }
    EXPECT_GE(-lo.x, c.x[0]);
    EXPECT_LE(-lo.x, c.x[1]);
    EXPECT_GE(hi.x, c.x[0]);
    EXPECT_LE(hi.x, c.x[1]);
    EXPECT_GE(-lo.z, c.z[0]);
    EXPECT_LE(-lo.z, c.z[1]);
    EXPECT_GE(hi.z, c.z[0]);
    EXPECT_LE(hi.z, c.z[1]);
  }
}

// The gimmick code only ever shows one of "on" and "off" when the player
// steps on or off; until then the template's own choice shows, which must
// be the released look alone.
TEST(TrapArtTest, ButtonsCarryOnAndOffReleasedFirst) {
  for (const char* path : {"mapparts/trap_hole_btn_A", "mapparts/trap_hole_btn_B", "mapparts/trap_push_btn_A",
                           "mapparts/trap_push_btn_B", "mapparts/trap_weight_btn_A", "mapparts/trap_turret_btn_B",
                           "mapparts/btn_01"}) {
    SCOPED_TRACE(path);
    Engine engine;
    GameObject* go = Place(engine, path);
    ASSERT_NE(go, nullptr);
    Transform* on = go->transform().Find("on");
    Transform* off = go->transform().Find("off");
    ASSERT_TRUE(on && off);
    EXPECT_FALSE(on->gameObject().activeSelf());
    EXPECT_TRUE(off->gameObject().activeSelf());
    // Each look draws something of its own.
    EXPECT_FALSE(on->gameObject().GetComponentsInChildren<MeshRenderer>(true).empty());
    EXPECT_FALSE(off->gameObject().GetComponentsInChildren<MeshRenderer>(true).empty());
  }
}

// The weight is hidden when placed and shown on release: showing it must
// play the fall from high above onto the marker, every time.
TEST(TrapArtTest, WeightFallsEachTimeItIsShown) {
  Engine engine;
  GameObject* go = Place(engine, "mapparts/trap_weight_A", {2, 0, -3});
  ASSERT_NE(go, nullptr);
  Transform* block = go->transform().Find("block");
  ASSERT_NE(block, nullptr);
  go->SetActive(false);
  Steps(engine, 5);
  for (int shown = 0; shown < 2; ++shown) {
    SCOPED_TRACE(shown);
    go->SetActive(true);
    Steps(engine, 1);
    EXPECT_GT(block->position().y, 5.0f) << "starts high above";
    Steps(engine, 9);  // 0.17 s into a 0.3 s fall
    const float mid = block->position().y;
    EXPECT_GT(mid, 1.0f);
    EXPECT_LT(mid, 7.0f) << "falling";
    Steps(engine, 30);
    EXPECT_NEAR(block->position().y, 0.0f, 1e-3f) << "at rest on the floor";
    go->SetActive(false);
    Steps(engine, 2);
  }
}

// ---------------------------------------------------------------- pictures

const glm::vec4 kFloor{0.86f, 0.8f, 0.66f, 1};
using PixelCheck = std::function<bool(const glm::ivec4&)>;

bool FloorLike(const glm::ivec4& c) { return c.x > 150 && c.y > 140 && c.x - c.z > 20 && c.x - c.z < 90; }
bool Dark(const glm::ivec4& c) { return c.x + c.y + c.z < 150; }
bool Grey(const glm::ivec4& c) { return std::abs(c.x - c.z) < 30 && c.x > 80; }
bool NotFloor(const glm::ivec4& c) { return !FloorLike(c); }
bool Red(const glm::ivec4& c) { return c.x > 180 && c.x > c.y + 80; }
bool Bright(const glm::ivec4& c) { return c.x > 220 && c.y > 180; }
bool Blue(const glm::ivec4& c) { return c.z > c.x + 60; }
bool Orange(const glm::ivec4& c) { return c.x > c.z + 100 && c.y > c.z + 20; }
bool Purple(const glm::ivec4& c) { return c.z > c.y + 50 && c.x > c.y + 20; }
bool Yellow(const glm::ivec4& c) { return c.x > c.z + 90 && c.y > c.z + 80; }
bool Green(const glm::ivec4& c) { return c.y > c.x + 60 && c.y > c.z + 40; }
bool Cyan(const glm::ivec4& c) { return c.z > c.x + 80 && c.y > c.x + 60; }
bool Wood(const glm::ivec4& c) { return c.x > c.z + 60 && c.y < c.x * 0.75f; }
bool NotWood(const glm::ivec4& c) { return !Wood(c); }
bool Iron(const glm::ivec4& c) { return c.x + c.y + c.z < 330 && std::abs(c.x - c.z) < 40; }

struct Look {
  glm::vec3 at;  // relative to the instance
  PixelCheck check;
  const char* what;
};

struct PictureCase {
  const char* file;
  const char* path;
  const char* param;        // "" for a trap with no parameter
  glm::vec3 scale;
  float yaw;
  int steps_second;         // steps run before the second picture (a later moment of a loop)
  std::vector<Look> first;  // released / at rest
  std::vector<Look> second; // set off / later
};

const std::vector<PictureCase>& Pictures() {
  static const std::vector<PictureCase> cases = {
      {"trap_hole.png", "mapparts/trap_hole_A", "open", {1, 1, 1}, 0, 60,
       {{{0.45f, 0.06f, 0.3f}, Grey, "steel lid"}, {{0.95f, 0.06f, 0}, Blue, "blue rim"}},
       {{{0.45f, 0.01f, 0.3f}, Dark, "open pit"}, {{0, 0.01f, 0}, Dark, "pit centre"}}},
      {"door.png", "mapparts/obj_door_A_lock", "open", {2, 1, 1}, 0, 60,
       {{{0.6f, 0.96f, 0.1f}, Wood, "leaf"}, {{0, 0.6f, -0.19f}, Yellow, "padlock"}},
       {{{0.6f, 0.96f, 0.1f}, NotWood, "leaf gone"}, {{0.5f, 0, 0.6f}, FloorLike, "passage clear"}}},
      {"pusher_02.png", "mapparts/trap_push_A_02", "start", {1, 1, 1}, 0, 60,
       {{{0, 0.0f, 1.5f}, FloorLike, "floor in front"}, {{-0.75f, 1.0f, -0.3f}, Orange, "hazard stripe"}},
       {{{0.4f, 0.6f, 1.0f}, Grey, "ram out"}, {{0, 0.86f, 1.75f}, Orange, "ram top stripe"}}},
      {"pusher_10.png", "mapparts/trap_push_A_10", "start", {1, 1, 1}, 0, 60,
       {{{3, 0.0f, 1.5f}, FloorLike, "floor in front"}, {{-4.75f, 1.0f, -0.3f}, Orange, "hazard stripe"}},
       {{{3, 0.6f, 1.0f}, Grey, "ram out"}}},
      {"weight.png", "mapparts/trap_weight_A_marker", "", {1, 1, 1}, 0, 0,
       {{{0, 0.016f, -0.92f}, Purple, "marker edge"}, {{0.14f, 0.014f, 0.14f}, Purple, "hatching"}}, {}},
      {"weight_fallen.png", "mapparts/trap_weight_A", "", {1, 1, 1}, 0, 60,
       {}, {{{0.0f, 0.6f, -0.86f}, Purple, "weight band"}, {{0.3f, 1.12f, -0.3f}, Iron, "iron top"}}},
      {"spikes.png", "mapparts/trap_toge_wall_A", "", {1, 1, 1}, 0, 24,
       {{{0, 0.45f, 0}, NotFloor, "spikes"}, {{0.9f, 0.11f, -0.9f}, Yellow, "corner"}},
       {{{0, 0.45f, 0}, NotFloor, "spikes"}}},
      {"movingfloor.png", "mapparts/trap_movingfloor_A", "", {1, 1, 1}, 0, 18,
       {{{0.78f, 0.01f, 0}, Iron, "belt"}, {{0, 0.02f, -0.25f}, Cyan, "arrow"}},
       {{{0.78f, 0.01f, 0}, Iron, "belt"}}},
      {"laser_10.png", "mapparts/trap_laser_A_10", "", {1, 1, 1}, 0, 15,
       {{{2.5f, 0.5f, 0}, Red, "beam"}}, {{{-2.5f, 0.5f, 0}, Red, "beam"}}},
      {"turret.png", "mapparts/trap_turret_A", "", {1, 1, 1}, 90, 40,
       {{{0, 1.05f, 0}, Red, "body"}}, {{{0, 1.05f, 0}, Red, "body"}}},
      {"bullet.png", "mapparts/bullet", "", {1, 1, 1}, 90, 0,
       {{{0, 1, 0}, Bright, "bullet"}}, {}},
      {"aim.png", "mapparts/gm_aim_9999", "", {1, 1, 1}, 0, 0,
       {{{0, 0.01f, 1.8f}, Red, "dash"}}, {}},
      {"panel.png", "mapparts/panel", "", {1, 1, 1}, 0, 30,
       {{{0.7f, 0.04f, 0.7f}, Green, "exit panel"}}, {{{0.7f, 0.04f, 0.7f}, Green, "exit panel"}}},
  };
  return cases;
}

class TrapPictureTest : public RenderFixture {
 protected:
  // The play camera's offset from what it looks at, as the play view places it.
  Camera* PlayCamera(const glm::vec3& target) {
    Camera* cam = AddCamera(target + glm::vec3(0, 18, -25), kFloor);
    cam->transform()->LookAt(target);
    cam->fov = 40;
    return cam;
  }
  void Backdrop() {
    AddMesh("plane", {0, -0.001f, 0}, kFloor, true)->transform()->SetLocalScale({40, 1, 40});
    GameObject* sun = engine_.CreateGameObject("Sun");
    sun->transform().SetLocalEulerAngles({60.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>()->ambient = glm::vec3(0.45f);
  }
  void Expect(const Texture& frame, const Camera* cam, const glm::vec3& origin, const std::vector<Look>& looks,
              const char* file) {
    for (const Look& l : looks) {
      glm::ivec4 px = At(frame, cam, origin + l.at);
      EXPECT_TRUE(l.check(px)) << file << ": " << l.what << " reads " << Show(px);
    }
  }
};

// Two pictures per trap: released (or the start of its loop) and set off
// (or a later moment), each from the play camera.
TEST_F(TrapPictureTest, EachTrapInBothStates) {
  Backdrop();
  Camera* cam = PlayCamera({0, 0, 0});
  for (const PictureCase& c : Pictures()) {
    SCOPED_TRACE(c.file);
    GameObject* go = Place(engine_, c.path, {0, 0, 0}, c.scale, c.yaw);
    ASSERT_NE(go, nullptr);
    Steps(engine_, 2);
    Texture first = Draw();
    SavePngTexture(OutputPath(std::string("rest_") + c.file), first);
    Expect(first, cam, {0, 0, 0}, c.first, c.file);
    if (c.steps_second > 0) {
      if (*c.param) SetParam(*go, c.param, true);
      Steps(engine_, c.steps_second);
      Texture second = Draw();
      SavePngTexture(OutputPath(std::string("set_") + c.file), second);
      Expect(second, cam, {0, 0, 0}, c.second, c.file);
    }
    engine_.DestroyAndDetach(go);
  }
}

// A door across a two-unit passage between wall blocks, as the layouts
// place it: open, its leaves are out of sight inside the walls.
TEST_F(TrapPictureTest, DoorLeavesHideInTheWalls) {
  Backdrop();
  Camera* cam = PlayCamera({0, 0, 0});
  for (float x : {-2.5f, -1.5f, 1.5f, 2.5f}) ASSERT_NE(Place(engine_, "mapparts/wall_01", {x, 0, 0}), nullptr);
  GameObject* door = Place(engine_, "mapparts/obj_door_A_lock", {0, 0, 0}, {2, 1, 1});
  ASSERT_NE(door, nullptr);
  Steps(engine_, 2);
  Texture shut = Draw();
  const glm::ivec4 wall = At(shut, cam, {2.2f, 1.0f, 0.2f});
  EXPECT_TRUE(Wood(At(shut, cam, {0.5f, 0.96f, 0.1f}))) << "the door fills the passage";
  SetParam(*door, "open", true);
  Steps(engine_, 60);
  Texture open = Draw();
  SavePngTexture(OutputPath("door_in_walls.png"), open);
  for (float x : {-1.5f, -1.2f, 1.2f, 1.5f}) {
    glm::ivec4 px = At(open, cam, {x, 1.0f, 0.2f});
    EXPECT_TRUE(Near(px, wall, 20)) << "wall top at x " << x << " reads " << Show(px) << ", not " << Show(wall);
  }
  EXPECT_TRUE(FloorLike(At(open, cam, {0.5f, 0, 0.6f}))) << "the passage is clear";
}

// Close-ups from the play camera's direction at half its distance,
// each trap set off beside its button pressed: the picture is for people to
// check the details; the pixels checked are each trap's middle, which must
// not read as bare floor.
TEST_F(TrapPictureTest, CloseUpsOfEveryTrapSetOff) {
  struct Item {
    const char* trap;
    const char* param;
    glm::vec3 scale;
    const char* button;
    glm::vec3 middle;  // a point of the trap that must be drawn
  };
  const Item items[] = {
      {"mapparts/trap_hole_A", "open", {1, 1, 1}, "mapparts/trap_hole_btn_B", {0, 0.01f, 0}},
      {"mapparts/trap_push_A_04", "start", {1, 1, 1}, "mapparts/trap_push_btn_B", {0, 0.85f, 1.5f}},
      {"mapparts/trap_weight_A_marker", "", {1, 1, 1}, "mapparts/trap_weight_btn_A", {0.14f, 0.014f, 0.14f}},
      {"mapparts/trap_turret_A", "", {1, 1, 1}, "mapparts/trap_turret_btn_B", {0, 1.0f, 0}},
      {"mapparts/obj_door_A_lock", "", {2, 1, 1}, "mapparts/btn_01", {0.5f, 0.96f, 0.1f}},
      {"mapparts/trap_toge_wall_A", "", {1, 1, 1}, nullptr, {0, 0.4f, 0}},
      {"mapparts/trap_movingfloor_A", "", {1, 1, 1}, nullptr, {0.78f, 0.01f, 0}},
      {"mapparts/panel", "", {1, 1, 1}, nullptr, {0.7f, 0.04f, 0.7f}},
  };
  Backdrop();
  Camera* cam = AddCamera(glm::vec3(0, 9, -12.5f), kFloor);
  cam->transform()->LookAt({0, 0, 0});
  cam->fov = 40;
  for (int i = 0; i < 8; i += 2) {
    std::vector<GameObject*> placed;
    for (int k = 0; k < 2; ++k) {
      const Item& it = items[i + k];
      const glm::vec3 at{0, 0, 3.0f - 5.0f * k};
      GameObject* trap = Place(engine_, it.trap, at + glm::vec3(-0.9f, 0, 0), it.scale);
      ASSERT_NE(trap, nullptr);
      if (*it.param) SetParam(*trap, it.param, true);
      placed.push_back(trap);
      if (it.button) {
        GameObject* btn = Place(engine_, it.button, at + glm::vec3(1.5f, 0, 0));
        ASSERT_NE(btn, nullptr);
        btn->transform().Find("on")->gameObject().SetActive(true);
        btn->transform().Find("off")->gameObject().SetActive(false);
        placed.push_back(btn);
      }
    }
    // The weight itself falls onto its marker.
    if (i == 2) placed.push_back(Place(engine_, "mapparts/trap_weight_A", {-0.9f, 0, 3.0f}));
    Steps(engine_, 40);
    Texture frame = Draw();
    SavePngTexture(OutputPath("closeup_" + std::to_string(i / 2) + ".png"), frame);
    for (int k = 0; k < 2; ++k) {
      const glm::vec3 at{-0.9f, 0, 3.0f - 5.0f * k};
      glm::ivec4 px = At(frame, cam, at + items[i + k].middle);
      EXPECT_TRUE(NotFloor(px)) << items[i + k].trap << " reads " << Show(px);
    }
    for (GameObject* go : placed) engine_.DestroyAndDetach(go);
  }
}

// The buttons side by side, released in the back row and pressed in the
// front one: each keeps its trap's colour in both looks, and pressed it sits
// lower and glows.
TEST_F(TrapPictureTest, ButtonsReadByTheirTrapsColour) {
  struct Btn {
    const char* path;
    PixelCheck hue;
  };
  const Btn buttons[] = {
      {"mapparts/trap_hole_btn_A", Blue},    {"mapparts/trap_hole_btn_B", Blue},
      {"mapparts/trap_push_btn_A", Orange},  {"mapparts/trap_push_btn_B", Orange},
      {"mapparts/trap_weight_btn_A", Purple}, {"mapparts/trap_turret_btn_B", Red},
      {"mapparts/btn_01", Yellow},
  };
  Backdrop();
  Camera* cam = PlayCamera({0, 0, 1.5f});
  struct Placed {
    GameObject* released;
    GameObject* pressed;
  };
  std::vector<Placed> placed;
  for (int i = 0; i < 7; ++i) {
    const float x = -4.8f + 1.6f * i;
    Placed p{Place(engine_, buttons[i].path, {x, 0, 3.5f}), Place(engine_, buttons[i].path, {x, 0, 0})};
    ASSERT_TRUE(p.released && p.pressed);
    // What showing the pressed look does in the game.
    p.pressed->transform().Find("on")->gameObject().SetActive(true);
    p.pressed->transform().Find("off")->gameObject().SetActive(false);
    placed.push_back(p);
  }
  Steps(engine_, 2);
  Texture frame = Draw();
  SavePngTexture(OutputPath("buttons.png"), frame);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(buttons[i].path);
    // The cap's rim beside the icon, on top of each look.
    const glm::vec3 released = placed[i].released->transform().position() + glm::vec3(0.4f, 0.2f, 0);
    const glm::vec3 pressed = placed[i].pressed->transform().position() + glm::vec3(0.4f, 0.07f, 0);
    glm::ivec4 up = At(frame, cam, released);
    glm::ivec4 down = At(frame, cam, pressed);
    EXPECT_TRUE(buttons[i].hue(up)) << "released reads " << Show(up);
    EXPECT_TRUE(buttons[i].hue(down)) << "pressed reads " << Show(down);
    EXPECT_GT(down.x + down.y + down.z, up.x + up.y + up.z) << "pressed glows brighter";
  }
}

}  // namespace
}  // namespace heist::test
