// Prefab keys that no field declares: each one is a warning naming the
// file, the node path and the key, and the packaged assets have none.
#include "AssetRoot.h"
#include "engine/core/Application.h"
#include "engine/core/FileService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace heist::test {
namespace {

namespace fs = std::filesystem;

// Each test puts JSON through the prefab or scene loader and looks for this phrase in what comes
// out. The first three write a small asset into their own AssetRoot and start a LogCapture just
// before the load, so the counts cover that load alone. The last walks the engine's packaged asset
// root and gathers warnings through the parser's list as well as the log.
constexpr const char* kUnknown = "unknown key";

// The argument is spliced in after a comma and before the closing brace, so it must hold at least
// one key and no trailing comma. The nesting gives the node path Door/Frame/Panel, and the correct
// Camera beside the collider must add no warning.
std::string Door(const std::string& collider_keys) {
  return R"({"name": "Door", "children": [{"name": "Frame", "children": [{"name": "Panel", "components": [
      {"type": "BoxCollider", "enabled": false, )" +
         collider_keys + R"(}, {"type": "Camera", "fov": 40}]}]}]})";
}

TEST(PrefabKeysTest, ATypoKeyWarnsOnceNamingFileNodeAndKey) {
  AssetRoot root;
  Engine engine;
  std::string file = root.Write("door.prefab.json", Door(R"("center": [0, 1, 0], "sise": [2, 2, 2])"));
  LogCapture log;
  auto door = PrefabLoader::LoadFile(engine, file);
  ASSERT_TRUE(door);
  ASSERT_EQ(log.Count(kUnknown), 1);
  EXPECT_TRUE(log.Contains(file + ": node 'Door/Frame/Panel': component 'BoxCollider': unknown key 'sise'"))
      << log.Lines().front();
  // The typo changes nothing else: the right keys still load.
  auto* box = door->transform().Find("Frame/Panel")->gameObject().GetComponent<BoxCollider>();
  EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
  // The misspelled key's 2s must not reach the real field, which keeps its value of 1 on each
  // axis.
  EXPECT_EQ(box->size, glm::vec3(1));
}

TEST(PrefabKeysTest, DeclaredKeysTypeAndEnabledWarnNothing) {
  AssetRoot root;
  Engine engine;
  std::string file =
      root.Write("door.prefab.json", Door(R"("center": [0, 1, 0], "size": [2, 2, 2], "isTrigger": true)"));
  LogCapture log;
  ASSERT_TRUE(PrefabLoader::LoadFile(engine, file));
  EXPECT_EQ(log.Count(kUnknown), 0);
}

TEST(PrefabKeysTest, SceneFilesWarnWithTheirOwnName) {
  AssetRoot root;
  Engine engine;
  // The scene is requested by name alone, so the engine has to be pointed at this root before
  // LoadScene.
  root.Use(engine);
  std::string file = root.Write("scenes/KeyCheck.scene.json",
                                R"({"roots": [{"name": "Eye", "components": [{"type": "Camera", "fvo": 30}]}]})");
  LogCapture log;
  engine.scenes().LoadScene("KeyCheck");
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(log.Count(kUnknown), 1);
  EXPECT_TRUE(log.Contains(file + ": node 'Eye': component 'Camera': unknown key 'fvo'"));
}

// Every packaged prefab and scene: a key that warns here is a typo in the
// asset or a field a component lost.
TEST(PrefabKeysTest, PackagedAssetsHaveNoUnknownKeys) {
  Engine engine;
  LogCapture log;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(engine.application().assetRoot())) {
    std::string name = entry.path().filename().string();
    bool prefab = name.ends_with(".prefab.json");
    bool scene = name.ends_with(".scene.json");
    if (!entry.is_regular_file() || !(prefab || scene)) continue;
    ++files;
    std::string error;
    auto text = FileService::ReadFile(entry.path().string(), &error);
    ASSERT_TRUE(text) << entry.path() << ": " << error;
    auto doc = ParseJson(*text, &error);
    ASSERT_TRUE(doc) << entry.path() << ": " << error;
    std::vector<std::string> warnings;
    bool loaded = prefab ? PrefabLoader::ParseNode(engine, *doc, error, &warnings) != nullptr
                         : PrefabLoader::ParseScene(engine, *doc, error, &warnings).has_value();
    EXPECT_TRUE(loaded) << entry.path() << ": " << error;
    for (const std::string& w : warnings) ADD_FAILURE() << entry.path() << ": " << w;
  }
  // Guards against an empty pass: with no matching files the loop would check nothing. At least 41
  // must be seen.
  EXPECT_GT(files, 40) << "the packaged prefabs were not found under " << engine.application().assetRoot();
  // Catches unknown-key lines that went to the log instead of the warnings list.
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kUnknown), std::string::npos) << line;
}

}  // namespace
}  // namespace heist::test
