// The packaged guard, sight cone and item templates against what the game
// does with them: the guard's animator answers every parameter the body and
// the guard brain set, its deaths finish before the model is hidden, the
// head the game turns to the camera is not fought by any clip, and the
// cone's three pieces draw as long as the wall distance the game measures.
#include "engine/anim/Animator.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace heist::test {
namespace {

constexpr float kStep = 1.0f / 60.0f;
// The guard brain hides the model 60 steps after a death starts.
constexpr int kDeathSteps = 60;
// Per-step distances times 4, as the body reports them: the chase run,
// the patrol walk and the surprise creep.
constexpr float kRunSpeed = 0.18333334f * 4.0f;
constexpr float kWalkSpeed = 0.13333334f * 4.0f;
constexpr float kCreepSpeed = 0.001f * 4.0f;

class CharacterArtTest : public ::testing::Test {
 protected:
  CharacterArtTest() { engine.scenes().CreateScene("Art"); }

  const GameObject* Template(const std::string& path) {
    AssetPtr asset = AssetLoader::Of(engine).LoadNow(path);
    EXPECT_TRUE(asset && asset->As<TemplateAsset>()) << path;
    held.push_back(asset);  // the template lives as long as its asset
    return asset && asset->As<TemplateAsset>() ? asset->As<TemplateAsset>()->gameObject() : nullptr;
  }
  GameObject* Spawn(const std::string& path, const glm::vec3& at = glm::vec3(0)) {
    const GameObject* tpl = Template(path);
    return tpl ? engine.Instantiate(*tpl, at, glm::quat(1, 0, 0, 0)) : nullptr;
  }
  // A guard that has woken up: its animator has its controller.
  Animator* Guard(float x = 0) {
    GameObject* go = Spawn("char/npc_0001", {x, 0, 0});
    if (!go) return nullptr;
    engine.Frame(kStep);
    auto* anim = go->GetComponent<Animator>();
    EXPECT_TRUE(anim && anim->controller());
    return anim && anim->controller() ? anim : nullptr;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }

  Engine engine;
  std::vector<AssetPtr> held;
};

// Every local transform of a subtree, in walk order.
std::vector<float> Pose(const Transform& root) {
  std::vector<float> out;
  std::function<void(const Transform&)> walk = [&](const Transform& t) {
    glm::vec3 p = t.localPosition(), s = t.localScale();
    glm::quat r = t.localRotation();
    if (r.w < 0) r = -r;
    out.insert(out.end(), {p.x, p.y, p.z, s.x, s.y, s.z, r.x, r.y, r.z, r.w});
    for (const auto& c : t.children()) walk(c->transform());
  };
  walk(root);
  return out;
}

float PoseDistance(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return 1e9f;
  float d = 0;
  for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::abs(a[i] - b[i]));
  return d;
}

// The highest point any mesh of the subtree reaches: the top corner of each
// mesh's unit box, however the mesh is turned.
float TopOfMeshes(const Transform& root) {
  float top = -1e9f;
  std::function<void(const Transform&)> walk = [&](const Transform& t) {
    if (t.gameObject().GetComponent<MeshRenderer>() && t.gameObject().activeInHierarchy())
      for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
          for (float z : {-0.5f, 0.5f}) top = std::max(top, t.TransformPoint({x, y, z}).y);
    for (const auto& c : t.children()) walk(c->transform());
  };
  walk(root);
  return top;
}

TEST_F(CharacterArtTest, EveryTemplateLoadsAndPlaysEveryStateWithoutALogLine) {
  const char* paths[] = {"char/npc_0001",          "char/eff_search",          "char/eff_search2",
                         "char/exmark",            "mapparts/obj_box_A",       "mapparts/obj_gem_A_01",
                         "mapparts/obj_gem_A_02",  "mapparts/obj_gem_A_03",    "mapparts/obj_pedestal_A",
                         "mapparts/obj_pedestal_B", "mapparts/key_01"};
  for (const char* path : paths) {
    LogCapture log;
    GameObject* go = Spawn(path);
    ASSERT_TRUE(go) << path;
    // Its root is named as its file, as the resource table lists it.
    std::string file = path;
    EXPECT_EQ(go->name(), file.substr(file.find('/') + 1)) << path;
    engine.Frame(kStep);
    if (auto* anim = go->GetComponent<Animator>()) {
      ASSERT_TRUE(anim->controller()) << path;
      // A clip keying a part the model lacks warns the first time it plays.
      for (const AnimatorState& s : anim->controller()->states) {
        anim->Play(s.name);
        Steps(2);
      }
    }
    for (const std::string& line : log.Lines()) ADD_FAILURE() << path << ": " << line;
  }
}

// Each case sets the parameters the game would set on two fresh guards, the
// reference and the changed one; within a second of steps the poses part.
TEST_F(CharacterArtTest, EveryParameterTheGameSetsChangesThePoseWithinASecond) {
  using Setup = std::function<void(Animator&)>;
  auto walk = [](Animator& a) {
    a.SetBool("moving", true);
    a.SetFloat("speed", kWalkSpeed);
  };
  auto stand = [](Animator&) {};
  auto with = [](Setup base, std::function<void(Animator&)> more) {
    return [=](Animator& a) {
      base(a);
      more(a);
    };
  };
  struct Case {
    const char* what;
    Setup reference, changed;
  };
  const Case cases[] = {
      {"moving", stand, walk},
      {"speed: run", walk, with(walk, [](Animator& a) { a.SetFloat("speed", kRunSpeed); })},
      {"speed: surprise creep", walk, with(walk, [](Animator& a) { a.SetFloat("speed", kCreepSpeed); })},
      {"in", stand, [](Animator& a) { a.SetBool("in", true); }},
      {"death_weight", stand, [](Animator& a) { a.SetBool("death_weight", true); }},
      {"death_turret", stand, [](Animator& a) { a.SetBool("death_turret", true); }},
      {"death_hole", stand, [](Animator& a) { a.SetBool("death_hole", true); }},
      {"death_toge", stand, [](Animator& a) { a.SetBool("death_toge", true); }},
      {"test", stand, [](Animator& a) { a.SetBool("test", true); }},
  };
  for (const Case& c : cases) {
    LogCapture log;  // an undeclared name logs and changes nothing
    Animator* ref = Guard(-2);
    Animator* changed = Guard(2);
    ASSERT_TRUE(ref && changed) << c.what;
    c.reference(*ref);
    c.changed(*changed);
    float most = 0;
    for (int i = 0; i < 60; ++i) {
      engine.Frame(kStep);
      most = std::max(most, PoseDistance(Pose(ref->gameObject()->transform()), Pose(changed->gameObject()->transform())));
    }
    EXPECT_GT(most, 0.1f) << c.what << " leaves the pose as it was";
    EXPECT_TRUE(log.Lines().empty()) << c.what << ": " << log.Lines().front();
    engine.Destroy(ref->gameObject());
    engine.Destroy(changed->gameObject());
    engine.Frame(kStep);
  }
}

// A patrol walk often ends with one short step; only a guard that keeps
// creeping (the chase's surprise) may freeze and throw its arms up.
TEST_F(CharacterArtTest, OnlyASustainedCreepIsASurpriseAndTheRunFollowsIt) {
  Animator* arriving = Guard(-2);
  Animator* sighting = Guard(2);
  ASSERT_TRUE(arriving && sighting);
  for (Animator* a : {arriving, sighting}) a->SetBool("moving", true);
  arriving->SetFloat("speed", kCreepSpeed);
  engine.Frame(kStep);
  arriving->SetBool("moving", false);
  arriving->SetFloat("speed", 0);
  bool arriving_surprised = false;
  // The brain creeps 39 steps, hops, and runs from the 40th.
  for (int step = 1; step <= 39; ++step) {
    sighting->SetFloat("speed", kCreepSpeed);
    engine.Frame(kStep);
    arriving_surprised = arriving_surprised || arriving->IsInState("surprise");
  }
  EXPECT_FALSE(arriving_surprised);
  EXPECT_TRUE(arriving->IsInState("idle")) << arriving->currentStateName();
  EXPECT_TRUE(sighting->IsInState("surprise")) << sighting->currentStateName();
  sighting->SetFloat("speed", kRunSpeed);
  Steps(3);
  EXPECT_TRUE(sighting->IsInState("run")) << "the surprise outlasts the hop: " << sighting->currentStateName();
}

// What each death must leave on screen when the brain hides the model.
TEST_F(CharacterArtTest, EachDeathSettlesBeforeTheModelIsHiddenInItsOwnPose) {
  struct Case {
    const char* param;
    float max_top;     // highest mesh point
    bool lying;        // the torso's up axis ends near the floor plane
    float min_shift;   // horizontal travel of the torso
  };
  const Case cases[] = {
      {"death_weight", 0.25f, false, 0.0f},  // flattened
      {"death_turret", 0.8f, true, 0.5f},    // knocked back, on its back, feet up
      {"death_hole", 0.0f, false, 0.0f},     // sunk below the floor
      {"death_toge", 0.7f, true, 0.0f},      // jolted up, fallen flat
      {"test", 0.7f, true, 0.0f},            // toppled
  };
  // Walk poses over one whole cycle, to tell a death from a stride.
  Animator* walker = Guard(-4);
  ASSERT_TRUE(walker);
  walker->SetBool("moving", true);
  walker->SetFloat("speed", kWalkSpeed);
  std::vector<std::vector<float>> strides;
  for (int i = 0; i < 30; ++i) {
    engine.Frame(kStep);
    strides.push_back(Pose(walker->gameObject()->transform()));
  }
  engine.Destroy(walker->gameObject());

  std::vector<std::vector<float>> ends;
  for (const Case& c : cases) {
    Animator* guard = Guard();
    ASSERT_TRUE(guard) << c.param;
    Transform& root = guard->gameObject()->transform();
    Transform* torso = root.Find("npc_model/torso");
    ASSERT_TRUE(torso);
    glm::vec3 start = torso->position();
    guard->SetBool("moving", false);
    guard->SetBool(c.param, true);
    Steps(kDeathSteps - 2);
    std::vector<float> before = Pose(root);
    engine.Frame(kStep);
    std::vector<float> end = Pose(root);
    EXPECT_LT(PoseDistance(before, end), 1e-4f) << c.param << " still moves when the model is hidden";
    float nearest = 1e9f;
    for (const auto& s : strides) nearest = std::min(nearest, PoseDistance(s, end));
    EXPECT_GT(nearest, 0.3f) << c.param << " ends in a walking pose";
    for (const auto& other : ends) EXPECT_GT(PoseDistance(other, end), 0.3f) << c.param << " repeats another death";
    ends.push_back(end);

    EXPECT_LT(TopOfMeshes(root), c.max_top) << c.param;
    if (c.lying) {
      EXPECT_LT(std::abs(torso->up().y), 0.35f) << c.param << " is still upright";
    }
    glm::vec3 shift = torso->position() - start;
    EXPECT_GE(std::hypot(shift.x, shift.z), c.min_shift) << c.param;
    engine.Destroy(guard->gameObject());
    engine.Frame(kStep);
  }
}

// The game turns "mofu_head" towards the camera every frame after the
// animators ran; a clip keying it would pull it back each frame.
TEST_F(CharacterArtTest, TheHeadTheGameTurnsIsThereAndNoClipKeysIt) {
  Animator* guard = Guard();
  ASSERT_TRUE(guard);
  Transform* head = nullptr;
  std::function<void(Transform&)> find = [&](Transform& t) {
    if (t.gameObject().name() == "mofu_head") head = head ? head : &t;
    for (const auto& c : t.children()) find(c->transform());
  };
  find(guard->gameObject()->transform());
  ASSERT_TRUE(head);
  EXPECT_GT(head->position().y, 1.0f) << "the head sits on the body";
  EXPECT_GT(head->childCount(), 0) << "the head's parts turn with it";
  for (const AnimationClip& clip : guard->controller()->clips)
    for (const AnimCurve& curve : clip.curves) {
      Transform* keyed = guard->gameObject()->transform().Find(curve.path);
      EXPECT_NE(keyed, head) << clip.name << " keys " << curve.path;
    }
}

struct Bounds {
  glm::vec3 lo{1e9f}, hi{-1e9f};
  std::vector<MeshKind> kinds;  // sorted
};

// The world box around every mesh's unit box, and the kinds of mesh used.
Bounds MeshBounds(const Transform& root) {
  Bounds b;
  std::function<void(const Transform&)> walk = [&](const Transform& t) {
    if (auto* mr = t.gameObject().GetComponent<MeshRenderer>()) {
      b.kinds.push_back(mr->meshKind());
      for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
          for (float z : {-0.5f, 0.5f}) {
            glm::vec3 p = t.TransformPoint({x, y, z});
            b.lo = glm::min(b.lo, p);
            b.hi = glm::max(b.hi, p);
          }
    }
    for (const auto& c : t.children()) walk(c->transform());
  };
  walk(root);
  std::sort(b.kinds.begin(), b.kinds.end());
  return b;
}

// Each item fits its 2-unit cell and is big enough to read from the play
// camera; the three gems are three shapes, not one shape recoloured.
TEST_F(CharacterArtTest, ItemsFitTheirCellAndTheGemsDifferInShape) {
  struct Case {
    const char* path;
    float min_top, max_top;  // height of the highest point
  };
  const Case cases[] = {
      {"mapparts/obj_box_A", 0.5f, 1.2f},     {"mapparts/obj_gem_A_01", 0.7f, 1.4f},
      {"mapparts/obj_gem_A_02", 0.7f, 1.4f},  {"mapparts/obj_gem_A_03", 0.7f, 1.4f},
      {"mapparts/obj_pedestal_A", 0.2f, 0.5f}, {"mapparts/obj_pedestal_B", 0.05f, 0.3f},
      {"mapparts/key_01", 0.4f, 1.2f},
  };
  std::vector<std::vector<MeshKind>> gem_shapes;
  for (const Case& c : cases) {
    GameObject* item = Spawn(c.path);
    ASSERT_TRUE(item) << c.path;
    Bounds b = MeshBounds(item->transform());
    glm::vec3 size = b.hi - b.lo;
    EXPECT_LE(std::max(size.x, size.z), 1.8f) << c.path << " overflows its cell";
    EXPECT_GE(std::max(size.x, size.z), 0.5f) << c.path << " is too small to read";
    EXPECT_GE(b.lo.y, -0.01f) << c.path << " sinks into the floor";
    EXPECT_GE(b.hi.y, c.min_top) << c.path;
    EXPECT_LE(b.hi.y, c.max_top) << c.path;
    if (std::string(c.path).find("gem") != std::string::npos) gem_shapes.push_back(b.kinds);
  }
  ASSERT_EQ(gem_shapes.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = i + 1; j < 3; ++j) EXPECT_NE(gem_shapes[i], gem_shapes[j]) << "gems " << i << " and " << j;
}

// The guard controller takes the guard's brain from the template's root.
// The prefab loader refuses a whole template naming an unregistered type,
// so the root names it only once the brain is built into the game.
TEST_F(CharacterArtTest, TheGuardRootCarriesItsBrain) {
  GameObject* guard = Spawn("char/npc_0001");
  ASSERT_TRUE(guard);
  int brains = 0;
  for (const auto& c : guard->components()) brains += c->TypeName() == "NpcAI";
  EXPECT_EQ(brains, 1) << "add {\"type\": \"NpcAI\"} to the root of char/npc_0001.prefab.json";
}

// The "!" mark stands at the character's own position (it hops with it), so
// its lowest point must clear the tallest pose of either wearer: the guard
// stretched in surprise, the thief at rest.
TEST_F(CharacterArtTest, TheMarkClearsTheHeadOfTheGuardAndThePlayer) {
  GameObject* mark = Spawn("char/exmark", {0, 0, 0});
  ASSERT_TRUE(mark);
  engine.Frame(kStep);
  auto* mark_anim = mark->GetComponent<Animator>();
  ASSERT_TRUE(mark_anim && mark_anim->controller());
  mark_anim->SetBool("on", true);
  Steps(40);  // popped and settled into its bob
  float lowest = 1e9f;
  for (int i = 0; i < 60; ++i) {
    engine.Frame(kStep);
    std::function<void(const Transform&)> walk = [&](const Transform& t) {
      if (t.gameObject().GetComponent<MeshRenderer>())
        for (float y : {-0.5f, 0.5f}) lowest = std::min(lowest, t.TransformPoint({0, y, 0}).y);
      for (const auto& c : t.children()) walk(c->transform());
    };
    walk(mark->transform());
  }
  struct Case {
    const char* path;
    float speed;  // what the body reports while the mark shows
  };
  const Case cases[] = {{"char/npc_0001", kCreepSpeed}, {"char/char_00", 0}};
  for (const Case& c : cases) {
    GameObject* who = Spawn(c.path, {0, 0, 0});
    ASSERT_TRUE(who) << c.path;
    engine.Frame(kStep);
    auto* anim = who->GetComponent<Animator>();
    ASSERT_TRUE(anim) << c.path;
    if (c.speed > 0) {
      anim->SetBool("moving", true);
      anim->SetFloat("speed", c.speed);
    }
    float top = -1e9f;
    for (int i = 0; i < 60; ++i) {
      engine.Frame(kStep);
      top = std::max(top, TopOfMeshes(who->transform()));
    }
    EXPECT_LT(top + 0.05f, lowest) << c.path << " hides the mark under its head";
    engine.Destroy(who);
    engine.Frame(kStep);
  }
}

// The game scales the cone root by (3, 1, 3) for the sight range 6 and each
// piece by k = wall distance / (6 / 1.4); the drawn edge must then lie at
// the wall distance along the piece's ray. Together the three fans cover
// exactly what a guard sees: +-acos(cos 45 rad) = +-58.31 degrees, because
// the sight test takes the half-angle 45 in radians.
TEST_F(CharacterArtTest, EachConePieceReachesTheWallDistanceAlongItsRay) {
  const char* paths[] = {"char/eff_search", "char/eff_search2"};
  struct Piece {
    const char* name;
    float degrees;
    float from, to;  // the fan's edges about the cone's facing
  };
  const float sight = glm::degrees(std::acos(std::cos(45.0f)));
  const Piece pieces[] = {{"left", -30, -sight, -15}, {"center", 0, -15, 15}, {"right", 30, 15, sight}};
  const float range = 6.0f / 1.4f;
  for (const char* path : paths) {
    GameObject* cone = Spawn(path, {5, 0, 7});
    ASSERT_TRUE(cone) << path;
    cone->transform().SetLocalScale({3, 1, 3});
    for (const Piece& p : pieces) {
      Transform* t = cone->transform().Find(p.name);
      ASSERT_TRUE(t) << path << " has no " << p.name;
      Transform* fan = t->Find("fan");
      ASSERT_TRUE(fan) << path << "/" << p.name << " has no fan";
      auto* mr = fan->gameObject().GetComponent<MeshRenderer>();
      ASSERT_TRUE(mr) << path << "/" << p.name;
      EXPECT_EQ(mr->meshKind(), MeshKind::Sector);
      EXPECT_NEAR(mr->sector_radius, 2.0f / 1.4f, 1e-3f);
      EXPECT_TRUE(mr->blend && !mr->lit) << "translucent and unlit";
      EXPECT_GT(mr->color.w, 0.1f);
      EXPECT_LT(mr->color.w, 0.6f);
      float turn = fan->localEulerAngles().y;  // 0..360
      if (turn > 180.0f) turn -= 360.0f;
      const float mid = p.degrees + turn;
      EXPECT_NEAR(mid - mr->sector_angle / 2, p.from, 0.05f) << path << "/" << p.name;
      EXPECT_NEAR(mid + mr->sector_angle / 2, p.to, 0.05f) << path << "/" << p.name;
      for (float k : {1.0f, 0.5f, 0.2333f}) {
        t->SetLocalScale({k, 1, k});
        glm::vec3 edge = t->TransformPoint({0, 0, mr->sector_radius}) - glm::vec3(5, 0, 7);
        EXPECT_NEAR(std::hypot(edge.x, edge.z), k * range, 1e-3f) << path << "/" << p.name << " k " << k;
        float a = glm::radians(p.degrees);
        EXPECT_NEAR(edge.x / (k * range), std::sin(a), 1e-3f) << p.name << ": +30 turns +Z towards +X";
        EXPECT_NEAR(edge.z / (k * range), std::cos(a), 1e-3f) << p.name;
        EXPECT_GT(edge.y, 0.0f) << "above the floor";
        EXPECT_LT(edge.y, 0.1f) << "on the floor";
      }
    }
  }
}

}  // namespace
}  // namespace heist::test
