// The engine keeps what a frame visits between frames: these change the
// tree after a frame has run, or while one runs, and check that the next
// walk sees exactly what a fresh walk of the tree would.
#include "TestComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace heist {
namespace {

using test::Recorder;
using Calls = std::vector<std::string>;

// Takes only Update, and runs a hook on it once.
struct Actor : ComponentOf<Actor> {
  static constexpr const char* kTypeName = "TestActor";
  Calls* calls = nullptr;
  std::string tag;
  std::function<void()> once;
  void Update() override {
    calls->push_back(tag);
    if (auto f = std::move(once)) {
      once = nullptr;
      f();
    }
  }
};

// Overrides no per-frame hook at all.
struct Idle : ComponentOf<Idle> {
  static constexpr const char* kTypeName = "TestIdle";
};

class FrameListTest : public ::testing::Test {
 public:
  Calls calls;
  Engine engine;

  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* obj = engine.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    Actor* a = obj->AddComponent<Actor>();
    a->calls = &calls;
    a->tag = name;
    return obj;
  }
  Actor* ActorOf(GameObject* obj) { return obj->GetComponent<Actor>(); }
  Calls Frame() {
    calls.clear();
    engine.Frame(1.0f / 60.0f);
    return calls;
  }
};

// a (child a1), b, c, each with one Actor; a frame has run, then the change.
struct OrderCase {
  const char* what;
  std::function<void(FrameListTest&, GameObject* a, GameObject* a1, GameObject* b, GameObject* c)> change;
  Calls want;
};

class FrameOrderTest : public FrameListTest, public ::testing::WithParamInterface<OrderCase> {};

const OrderCase kOrderCases[] = {
    {"nothing", [](auto&, auto*, auto*, auto*, auto*) {}, {"a", "a1", "b", "c"}},
    {"child_moved_under_c", [](auto&, auto*, auto* a1, auto*, auto* c) { a1->transform().SetParent(&c->transform()); },
     {"a", "b", "c", "a1"}},
    {"child_made_a_root", [](auto&, auto*, auto* a1, auto*, auto*) { a1->transform().SetParent(nullptr); },
     {"a", "b", "c", "a1"}},
    {"root_moved_first", [](auto&, auto*, auto*, auto*, auto* c) { c->transform().SetAsFirstSibling(); },
     {"c", "a", "a1", "b"}},
    {"sibling_moved_first",
     [](auto& t, auto* a, auto*, auto*, auto*) { t.Make("a0", a)->transform().SetAsFirstSibling(); },
     {"a", "a0", "a1", "b", "c"}},  // a0 is new: Start, then its first Update in its place
    {"object_deactivated", [](auto&, auto* a, auto*, auto*, auto*) { a->SetActive(false); }, {"b", "c"}},
    {"component_disabled", [](auto& t, auto*, auto*, auto* b, auto*) { t.ActorOf(b)->SetEnabled(false); },
     {"a", "a1", "c"}},
    {"object_destroyed", [](auto& t, auto* a, auto*, auto*, auto*) { t.engine.Destroy(a); }, {"b", "c"}},
    {"component_destroyed", [](auto& t, auto*, auto* a1, auto*, auto*) { t.engine.Destroy(t.ActorOf(a1)); },
     {"a", "b", "c"}},
    {"later_scene_runs_after_the_first",
     [](auto& t, auto*, auto*, auto*, auto* c) {
       // The new scene is last in scene order; b stays in the first one.
       t.engine.scenes().CreateScene("Second");
       Scene* second = t.engine.scenes().GetSceneByName("Second");
       t.engine.scenes().SetActiveScene(second);
       t.Make("d");
       c->transform().SetAsFirstSibling();
     },
     {"c", "a", "a1", "b", "d"}},
};

TEST_P(FrameOrderTest, NextFrameFollowsTheTreeAfterAChange) {
  GameObject* a = Make("a");
  GameObject* a1 = Make("a1", a);
  GameObject* b = Make("b");
  GameObject* c = Make("c");
  Frame();
  ASSERT_EQ(Frame(), (Calls{"a", "a1", "b", "c"}));
  GetParam().change(*this, a, a1, b, c);
  EXPECT_EQ(Frame(), GetParam().want);
}

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }
std::string OrderCaseName(const ::testing::TestParamInfo<OrderCase>& p) { return p.param.what; }
INSTANTIATE_TEST_SUITE_P(Core, FrameOrderTest, ::testing::ValuesIn(kOrderCases), OrderCaseName);

TEST_F(FrameListTest, NewObjectsTakeTheirPlaceInTreeOrderFromTheirSecondFrame) {
  GameObject* a = Make("a");
  Make("b");
  Frame();
  Make("a1", a);
  EXPECT_EQ(Frame(), (Calls{"a", "a1", "b"}));  // Start came first, then Update, in place
  Make("a0", a)->transform().SetAsFirstSibling();
  EXPECT_EQ(Frame(), (Calls{"a", "a0", "a1", "b"}));
}

// Within a frame the list taken at the start of Update holds: what a hook
// turns off is skipped, what it moves runs once in its old place, what it
// adds waits for the next frame.
TEST_F(FrameListTest, ChangesDuringUpdateAreSeenAsAWalkAtItsStartWouldSeeThem) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  GameObject* c = Make("c");
  GameObject* d = Make("d");
  GameObject* e = Make("e");
  Frame();
  ActorOf(a)->once = [&] {
    ActorOf(b)->SetEnabled(false);
    engine.Destroy(c);
    e->transform().SetAsFirstSibling();
    Make("new", d);
  };
  EXPECT_EQ(Frame(), (Calls{"a", "d", "e"}));
  EXPECT_EQ(Frame(), (Calls{"e", "a", "d", "new"}));
  ActorOf(b)->SetEnabled(true);
  EXPECT_EQ(Frame(), (Calls{"e", "a", "b", "d", "new"}));
}

// An Update that changes the tree and then reaches the lists again (here by
// a focus change) replaces them while the walk is still in the old ones;
// the walk must go on over what it started with, not over freed memory
// (the sanitizer build sees the difference).
TEST_F(FrameListTest, AWalkKeepsItsListsWhenAnUpdateRebuildsThem) {
  GameObject* a = Make("a");
  Make("b");
  Make("c");
  Frame();
  ActorOf(a)->once = [&] {
    Make("new");
    engine.SendApplicationFocus(true);
  };
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c"}));
  EXPECT_EQ(Frame(), (Calls{"a", "b", "c", "new"}));
}

TEST_F(FrameListTest, DisabledThenEnabledAgainWithinTheFrameStillRuns) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  Frame();
  ActorOf(a)->once = [&] {
    b->SetActive(false);
    b->SetActive(true);
  };
  EXPECT_EQ(Frame(), (Calls{"a", "b"}));
}

// Types that take only one of the per-frame hooks, or none, are left out of
// the others; those that take them keep getting them in order, frame after
// frame, while the lists are filtered again around them.
TEST_F(FrameListTest, ComponentsWithoutAHookDoNotHideThoseWithIt) {
  GameObject* x = engine.CreateGameObject("x");
  x->AddComponent<Idle>();
  x->AddComponent<Recorder>(&calls, "r1");
  GameObject* y = Make("y");
  y->AddComponent<Idle>();
  y->AddComponent<Recorder>(&calls, "r2");
  calls.clear();
  Frame();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Frame(), (Calls{"r1.Update", "y", "r2.Update", "r1.LateUpdate", "r2.LateUpdate"})) << "frame " << i;
  // A new object of a type that was dropped is looked at afresh.
  GameObject* z = engine.CreateGameObject("z");
  z->AddComponent<Idle>();
  z->AddComponent<Recorder>(&calls, "r3");
  Frame();
  EXPECT_EQ(Frame(), (Calls{"r1.Update", "y", "r2.Update", "r3.Update", "r1.LateUpdate", "r2.LateUpdate",
                            "r3.LateUpdate"}));
}

// Start is only looked for after something went live; these go live on a
// frame where nothing else changes.
TEST_F(FrameListTest, StartReachesComponentsEnabledOrActivatedLater) {
  Frame();
  GameObject* off = engine.CreateGameObject("off");
  off->SetActive(false);
  off->AddComponent<Recorder>(&calls, "o");
  auto* disabled = engine.CreateGameObject("d")->AddComponent<Recorder>(&calls, "d");
  disabled->SetEnabled(false);
  Frame();
  Frame();
  calls.clear();
  off->SetActive(true);
  EXPECT_EQ(Frame(), (Calls{"o.Start", "o.Update", "o.LateUpdate"}));
  calls.clear();
  disabled->SetEnabled(true);
  EXPECT_EQ(Frame(), (Calls{"d.Start", "o.Update", "d.Update", "o.LateUpdate", "d.LateUpdate"}));
}

TEST_F(FrameListTest, ActiveComponentsFollowTheTree) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  auto names = [&] {
    std::vector<std::string> out;
    for (Actor* act : engine.ActiveComponents<Actor>()) out.push_back(act->tag);
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "a"}));
  ActorOf(b)->SetEnabled(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
  b->SetActive(false);
  EXPECT_TRUE(names().empty());
}

}  // namespace
}  // namespace heist
