/*
 * Exercises a component that spawns copies of effect templates for its object, and checks where
 * the copies land, how repeats are blocked and when they are forgotten. The fixture hands the
 * component three detached templates, and tests call its operations directly or by animation event
 * name. Results are read from instance_list and from the roots of the active scene. Destruction
 * shows up after engine.Frame, so tests that destroy objects run a frame before checking. The
 * program-effect callback is static and outlives a single test.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleEmitter.h"
#include "game/effect/EffectEvent.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

namespace heist {
namespace {

class EffectEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared here so a test starts with no handler, which the dropped-effect test depends on.
    EffectEvent::CallbackPlayProgramEffect = nullptr;
    for (const char* name : {"fx_0", "fx_1", "fx_2"}) templates.push_back(engine.CreateDetached(name));
    holder = engine.CreateGameObject("Guard");
    holder->transform().SetPosition({3, 0, -4});
    // The quarter turn makes a copied rotation visible: it would give |w| = cos 45° = 0.707 where
    // the spawn test expects 1.
    holder->transform().SetEulerAngles({0, 90, 0});
    ev = holder->AddComponent<EffectEvent>();
    // The no-op deleter leaves ownership with templates; a normal shared_ptr would delete the same
    // objects a second time.
    for (auto& t : templates) ev->particle_list.push_back(std::shared_ptr<GameObject>(t.get(), [](GameObject*) {}));
    // One entry shorter than particle_list, so index 2 is valid for particles but past the end for
    // program effects.
    ev->pe_list = {"mofu", "foot"};
  }
  // Tests install lambdas that capture local vectors by reference; left in place, the static
  // callback would refer to dead variables.
  void TearDown() override { EffectEvent::CallbackPlayProgramEffect = nullptr; }

  // Top-level objects of that name in the active scene.
  int Spawned(const std::string& name) {
    int n = 0;
    for (const auto& root : engine.scenes().GetActiveScene()->roots())
      if (root->name() == name && !root->destroyed()) ++n;
    return n;
  }

  Engine engine;
  // Declared after engine, so the templates are destroyed before the engine they were created by.
  std::vector<std::unique_ptr<GameObject>> templates;
  GameObject* holder = nullptr;
  EffectEvent* ev = nullptr;
};

TEST_F(EffectEventTest, ParticleSpawnsAtTheObjectUnrotatedAtTheTopLevel) {
  ev->Particle(1);
  ASSERT_EQ(ev->instance_list.size(), 1u);
  GameObject* obj = ev->instance_list[0];
  EXPECT_EQ(obj->name(), "fx_1");
  EXPECT_EQ(obj->transform().parent(), nullptr);
  EXPECT_EQ(obj->transform().position(), glm::vec3(3, 0, -4));
  glm::quat q = obj->transform().rotation();
  // q and -q are the same rotation, so the sign of w is ignored.
  EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-6f);
}

TEST_F(EffectEventTest, EffectsLandInTheSpawnersSceneWhicheverSceneIsActive) {
  Scene* game = engine.scenes().GetActiveScene();
  Scene* splash = engine.scenes().CreateScene("Splash");
  engine.scenes().SetActiveScene(splash);
  // The holder stays in the first scene, so a spawn that followed the active scene would land in
  // Splash and be counted by Spawned.
  ev->Particle(0);
  EXPECT_EQ(Spawned("fx_0"), 0) << "put in the active scene";
  ASSERT_EQ(ev->instance_list.size(), 1u);
  EXPECT_EQ(ev->instance_list[0]->scene(), game);
  EXPECT_EQ(ev->instance_list[0]->transform().position(), glm::vec3(3, 0, -4));
}

TEST_F(EffectEventTest, IndicesOutsideTheListDoNothing) {
  for (int index : {-1, 3, 100}) {
    ev->Particle(index);
    ev->ParticleOne(index);
    // Index 3 is swapped for 2, the first index past the two-entry pe_list.
    ev->PlayProgramEffect(index == 3 ? 2 : index);
  }
  EXPECT_TRUE(ev->instance_list.empty());
  EXPECT_EQ(engine.scenes().GetActiveScene()->rootCount(), 1);  // only the holder
}

TEST_F(EffectEventTest, ParticleOneSpawnsOnceUntilMapClear) {
  ev->ParticleOne(2);
  ev->ParticleOne(2);
  EXPECT_EQ(Spawned("fx_2"), 1);
  ev->ParticleOne(0);  // another index has its own record
  EXPECT_EQ(Spawned("fx_0"), 1);
  // Clearing forgets the record but leaves the earlier copy alive, so the next spawn brings the
  // count to 2.
  ev->MapClear(2);
  ev->ParticleOne(2);
  ev->ParticleOne(2);
  EXPECT_EQ(Spawned("fx_2"), 2);
  ev->MapClear(1);  // never spawned: nothing to forget, nothing spawned
  EXPECT_EQ(Spawned("fx_1"), 0);
  ev->Particle(2);  // the plain call ignores the record
  EXPECT_EQ(Spawned("fx_2"), 3);
}

TEST_F(EffectEventTest, AnimationEventsCallTheOperationsByName) {
  std::vector<std::string> names;
  EffectEvent::CallbackPlayProgramEffect = [&](const std::string& n) { names.push_back(n); };
  ev->OnAnimationEvent("ParticleOne", 0);
  ev->OnAnimationEvent("ParticleOne", 0);
  ev->OnAnimationEvent("Particle", 1);
  ev->OnAnimationEvent("PlayProgramEffect", 1);
  ev->OnAnimationEvent("MapClear", 0);
  ev->OnAnimationEvent("ParticleOne", 0);
  ev->OnAnimationEvent("Footstep", 0);  // not ours
  // The first ParticleOne spawns, the second is blocked, and the one after MapClear spawns again:
  // two copies.
  EXPECT_EQ(Spawned("fx_0"), 2);
  EXPECT_EQ(Spawned("fx_1"), 1);
  EXPECT_EQ(names, std::vector<std::string>{"foot"});
}

TEST_F(EffectEventTest, ProgramEffectsBeforeAHandlerAreDroppedWithALine) {
  LogCapture log;
  ev->PlayProgramEffect(0);
  EXPECT_EQ(log.Count("program effect 'mofu' dropped"), 1);
  std::vector<std::string> names;
  EffectEvent::CallbackPlayProgramEffect = [&](const std::string& n) { names.push_back(n); };
  ev->PlayProgramEffect(0);
  ev->PlayProgramEffect(1);
  EXPECT_EQ(names, (std::vector<std::string>{"mofu", "foot"}));  // the dropped one is not replayed
  EXPECT_EQ(log.Count("dropped"), 1);
}

TEST_F(EffectEventTest, DestroyingTheSpawnerTakesItsLiveEffectsAlong) {
  ev->Particle(0);
  ev->Particle(1);
  // Taken before the destroy because the entry leaves instance_list during the next frame.
  GameObject* gone_early = ev->instance_list[0];
  engine.Destroy(gone_early);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(ev->instance_list.size(), 1u) << "an effect that went by itself is forgotten";
  engine.Destroy(holder);
  engine.Frame(1.0f / 60.0f);
  // ev went with the holder, so from here the checks read the scene and not instance_list.
  EXPECT_EQ(Spawned("fx_1"), 0);
  EXPECT_EQ(engine.scenes().GetActiveScene()->rootCount(), 0);
}

TEST_F(EffectEventTest, AOneShotThatEndsBeforeItsSpawnerLeavesNoDanglingEntry) {
  auto tmpl = engine.CreateDetached("pop");
  auto* pe = tmpl->AddComponent<ParticleEmitter>();
  pe->burst = 5;
  pe->duration = 0;
  pe->lifetime = 0.1f;
  pe->destroy_when_done = true;
  ev->particle_list = {std::shared_ptr<GameObject>(tmpl.get(), [](GameObject*) {})};
  ev->Particle(0);
  // A lifetime of 0.1 s is 6 frames at 60 per second; 12 frames leave room for the removal too.
  for (int i = 0; i < 12; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(ev->instance_list.empty());
  EXPECT_EQ(Spawned("pop"), 0);
  // Spawner and a fresh effect go in the same frame: each side is told once.
  ev->Particle(0);
  engine.Destroy(ev->instance_list[0]);
  engine.Destroy(holder);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.scenes().GetActiveScene()->rootCount(), 0);
}

TEST_F(EffectEventTest, PrefabPathsLoadTheTemplatesKeepingTheirIndices) {
  auto tmpl = engine.CreateDetached("Holder2");
  tmpl->AddComponent<EffectEvent>()->particle_paths = {"effect/guard_pop", "effect/no_such_effect", "effect/dust"};
  LogCapture log;
  auto* loaded = engine.Instantiate(*tmpl)->GetComponent<EffectEvent>();
  // A failed load keeps its slot as null, so index 2 still means dust.
  ASSERT_EQ(loaded->particle_list.size(), 3u);
  EXPECT_NE(loaded->particle_list[0], nullptr);
  EXPECT_EQ(loaded->particle_list[1], nullptr);
  EXPECT_NE(loaded->particle_list[2], nullptr);
  EXPECT_TRUE(log.Contains("no_such_effect"));
  loaded->Particle(1);  // the missing one spawns nothing
  loaded->Particle(2);
  ASSERT_EQ(loaded->instance_list.size(), 1u);
  EXPECT_EQ(loaded->instance_list[0]->name(), "dust");
}

}  // namespace
}  // namespace heist
