// UILang keeps the device language's variants and hides the other's.
#include "ScreenFixture.h"

#include "engine/core/Transform.h"
#include "game/app/NodeChecker.h"
#include "game/ui/UILang.h"

namespace heist::test {
namespace {

class UILangTest : public ScreenFixture {};

TEST_F(UILangTest, HidesOnlyTheOtherLanguage) {
  struct Case {
    const char* name;
    bool shown_ja, shown_en;
  };
  // The ending counts only with its dash and at the very end: "EN" and "Title-ENX" stay visible in
  // both languages, while a name that is nothing but "-EN" is treated as a variant.
  const std::vector<Case> cases = {
      {"Title-JP", true, false}, {"Title-EN", false, true}, {"Title", true, true},
      {"Title-jp", true, true},  // the suffix is compared exactly
      {"-EN", false, true},      {"EN", true, true},        {"Title-ENX", true, true},
  };
  for (SystemLanguage lang : {SystemLanguage::Japanese, SystemLanguage::English}) {
    // The language is set before UILang is added, because the hiding happens while the component
    // is being added: the checks below run without a frame in between. Each language gets a fresh
    // tree, since hidden objects are not switched on again.
    engine.application().SetSystemLanguage(lang);
    GameObject* root = engine.CreateGameObject("Root");
    GameObject* group = engine.CreateGameObject("Group", &root->transform());
    std::vector<GameObject*> objs;
    // At depth 3, to show the walk has no depth limit.
    GameObject* deep =
        engine.CreateGameObject("Deeper", &engine.CreateGameObject("Deep", &group->transform())->transform());
    for (const Case& c : cases) objs.push_back(engine.CreateGameObject(c.name, &deep->transform()));
    root->AddComponent<UILang>();
    for (size_t i = 0; i < cases.size(); ++i) {
      const bool want = lang == SystemLanguage::Japanese ? cases[i].shown_ja : cases[i].shown_en;
      EXPECT_EQ(objs[i]->activeSelf(), want) << cases[i].name << (lang == SystemLanguage::Japanese ? " ja" : " en");
    }
    EXPECT_TRUE(group->activeSelf());
  }
}

TEST_F(UILangTest, NeverSwitchesAVariantOn) {
  engine.application().SetSystemLanguage(SystemLanguage::Japanese);
  GameObject* root = engine.CreateGameObject("Root");
  GameObject* off = engine.CreateGameObject("Hint-JP", &root->transform());
  // "-JP" matches the device language here, so this is the variant UILang keeps. It must still
  // respect that something else had switched it off.
  off->SetActive(false);
  root->AddComponent<UILang>();
  EXPECT_FALSE(off->activeSelf());
}

TEST_F(UILangTest, EveryPackagedTextHasBothLanguagesOrNeedsNone) {
  // A label with one variant would leave the other language with a gap.
  for (const char* path : {"ui/FrontScreen", "ui/FrontUI", "ui/LayerHome", "ui/Popup", "ui/SystemUI", "ui/Dead"}) {
    GameObject* root = Spawn(path);
    ASSERT_NE(root, nullptr);
    // Visits the whole prefab and looks for each variant's partner under the same parent, since a
    // partner elsewhere would not fill the same spot in the layout.
    NodeChecker::run(&root->transform(), -1, [&](Transform* t, Transform* parent, int) {
      const std::string& n = t->gameObject().name();
      // The root has no parent to search for a partner. Names under three characters must be left
      // out too, because size() - 3 is unsigned and would wrap round to a huge position, making
      // substr throw.
      if (!parent || n.size() < 3) return true;
      // "Title-JP" splits into "Title" and "-JP", so the partner looked for is "Title-EN".
      const std::string stem = n.substr(0, n.size() - 3), tail = n.substr(n.size() - 3);
      if (tail == "-JP") {
        EXPECT_NE(parent->Find(stem + "-EN"), nullptr) << path << ": " << n;
      }
      if (tail == "-EN") {
        EXPECT_NE(parent->Find(stem + "-JP"), nullptr) << path << ": " << n;
      }
      return true;
    });
  }
}

}  // namespace
}  // namespace heist::test
