// Component types come from the explicit per-folder lists, called once at
// start-up (here by the test environment).
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/develop/GameComponents.h"

#include <gtest/gtest.h>

namespace heist {
namespace {

TEST(ComponentRegistryTest, EveryFolderListIsRegisteredAndMakesItsOwnType) {
  // One type from each list, the engine's and the game's.
  for (const char* name : {"RectTransform", "Dropdown", "AudioSource", "BoxCollider", "MeshRenderer", "Animator",
                           "GameStageConfig", "StageInfo", "MapController", "MapUnderBG"}) {
    auto made = ComponentRegistry::Create(name);
    ASSERT_TRUE(made) << name;
    EXPECT_EQ(made->TypeName(), name);
  }
  EXPECT_FALSE(ComponentRegistry::Create("NoSuchType"));
}

TEST(ComponentRegistryTest, RegisteringAllAgainChangesNothing) {
  auto before = ComponentRegistry::Names();
  LogCapture log;
  RegisterAllComponents();
  EXPECT_EQ(log.Count("registered twice"), 0);
  EXPECT_EQ(ComponentRegistry::Names(), before);
}

}  // namespace
}  // namespace heist
