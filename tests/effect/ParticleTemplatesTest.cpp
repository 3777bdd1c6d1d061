#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <string>

namespace heist {
namespace {

// Every one-shot effect the stage code spawns shows particles, keeps to its
// pool and removes itself, so a stage that pops many guards leaves nothing
// behind.
TEST(ParticleTemplatesTest, OneShotEffectsShowParticlesThenRemoveThemselves) {
  for (const char* path :
       {"effect/guard_pop", "effect/item_sparkle", "effect/dust", "effect/spark", "effect/clear_confetti"}) {
    Engine engine;
    AssetPtr asset = AssetLoader::Of(engine).LoadNow(path);
    ASSERT_TRUE(asset && asset->As<TemplateAsset>()) << path;
    GameObject* fx = engine.Instantiate(*asset->As<TemplateAsset>()->gameObject(), {1, 0, 2}, glm::quat(1, 0, 0, 0));
    auto emitters = fx->GetComponentsInChildren<ParticleEmitter>();
    ASSERT_FALSE(emitters.empty()) << path;
    int peak = 0, frames = 0;
    const Scene* scene = engine.scenes().GetActiveScene();
    for (; frames < 600 && scene->rootCount() > 0; ++frames) {
      engine.Frame(1.0f / 60.0f);
      if (scene->rootCount() == 0) break;
      int live = 0;
      for (ParticleEmitter* e : emitters) {
        EXPECT_LE(e->system().liveCount(), e->max_particles) << path;
        live += e->system().liveCount();
      }
      peak = std::max(peak, live);
    }
    EXPECT_GT(peak, 5) << path;
    EXPECT_EQ(scene->rootCount(), 0) << path << " still there after " << frames << " frames";
  }
}

}  // namespace
}  // namespace heist
