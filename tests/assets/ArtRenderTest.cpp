// The guard, the items and the sight cone drawn as the play camera sees
// them (from 18 up and 25 back). The pictures are written for people to
// look at; the pixels checked are the ones that make each thing readable
// from there: the guard's pale cap and red shoulders beside the player's
// dark one, three gems of three colours, the gold key, and a cone whose
// pieces end where the game says the walls are.
#include "render/RenderFixture.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/image/PngTexture.h"
#include "engine/render/Light.h"

#include <glm/gtc/quaternion.hpp>

namespace heist::test {
namespace {

const glm::vec4 kFloor{0.93f, 0.87f, 0.74f, 1};
const glm::vec3 kPlayOffset{0, 18, -25};

class ArtRenderTest : public RenderFixture {
 protected:
  GameObject* Spawn(const std::string& path, const glm::vec3& at, float yaw = 0) {
    AssetPtr asset = AssetLoader::Of(engine_).LoadNow(path);
    EXPECT_TRUE(asset && asset->As<TemplateAsset>()) << path;
    if (!asset || !asset->As<TemplateAsset>()) return nullptr;
    return engine_.Instantiate(*asset->As<TemplateAsset>()->gameObject(), at,
                               glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  }
  // A guard turned to the camera with its shadow, after `params` were set.
  GameObject* Guard(const glm::vec3& at, const char* param, float speed) {
    Spawn("char/CircleShadow", at);
    GameObject* go = Spawn("char/npc_0001", at, 180);
    if (!go) return nullptr;
    engine_.Frame(1.0f / 60);
    auto* anim = go->GetComponent<Animator>();
    EXPECT_TRUE(anim && anim->controller());
    if (anim && param) anim->SetBool(param, true);
    if (anim && speed > 0) {
      anim->SetBool("moving", true);
      anim->SetFloat("speed", speed);
    }
    return go;
  }
  void Stage() {
    AddMesh("plane", {0, 0, 0}, kFloor)->transform()->SetLocalScale({40, 1, 40});
    GameObject* sun = engine_.CreateGameObject("Sun");
    sun->transform().LookAt({0.3f, -1, 0.5f});
    sun->AddComponent<Light>()->ambient = glm::vec3(0.45f);
  }
  Camera* PlayCamera(const glm::vec3& look_at, float fov) {
    Camera* cam = AddCamera(look_at + kPlayOffset, kFloor);
    cam->transform()->LookAt(look_at);
    cam->fov = fov;
    return cam;
  }
};

TEST_F(ArtRenderTest, GuardsItemsAndPlayerFromThePlayCamera) {
  Stage();
  // Front row: items on their bases. Middle: the player, then the guard
  // idle, walking, running, surprised and searching. Back: the deaths.
  const char* gems[] = {"mapparts/obj_gem_A_01", "mapparts/obj_gem_A_02", "mapparts/obj_gem_A_03"};
  const float z_items = -2.2f, z_guards = 0, z_deaths = 3.2f;
  Spawn("mapparts/obj_pedestal_B", {-2.4f, 0, z_items});
  Spawn("mapparts/obj_box_A", {-2.4f, 0, z_items});
  GameObject* gem_objs[3] = {};
  for (int i = 0; i < 3; ++i) {
    Spawn("mapparts/obj_pedestal_A", {-1.2f + 1.2f * i, 0, z_items});
    gem_objs[i] = Spawn(gems[i], {-1.2f + 1.2f * i, 0, z_items});
  }
  GameObject* key = Spawn("mapparts/key_01", {2.4f, 0, z_items});

  Spawn("char/CircleShadow", {-3.0f, 0, z_guards});
  GameObject* thief = Spawn("char/char_00", {-3.0f, 0, z_guards}, 180);
  GameObject* idle = Guard({-1.8f, 0, z_guards}, nullptr, 0);
  Guard({-0.6f, 0, z_guards}, nullptr, 0.5f);
  Guard({0.6f, 0, z_guards}, nullptr, 0.8f);
  Guard({1.8f, 0, z_guards}, nullptr, 0.004f);
  GameObject* mark = Spawn("char/exmark", {1.8f, 0, z_guards}, 180);
  Guard({3.0f, 0, z_guards}, "in", 0);
  const char* deaths[] = {"death_weight", "death_turret", "death_hole", "death_toge", "test"};
  for (int i = 0; i < 5; ++i) Guard({-3.0f + 1.5f * i, 0, z_deaths}, deaths[i], 0);
  ASSERT_TRUE(mark && mark->GetComponent<Animator>());
  mark->GetComponent<Animator>()->SetBool("on", true);
  for (int i = 0; i < 24; ++i) engine_.Frame(1.0f / 60);  // mid-stride, mid-surprise, deaths well on

  Camera* play = PlayCamera({0, 0, 0}, 40);
  SavePngTexture(OutputPath("art_play_camera.png"), Draw());
  engine_.Destroy(play->gameObject());
  engine_.Frame(1.0f / 60);
  Camera* cam = PlayCamera({0, 0.4f, 0.5f}, 22);
  Texture frame = Draw();
  SavePngTexture(OutputPath("art_close.png"), frame);
  ASSERT_TRUE(idle && thief && key);
  Transform* cap = idle->transform().Find("npc_model/head_pivot/mofu_head/cap_top");
  Transform* torso = idle->transform().Find("npc_model/torso");
  ASSERT_TRUE(cap && torso);
  glm::ivec4 guard_cap = At(frame, cam, cap->position() + glm::vec3(0, 0.05f, 0));
  glm::ivec4 shoulder = At(frame, cam, torso->position() + glm::vec3(0.2f, 0.27f, 0));
  Transform* thief_cap = thief->transform().Find("Ani_model_00/Ani_00_head/cap");
  ASSERT_TRUE(thief_cap);
  glm::ivec4 player_cap = At(frame, cam, thief_cap->position() + glm::vec3(0.1f, 0.12f, 0.05f));
  for (const glm::ivec4& c : {guard_cap, shoulder, player_cap}) ASSERT_GE(c.x, 0) << "off the picture";
  EXPECT_GT(guard_cap.z, 190) << "the guard's cap reads pale: " << Show(guard_cap);
  EXPECT_LT(std::abs(guard_cap.x - guard_cap.z), 30) << "white, not the cream floor: " << Show(guard_cap);
  EXPECT_GT(shoulder.x, shoulder.y + 80) << "red shoulders: " << Show(shoulder);
  EXPECT_LT(player_cap.x + player_cap.y + player_cap.z, 3 * 90) << "the player's cap stays dark: " << Show(player_cap);

  // Each gem's stone in its own colour: green, blue, pink-red.
  glm::ivec4 stones[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(gem_objs[i]);
    Transform* model = gem_objs[i]->transform().Find("model");
    ASSERT_TRUE(model);
    stones[i] = At(frame, cam, model->position() + glm::vec3(0.1f, 0.25f, 0));
  }
  for (const glm::ivec4& c : stones) ASSERT_GE(c.x, 0) << "off the picture";
  EXPECT_GT(stones[0].y, std::max(stones[0].x, stones[0].z) + 40) << "emerald: " << Show(stones[0]);
  EXPECT_GT(stones[1].z, std::max(stones[1].x, stones[1].y) + 40) << "sapphire: " << Show(stones[1]);
  EXPECT_GT(stones[2].x, std::max(stones[2].y, stones[2].z) + 40) << "ruby: " << Show(stones[2]);
  Transform* bow = key->transform().Find("model/bow");
  ASSERT_TRUE(bow);
  glm::ivec4 gold = At(frame, cam, bow->TransformPoint({0.35f, 0.5f, 0}));
  ASSERT_GE(gold.x, 0) << "off the picture";
  EXPECT_GT(gold.x, gold.z + 80) << "the key reads gold: " << Show(gold);
  EXPECT_GT(gold.y, gold.z + 40) << "the key reads gold: " << Show(gold);

  for (int i = 0; i < 40; ++i) engine_.Frame(1.0f / 60);  // the deaths' last poses
  SavePngTexture(OutputPath("art_close_later.png"), Draw());
}

// The game's own scaling, seen from straight above: each piece's edge at
// k times 6/1.4 along its ray (k per piece), the floor just beyond it.
TEST_F(ArtRenderTest, ConePiecesEndWhereTheirWallsAre) {
  AddMesh("plane", {0, 0, 0}, kFloor)->transform()->SetLocalScale({40, 1, 40});
  Camera* cam = AddCamera({0, 12, 2}, kFloor);
  cam->transform()->LookAt({0, 0, 2}, {0, 0, 1});
  GameObject* cone = Spawn("char/eff_search2", glm::vec3(0));
  ASSERT_TRUE(cone);
  cone->transform().SetLocalScale({3, 1, 3});
  struct Piece {
    const char* name;
    float degrees, k;
  };
  const Piece pieces[] = {{"left", -30, 0.35f}, {"center", 0, 1.0f}, {"right", 30, 0.6f}};
  for (const Piece& p : pieces) {
    Transform* t = cone->transform().Find(p.name);
    ASSERT_TRUE(t) << p.name;
    t->SetLocalScale({p.k, 1, p.k});
  }
  Texture frame = Draw();
  SavePngTexture(OutputPath("art_cone_top.png"), frame);
  glm::ivec4 floor = At(frame, cam, {0, 0, -1.5f});  // behind the guard: bare floor
  for (const Piece& p : pieces) {
    glm::vec3 dir{std::sin(glm::radians(p.degrees)), 0, std::cos(glm::radians(p.degrees))};
    float edge = p.k * 6.0f / 1.4f;
    glm::ivec4 inside = At(frame, cam, dir * (edge - 0.15f));
    glm::ivec4 beyond = At(frame, cam, dir * (edge + 0.15f));
    EXPECT_FALSE(Near(inside, floor, 20)) << p.name << " is tinted up to its wall: " << Show(inside);
    EXPECT_TRUE(Near(beyond, floor, 8)) << p.name << " stops at its wall: " << Show(beyond);
    EXPECT_GT(inside.x, inside.z + 60) << p.name << " reads as the warm cone: " << Show(inside);
  }
}

// A patrolling guard walking away up the screen, its cone cut short on the
// right by a wall 1.5 ahead, as the play camera frames it.
TEST_F(ArtRenderTest, ConeBeforeAPatrollingGuardFromThePlayCamera) {
  Stage();
  Spawn("char/CircleShadow", glm::vec3(0));
  GameObject* guard = Spawn("char/npc_0001", glm::vec3(0));
  GameObject* cone = Spawn("char/eff_search2", glm::vec3(0));
  ASSERT_TRUE(guard && cone);
  AddMesh("box", {2.2f, 0.5f, 2.0f}, {0.3f, 0.35f, 0.52f, 1}, true)->transform()->SetLocalScale({1.4f, 1, 1.4f});
  cone->transform().SetLocalScale({3, 1, 3});
  const float range = 6.0f / 1.4f;
  const float ks[] = {1.0f, 1.0f, 1.5f / range};
  const char* names[] = {"left", "center", "right"};
  for (int i = 0; i < 3; ++i) {
    Transform* t = cone->transform().Find(names[i]);
    ASSERT_TRUE(t);
    t->SetLocalScale({ks[i], 1, ks[i]});
  }
  engine_.Frame(1.0f / 60);
  auto* anim = guard->GetComponent<Animator>();
  ASSERT_TRUE(anim);
  anim->SetBool("moving", true);
  anim->SetFloat("speed", 0.53f);
  for (int i = 0; i < 10; ++i) engine_.Frame(1.0f / 60);
  Camera* cam = PlayCamera({0, 0, 1.5f}, 24);
  Texture frame = Draw();
  SavePngTexture(OutputPath("art_cone_play.png"), frame);
  glm::ivec4 floor = At(frame, cam, {-3.5f, 0, 0});
  glm::ivec4 lit = At(frame, cam, {0, 0, 3.2f});
  ASSERT_GE(lit.x, 0) << "off the picture";
  EXPECT_FALSE(Near(lit, floor, 20)) << "the cone shows on the floor ahead: " << Show(lit) << " floor " << Show(floor);
  EXPECT_GT(lit.x, lit.z + 60) << Show(lit);
}

}  // namespace
}  // namespace heist::test
