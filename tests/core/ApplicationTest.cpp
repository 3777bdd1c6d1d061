#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace heist {
namespace {

namespace fs = std::filesystem;

// Two engines in one process: what one is told about its process never
// shows in the other, and each reads its scenes from its own asset root.
TEST(ApplicationTest, TwoEnginesKeepTheirOwnProcessState) {
  const fs::path base = fs::temp_directory_path() / ("heist-two-engines-" + std::to_string(::getpid()));
  fs::remove_all(base);
  for (const char* name : {"a", "b"}) {
    fs::create_directories(base / name / "scenes");
    std::ofstream(base / name / "scenes" / "Same.scene.json")
        << R"({"roots": [{"name": "from_)" << name << R"("}]})";
  }

  Engine a, b;
  a.application().SetAssetRoot((base / "a").string());
  b.application().SetAssetRoot((base / "b").string());
  a.application().SetPersistentDataPath((base / "data_a/").string());
  b.application().SetPersistentDataPath((base / "data_b").string());
  a.application().SetSystemLanguage(SystemLanguage::Japanese);
  b.application().SetSystemLanguage(SystemLanguage::English);
  a.application().SetLaunchOption("stage", "X003");
  a.application().Quit();
  std::string opened_by_b;
  b.application().SetLinkOpener([&](const std::string& url) { opened_by_b = url; });

  EXPECT_EQ(a.application().persistentDataPath(), (base / "data_a").string());
  EXPECT_EQ(b.application().persistentDataPath(), (base / "data_b").string());
  EXPECT_TRUE(fs::is_directory(base / "data_a"));
  EXPECT_TRUE(fs::is_directory(base / "data_b"));
  EXPECT_EQ(a.application().systemLanguage(), SystemLanguage::Japanese);
  EXPECT_EQ(b.application().systemLanguage(), SystemLanguage::English);
  EXPECT_EQ(a.application().launchOption("stage"), "X003");
  EXPECT_EQ(b.application().launchOption("stage"), "");
  EXPECT_TRUE(a.application().quitRequested());
  EXPECT_FALSE(b.application().quitRequested());
  EXPECT_TRUE(a.application().OpenURL("https://example.com/a"));
  EXPECT_EQ(opened_by_b, "");  // a has no opener of its own: it only logs
  EXPECT_TRUE(b.application().OpenURL("https://example.com/b"));
  EXPECT_EQ(opened_by_b, "https://example.com/b");

  a.scenes().LoadScene("Same");
  b.scenes().LoadScene("Same");
  a.Frame(1.0f / 60);
  b.Frame(1.0f / 60);
  EXPECT_NE(a.Find("from_a"), nullptr);
  EXPECT_EQ(a.Find("from_b"), nullptr);
  EXPECT_NE(b.Find("from_b"), nullptr);
  EXPECT_EQ(b.Find("from_a"), nullptr);

  // A scene only one root holds exists only for that engine.
  std::ofstream(base / "a" / "scenes" / "OnlyA.scene.json") << R"({"roots": []})";
  EXPECT_TRUE(a.scenes().Exists("OnlyA"));
  EXPECT_FALSE(b.scenes().Exists("OnlyA"));
  fs::remove_all(base);
}

}  // namespace
}  // namespace heist
