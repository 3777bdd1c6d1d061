// The one shared load path: textures, clips and controllers all come from
// the asset loader's kinds through one cache keyed by file.
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TextureAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/image/PngTexture.h"
#include "engine/render/TextureLibrary.h"

#include "AssetRoot.h"

#include <gtest/gtest.h>

namespace heist::test {
namespace {

void WritePng(const AssetRoot& root, const std::string& relative, int width) {
  Texture t(width, 1);
  auto file = root.root() / relative;
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(SavePngTexture(file.string(), t));
}

TEST(SharedAssetTest, EveryCallerSharesOneLoadUntilTheFileChanges) {
  AssetRoot root;
  const std::string dir = root.root().string();
  WritePng(root, "ui/dot.png", 1);
  TextureLibrary a, b;
  TexturePtr first = a.Get(dir, "ui/dot");
  ASSERT_TRUE(first);
  EXPECT_EQ(b.Get(dir, "ui/dot"), first);  // another renderer's library, same texture
  AssetPtr asset = AssetLoader::LoadShared(dir, "ui/dot", "texture");
  ASSERT_TRUE(asset && asset->As<TextureAsset>());
  EXPECT_EQ(asset->As<TextureAsset>()->texture.get(), first.get());
  EXPECT_EQ(asset->kind, "texture");
  EXPECT_EQ(asset->path, "ui/dot");

  WritePng(root, "ui/dot.png", 3);  // a different size: a changed file
  TexturePtr changed = a.Get(dir, "ui/dot");
  ASSERT_TRUE(changed);
  EXPECT_NE(changed, first);
  EXPECT_EQ(changed->width, 3);
  EXPECT_EQ(first->width, 1);  // a holder keeps the texture it had
}

TEST(SharedAssetTest, HoldingTheValueKeepsItShared) {
  AssetRoot root;
  const std::string dir = root.root().string();
  root.Write("anim/door.anim.json", R"({"states": [{"name": "closed"}]})");
  const AnimatorController* raw = nullptr;
  {
    auto held = AnimatorController::LoadAsset(dir, "anim/door");
    ASSERT_TRUE(held);
    raw = held.get();
    // Only the controller is held, not its asset: the cache must still have it.
    EXPECT_EQ(AnimatorController::LoadAsset(dir, "anim/door").get(), raw);
    EXPECT_EQ(AssetLoader::LoadSharedValue<const AnimatorController>(dir, "anim/door", "animator_controller").get(), raw);
  }
  auto again = AnimatorController::LoadAsset(dir, "anim/door");  // nobody held it: a fresh load
  ASSERT_TRUE(again);
  EXPECT_EQ(again->name, "door");
}

TEST(SharedAssetTest, AKindLoadsOnlyItsOwnFiles) {
  AssetRoot root;
  const std::string dir = root.root().string();
  root.Write("sound/bell.json", "{}");
  root.Write("sound/bell.prefab.json", R"({"name": "x"})");
  LogCapture logs;
  EXPECT_FALSE(AudioClip::LoadAsset(dir, "sound/bell"));  // a text and a template by that name are no clip
  EXPECT_EQ(logs.Count("bell.wav: cannot read: no such file (nor .ogg)"), 1);
  WritePng(root, "sound/bell.png", 2);
  EXPECT_TRUE(AssetLoader::LoadShared(dir, "sound/bell", "texture"));
  // Templates build per-engine objects: never shared.
  EXPECT_FALSE(AssetLoader::LoadShared(dir, "sound/bell", "template"));
  EXPECT_EQ(logs.Count("no shared kind named 'template'"), 1);
}

TEST(SharedAssetTest, AFailedFileLogsOnceUntilItChangesOrIsForgotten) {
  AssetRoot root;
  const std::string dir = root.root().string();
  LogCapture logs;
  TextureLibrary lib;
  EXPECT_FALSE(lib.Get(dir, "ui/late"));
  EXPECT_FALSE(lib.Get(dir, "ui/late"));
  EXPECT_EQ(logs.Count("late.png: cannot read: no such file"), 1);
  root.Write("ui/bad.png", "not an image");
  EXPECT_FALSE(lib.Get(dir, "ui/bad"));
  EXPECT_FALSE(lib.Get(dir, "ui/bad"));
  EXPECT_EQ(logs.Count("bad.png: "), 1);
  lib.Clear();
  EXPECT_FALSE(lib.Get(dir, "ui/bad"));
  EXPECT_EQ(logs.Count("bad.png: "), 2);

  WritePng(root, "ui/late.png", 2);  // the file appears: it loads
  TexturePtr late = lib.Get(dir, "ui/late");
  ASSERT_TRUE(late);
  EXPECT_EQ(late->width, 2);
}

}  // namespace
}  // namespace heist::test
