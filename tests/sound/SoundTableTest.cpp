// The game's sound table as shipped, and how a table in a prefab is read.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "game/sound/SoundBGM.h"
#include "game/sound/SoundFootSE.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundSE.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"

#include <string>

namespace heist::test {
namespace {

// Reads sound tables through PrefabLoader in two ways: the shipped prefab is loaded from the asset
// root and instantiated, and short JSON texts are parsed straight into a node. The shipped table
// is checked for content, so that the effect names used by the sound tests have a clip and a
// usable volume. The JSON texts check the reader's rules for null entries, volumes out of range
// and values of the wrong type. A failed parse returns no node and leaves its reason in the error
// string.
TEST(SoundTableTest, TheShippedTableHoldsEveryEffectWithItsGeneratedClip) {
  Engine engine;
  LogCapture log;
  auto prefab = PrefabLoader::LoadFile(engine, engine.application().assetRoot() + "/sound/sound_manager.prefab.json");
  ASSERT_TRUE(prefab);
  GameObject* sound = engine.Instantiate(*prefab);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();  // no unknown key, no missing clip

  auto* manager = sound->GetComponent<SoundManager>();
  auto* se = sound->GetComponent<SoundSE>();
  auto* foot = sound->GetComponent<SoundFootSE>();
  auto* bgm = sound->GetComponent<SoundBGM>();
  ASSERT_TRUE(manager && se && foot && bgm);
  // No frame has run yet, so the manager must already hold its sibling once Instantiate returns.
  EXPECT_EQ(manager->soundSE, se);
  for (const char* name : {"scream", "dead_mofu", "stage_clear", "gimmick_button", "gimmick_press", "item_get",
                           "warning", "biribiri", "waw"}) {
    const SeInfo* info = se->FindSeInfo(name);
    ASSERT_TRUE(info) << name;
    ASSERT_TRUE(info->clip) << name;
    EXPECT_GT(info->clip->frames(), 0) << name;
    EXPECT_GT(info->vol, 0.0f) << name;
    EXPECT_LE(info->vol, 1.0f) << name;
  }
  ASSERT_GE(foot->se_list.size(), 2u) << "one footstep sound repeated sounds mechanical";
  for (const auto& entry : foot->se_list) {
    // The reader accepts a null entry, but a shipped footstep must have both a record and a clip.
    // The assertion also guards the reads of entry->clip below.
    ASSERT_TRUE(entry && entry->clip);
    EXPECT_GT(entry->clip->frames(), 0);
  }
  ASSERT_TRUE(bgm->bgm);
  EXPECT_GE(bgm->bgm->length(), 60.0f);
  EXPECT_GT(bgm->max_bgm_vol, 0.0f);
  EXPECT_LE(bgm->max_bgm_vol, 1.0f);
}

// A null stays in the list as an entry without a record, so later entries keep their index and "b"
// is found at 2. Volumes are held to 0..1: 1.5 becomes 1 and -1 becomes 0.
TEST(SoundTableTest, ATableReadsRecordsNullsAndClampedVolumes) {
  Engine engine;
  std::string error;
  auto node = PrefabLoader::ParseNode(engine, Json::parse(R"({"name": "S", "components": [{"type": "SoundSE",
      "se_list": [{"name": "a", "vol": 1.5, "clip": "x"}, null, {"name": "b", "vol": -1}]}]})"),
                                      error);
  ASSERT_TRUE(node) << error;
  auto* se = node->GetComponent<SoundSE>();
  ASSERT_EQ(se->se_list.size(), 3u);
  EXPECT_EQ(se->se_list[0]->name, "a");
  EXPECT_EQ(se->se_list[0]->clip_name, "x");
  EXPECT_FLOAT_EQ(se->se_list[0]->vol, 1.0f);
  EXPECT_FALSE(se->se_list[1]);
  EXPECT_FLOAT_EQ(se->se_list[2]->vol, 0.0f);
}

TEST(SoundTableTest, ABrokenTableFailsNamingTheEntry) {
  struct Case {
    const char* list;
    const char* fault;
  };
  // Each text is valid JSON spliced in as the value of se_list, so the fault lies in a type and
  // not in the syntax. Entries count from 0: the stray 3 is second and is reported as se_list[1].
  const Case cases[] = {{"5", "'se_list' must be a list"},
                        {"[{\"name\": \"a\"}, 3]", "'se_list[1]' must be a sound record"},
                        {"[{\"name\": 4}]", "'se_list[0]'"},
                        {"[{\"name\": \"a\", \"vol\": \"loud\"}]", "'se_list[0]'"}};
  Engine engine;
  for (const Case& c : cases) {
    std::string error;
    std::string text =
        std::string(R"({"name": "S", "components": [{"type": "SoundFootSE", "se_list": )") + c.list + "}]}";
    auto node = PrefabLoader::ParseNode(engine, Json::parse(text), error);
    EXPECT_FALSE(node) << c.list;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace heist::test
