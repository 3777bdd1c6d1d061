// The publisher kit's own UI pieces: the tree walk, the language variants,
// the invisible tap catcher, and the menu and banner strip laid out on
// phones and a tablet in both languages.
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/InputScript.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "game/publisherkit/NUVBanner.h"
#include "game/publisherkit/NUVCollectingMenu.h"
#include "game/publisherkit/NUVCollectingMenuSingleton.h"
#include "game/publisherkit/NUVCollecting_ClickDetector.h"
#include "game/publisherkit/NUVCollecting_NodeChecker.h"
#include "game/publisherkit/NUVCollecting_SimpeSafeArea.h"
#include "game/publisherkit/NUVCollecting_SimpleInnerArea.h"
#include "game/publisherkit/NUVCollecting_UILang.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heist::test {
namespace {

// Runs the kit's UI pieces in a live engine without drawing, and judges them by node names, active
// flags, rectangles and click counts. The smaller tests build their hierarchy by hand with Node;
// the last one uses the real templates and repeats its layout checks for each screen shape and
// language. Step feeds touches and advances one frame, and rectangles and clicks are read only
// after it has run. The engine lasts for a whole test, so the tests that loop destroy what they
// built before the next round.
class KitPiecesTest : public ::testing::Test {
 public:
  Engine engine;
  // Gives the engine a 9:16 screen before any node exists; tests that need another shape set it
  // again first.
  void SetUp() override { engine.input().SetScreen(1080, 1920); }
  // Runs even when an ASSERT has left the test body early, while the engine member is still alive.
  void TearDown() override { engine.Shutdown(); }
  GameObject* Node(const char* name, GameObject* parent = nullptr) {
    return engine.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  }
  // BeginFrame has to come before the events, so that they belong to the frame that engine.Frame
  // then runs. Without events it only lets 1/60 s pass.
  void Step(const std::vector<InputEvent>& events = {}) {
    engine.input().BeginFrame();
    for (const InputEvent& e : events) InputScript::ApplyEvent(e, engine.input());
    engine.Frame(1.0f / 60.0f);
  }
};

// root ─┬─ a ─── a1
//       └─ b ─── b1
TEST_F(KitPiecesTest, TheWalkIsPreOrderBoundedByDepthAndStopsOnFalse) {
  GameObject* root = Node("root");
  GameObject* a = Node("a", root);
  Node("a1", a);
  // The inner call runs first, so b is attached to the root after a, and the walk has to meet a's
  // branch before b's.
  Node("b1", Node("b", root));
  auto walk = [&](int max_depth, const std::string& stop_at) {
    std::string seen;
    NUVCollecting_NodeChecker::run(&root->transform(), max_depth, [&](Transform* t, Transform* parent, int depth) {
      // Writes the name, a "!" when the walk passes no parent, then the depth, with nothing
      // between them. So "a1 " is node a at depth 1, while "a12 " is node a1 at depth 2.
      seen += t->gameObject().name() + (parent ? "" : "!") + std::to_string(depth) + " ";
      // The node is recorded before the answer is given, so the node that stops the walk is still
      // in the string. An empty stop_at matches no name and lets the walk finish.
      return t->gameObject().name() != stop_at;
    });
    return seen;
  };
  EXPECT_EQ(walk(0, ""), "root!0 ");
  // The depth limit is inclusive: 1 takes in the root and its children a and b, but not a1 and b1
  // below them.
  EXPECT_EQ(walk(1, ""), "root!0 a1 b1 ");
  // -1 means no limit. Each branch is finished before the next starts, hence a, a1, b, b1.
  EXPECT_EQ(walk(-1, ""), "root!0 a1 a12 b1 b12 ");
  // A false ends the whole walk, not just the branch: b is a sibling of a1's parent and is not
  // reached either.
  EXPECT_EQ(walk(-1, "a1"), "root!0 a1 a12 ") << "a false stops the siblings too";
  EXPECT_EQ(walk(-1, "root"), "root!0 ");
  std::string children;
  // The children-only walk leaves out the root, and the false from a keeps b from being visited.
  NUVCollecting_NodeChecker::run_children(&root->transform(), [&](Transform* t) {
    children += t->gameObject().name();
    return false;
  });
  EXPECT_EQ(children, "a");
}

TEST_F(KitPiecesTest, LanguageVariantsAreSwitchedBothWays) {
  for (SystemLanguage lang : {SystemLanguage::English, SystemLanguage::Japanese}) {
    GameObject* root = Node("Root-EN");  // the root itself takes part
    GameObject* en = Node("Label-EN", root);
    GameObject* jp = Node("Label-JP", root);
    GameObject* other = Node("Other", root);
    GameObject* mixed = Node("Label-EN-X", root);
    // Both variants start in the state opposite to the expected one, so the component has to
    // switch one on and the other off; doing nothing would fail.
    en->SetActive(lang == SystemLanguage::Japanese);
    jp->SetActive(lang == SystemLanguage::English);
    other->SetActive(false);
    // The language must be set before the component is added, because the flags are read right
    // after AddComponent with no frame in between.
    engine.application().SetSystemLanguage(lang);
    root->AddComponent<NUVCollecting_UILang>();
    const bool ja = lang == SystemLanguage::Japanese;
    EXPECT_EQ(en->activeSelf(), !ja);
    EXPECT_EQ(jp->activeSelf(), ja);
    // In Japanese the root switches itself off too. That is why the test reads activeSelf: the JP
    // label would count as inactive in the hierarchy although its own flag is on.
    EXPECT_EQ(root->activeSelf(), !ja);
    EXPECT_FALSE(other->activeSelf()) << "no suffix: left alone";
    EXPECT_TRUE(mixed->activeSelf()) << "the suffix must end the name";
    EXPECT_EQ(NUVCollecting_UILang::CurrentSystemLanguage(engine), lang);
    engine.DestroyAndDetach(root);
  }
}

TEST_F(KitPiecesTest, TheClickDetectorDrawsNothingButTakesTaps) {
  GameObject* canvas = Node("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* area = Node("Area", canvas);
  // Stretched over the whole canvas, the area is under the tap at (100, 100) wherever the canvas
  // places it.
  area->AddComponent<RectTransform>()->StretchToParent();
  area->AddComponent<NUVCollecting_ClickDetector>();
  int clicks = 0;
  area->AddComponent<Button>()->AddListener([&] { ++clicks; });
  Step();
  std::vector<UiDrawItem> items;
  CollectUiDrawList(engine, items);
  // The canvas holds nothing else, so an empty list means the detector itself adds no draw item.
  EXPECT_TRUE(items.empty());
  // Press and release go into separate frames at the same point; together they must make exactly
  // one click.
  Step({{InputEvent::Kind::TouchDown, 100, 100, 0}});
  Step({{InputEvent::Kind::TouchUp, 100, 100, 0}});
  EXPECT_EQ(clicks, 1);
}

TEST_F(KitPiecesTest, TheKitsAreaFittersFitAsTheGamesDo) {
  engine.input().SetScreen(1536, 2048);  // wider than 9:16
  // The area starts at 100 and is 1848 high, so it ends at 1948 and leaves 100 pixels free at
  // either end of the 2048.
  engine.input().safeArea = {0, 100, 1536, 1848};
  GameObject* canvas = Node("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* safe = Node("Safe", canvas);
  auto* safe_rt = safe->AddComponent<RectTransform>();
  auto* fitter = safe->AddComponent<NUVCollecting_SimpeSafeArea>();
  GameObject* inner = Node("Inner", safe);
  auto* inner_rt = inner->AddComponent<RectTransform>();
  inner_rt->StretchToParent();
  // The inner node was stretched to its parent first; the column then has to narrow it to 2048 *
  // 0.5625 = 1152 of the 1536 pixels.
  auto* column = inner->AddComponent<NUVCollecting_SimpleInnerArea>();
  // Gives both fitters plenty of frames to settle, so the test does not depend on which frame they
  // react in.
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_EQ(fitter->pre_w, 1536);
  EXPECT_NEAR(safe_rt->screenRect().min.y, 100.0f, 1.0f);
  EXPECT_NEAR(safe_rt->screenRect().max.y, 1948.0f, 1.0f);
  // The column keeps 9:16 of the whole screen's height, as the game's does.
  EXPECT_NEAR(inner_rt->screenRect().width(), 2048.0f * 0.5625f, 2.0f);
  // "scale, height correction": 0.5625 / (1536 / 2048) = 0.75.
  EXPECT_EQ(column->s_size.substr(0, 6), "0.75, ") << column->s_size;
}

// One device shape in pixels. The safe area is given as x, y, width and height, so the notch row
// keeps 140 free at the low end and 90 at the high end: 140 + 2290 = 2430 of 2520.
struct Screen {
  const char* name;
  int w, h;
  SafeArea safe;
};

// The result screens with every part of this language shown.
GameObject* ResultScreens(Engine& engine) {
  AssetPtr asset = AssetLoader::Of(engine).LoadNow("ui/FrontScreen");
  const TemplateAsset* t = asset ? asset->As<TemplateAsset>() : nullptr;
  // A failed load or an empty template gives null, which the caller's ASSERT turns into a test
  // failure.
  if (!t || !t->gameObject()) return nullptr;
  GameObject* front = engine.Instantiate(*t->gameObject());
  // The suffix of the other language, whose nodes are to be switched off.
  const std::string hide = engine.application().systemLanguage() == SystemLanguage::Japanese ? "-EN" : "-JP";
  for (const char* screen : {"Canvas/CompleteScreen", "Canvas/FailedScreen"})
    NUVCollecting_NodeChecker::run(front->transform().Find(screen), -1, [&](Transform* n, Transform*, int) {
      const std::string& name = n->gameObject().name();
      // Nodes without the suffix are switched on even if the template has them off, so buttons
      // that show only at times are checked as well. The length test comes first because size() -
      // 3 would wrap around for shorter names.
      n->gameObject().SetActive(!(name.size() > 3 && name.compare(name.size() - 3, 3, hide) == 0));
      return true;
    });
  return front;
}

// Every button of the menu and the banner strip inside the safe area and
// big enough to tap, every text on the screen, in both languages; the strip
// covers no button of the result screens it is shown on.
TEST_F(KitPiecesTest, TheMenuAndTheStripStayOnEveryScreen) {
  const Screen screens[] = {{"9:16", 1080, 1920, {0, 0, 1080, 1920}},
                            {"9:21 notch", 1080, 2520, {0, 140, 1080, 2520 - 90 - 140}},
                            {"tablet", 1536, 2048, {0, 0, 1536, 2048}}};
  for (const Screen& s : screens) {
    for (SystemLanguage lang : {SystemLanguage::Japanese, SystemLanguage::English}) {
      const std::string what = std::string(s.name) + (lang == SystemLanguage::Japanese ? " ja" : " en");
      // Screen, safe area and language are set before anything is created, since the language
      // parts are chosen when their component is added.
      engine.input().SetScreen(s.w, s.h);
      engine.input().safeArea = s.safe;
      engine.application().SetSystemLanguage(lang);
      NUVCollectingMenu* menu = NUVCollectingMenuSingleton::CreateInstance(engine)->Menu;
      ASSERT_NE(menu, nullptr);
      menu->SetActiveSoon(true);
      NUVBanner* banner = NUVBanner::Create(engine);
      ASSERT_NE(banner, nullptr);
      banner->SetVisibleBanner(true);
      GameObject* front = ResultScreens(engine);
      ASSERT_NE(front, nullptr);
      // A full second of frames for the layout to settle before any rectangle is read.
      for (int i = 0; i < 60; ++i) Step();
      const UiRect safe{{s.safe.x, s.safe.y}, {s.safe.x + s.safe.width, s.safe.y + s.safe.height}};
      const UiRect screen{{0, 0}, {static_cast<float>(s.w), static_cast<float>(s.h)}};
      // Allows one pixel on each side for rounding in the layout.
      auto inside = [](const UiRect& r, const UiRect& o) {
        return r.min.x >= o.min.x - 1 && r.min.y >= o.min.y - 1 && r.max.x <= o.max.x + 1 && r.max.y <= o.max.y + 1;
      };
      int buttons = 0;
      for (GameObject* root : {menu->gameObject(), banner->gameObject()}) {
        for (Button* b : root->GetComponentsInChildren<Button>()) {
          ++buttons;
          const UiRect r = b->GetComponent<RectTransform>()->screenRect();
          EXPECT_TRUE(inside(r, safe)) << what << ": " << b->gameObject()->name();
          // A button must be at least a twentieth of the screen high: 96 pixels of 1920, 126 of
          // 2520.
          EXPECT_GE(r.height(), 0.05f * static_cast<float>(s.h)) << what << ": " << b->gameObject()->name();
        }
        for (Text* t : root->GetComponentsInChildren<Text>()) {
          // Texts only have to be on the screen; unlike buttons they may reach outside the safe
          // area.
          EXPECT_TRUE(inside(t->GetComponent<RectTransform>()->screenRect(), screen)) << what;
          EXPECT_GE(t->fontSize, 44.0f) << what << ": " << t->gameObject()->name() << " too small to read";
        }
      }
      // Share, web, close and the strip; the messenger only in Japanese.
      EXPECT_EQ(buttons, lang == SystemLanguage::Japanese ? 5 : 4) << what;
      const UiRect strip = banner->FindComponent<RectTransform>("Canvas/Size")->screenRect();
      // Counts the result buttons that were compared, not those that overlap. Without the later
      // check on it, an empty list would pass unnoticed.
      int covered = 0;
      for (Button* b : front->GetComponentsInChildren<Button>()) {
        const UiRect r = b->GetComponent<RectTransform>()->screenRect();
        ++covered;
        // Two rectangles are apart when one lies wholly below, above, left or right of the other;
        // touching edges are allowed.
        EXPECT_TRUE(r.max.y <= strip.min.y || r.min.y >= strip.max.y || r.max.x <= strip.min.x ||
                    r.min.x >= strip.max.x)
            << what << ": the strip covers " << b->gameObject()->name();
      }
      EXPECT_GE(covered, 2) << what << ": the result screens' buttons were looked at";
      engine.DestroyAndDetach(front);
      // The singleton has to go as well, or the next CreateInstance would hand back this round's
      // menu, built for another language.
      engine.DestroyAndDetach(NUVCollectingMenuSingleton::Insntace->gameObject());
      engine.DestroyAndDetach(banner->gameObject());
      Step();
    }
  }
}

}  // namespace
}  // namespace heist::test
