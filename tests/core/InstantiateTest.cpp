/*
 * Builds detached template objects, by hand or from JSON, and checks what Engine::Instantiate
 * makes of them. A template comes from CreateDetached or PrefabLoader::ParseNode, is owned by the
 * caller through a smart pointer and never wakes; its copies belong to the engine and wake if they
 * are active. Pointer shows the difference, since its target is found only in Awake and therefore
 * has to lie inside the copy. The loader tests use the same component, which has to be registered
 * by name before any JSON that mentions it is parsed.
 */
#include "TestComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Scene.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace heist {
namespace {

using test::Recorder;

// A component that points at a sibling by relative path, resolved in Awake.
class Pointer : public ComponentOf<Pointer> {
 public:
  static constexpr const char* kTypeName = "TestPointer";
  std::string target_path;
  Transform* target = nullptr;
  // The search starts at the component's own transform, so each copy finds its own child. On a
  // template this never runs and target stays null.
  void Awake() override { target = transform()->Find(target_path); }
  // The key "target" fills target_path, not the pointer of that name. The pointer is left out of
  // the list because Awake works it out afresh.
  static const FieldList& Fields() {
    static const FieldList fields("target", &Pointer::target_path);
    return fields;
  }
};
// The test types that prefab text below names, registered once per program.
void RegisterTestTypes() {
  // The initialiser of a local static runs once, so both loader tests can call this in any order,
  // or alone, without adding the types twice.
  static const bool registered = ComponentRegistry::Add<Pointer, Recorder>();
  (void)registered;
}

// Compares axis by axis with a tolerance of 0.0001, as rotations and conversions between local and
// world space leave small rounding errors.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST(InstantiateTest, DeepCopiesEveryComponentAndChild) {
  Engine engine;
  auto tmpl = engine.CreateDetached("Guard");
  tmpl->AddComponent<Recorder>()->value = 7;
  auto child = engine.CreateDetached("Eye");
  child->transform().SetLocalPosition({0, 1, 0});
  child->AddComponent<Recorder>()->value = 3;
  // Ownership of the child passes to the template, and the local pointer is empty from here on.
  tmpl->transform().AdoptChild(std::move(child));
  auto pointer = std::make_unique<Pointer>();
  pointer->target_path = "Eye";
  tmpl->AddComponent(std::move(pointer));

  EXPECT_EQ(tmpl->GetComponent<Pointer>()->target, nullptr);  // templates never wake

  GameObject* parent = engine.CreateGameObject("Parent");
  parent->transform().SetPosition({10, 0, 0});
  // The position is in world space even though a parent is given: with the parent at x 10 the copy
  // must still stand at (1, 0, 2), not at (11, 0, 2).
  GameObject* a = engine.Instantiate(*tmpl, glm::vec3(1, 0, 2), QuatFromEuler({0, 90, 0}), &parent->transform());
  GameObject* b = engine.Instantiate(*tmpl);

  ASSERT_NE(a, b);
  EXPECT_EQ(a->transform().parent(), &parent->transform());
  EXPECT_TRUE(Near(a->transform().position(), {1, 0, 2}));
  EXPECT_EQ(a->GetComponent<Recorder>()->value, 7);
  ASSERT_EQ(a->transform().childCount(), 1);
  EXPECT_EQ(a->transform().GetChild(0)->gameObject().GetComponent<Recorder>()->value, 3);
  // The relative reference resolves inside each copy, not to the template.
  EXPECT_EQ(a->GetComponent<Pointer>()->target, a->transform().GetChild(0));
  EXPECT_EQ(b->GetComponent<Pointer>()->target, b->transform().GetChild(0));

  // A change to one copy must reach neither the other copy nor the template, which both keep the 7
  // set before copying.
  a->GetComponent<Recorder>()->value = 99;
  EXPECT_EQ(b->GetComponent<Recorder>()->value, 7);
  EXPECT_EQ(tmpl->GetComponent<Recorder>()->value, 7);
  EXPECT_TRUE(a->GetComponent<Recorder>()->awoken());
}

TEST(InstantiateTest, InactiveTemplateGivesInactiveCopy) {
  Engine engine;
  auto tmpl = engine.CreateDetached("Hidden");
  tmpl->SetActive(false);
  tmpl->AddComponent<Recorder>();
  // The template's own active flag is copied along, so the copy's components do not get Awake
  // until someone activates it.
  GameObject* copy = engine.Instantiate(*tmpl);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_FALSE(copy->GetComponent<Recorder>()->awoken());
}

TEST(InstantiateTest, DestroyingATemplateIsRefusedAndItStillCopies) {
  Engine engine;
  auto tmpl = engine.CreateDetached("Template");
  tmpl->AddComponent<Recorder>()->value = 4;
  LogCapture log;
  engine.Destroy(tmpl.get());
  // Destruction normally takes effect at the end of a frame, so a frame has to pass before the
  // template's survival proves anything.
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(tmpl->destroyed());
  EXPECT_EQ(log.Count("is a template"), 1);
  EXPECT_EQ(engine.Instantiate(*tmpl)->GetComponent<Recorder>()->value, 4);
  tmpl.reset();  // the owner frees it; the next frame must not touch it
  engine.Frame(1.0f / 60.0f);
}

TEST(PrefabLoaderTest, ReadsTheNodeFormat) {
  RegisterTestTypes();
  Engine engine;
  auto doc = ParseJson(R"({
    "name": "Door", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [{"type": "TestPointer", "target": "Panel/Knob"}],
    "children": [{"name": "Panel", "active": false, "children": [{"name": "Knob"}]}]
  })");
  ASSERT_TRUE(doc);
  std::string error;
  auto door = PrefabLoader::ParseNode(engine, *doc, error);
  ASSERT_TRUE(door) << error;
  EXPECT_EQ(door->name(), "Door");
  EXPECT_TRUE(Near(door->transform().localPosition(), {1, 2, 3}));
  // A turn of 90 degrees about y carries the forward axis from (0, 0, 1) to (1, 0, 0).
  EXPECT_TRUE(Near(door->transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(door->transform().localScale(), {2, 2, 2}));
  EXPECT_FALSE(door->transform().Find("Panel")->gameObject().activeSelf());
  EXPECT_EQ(door->GetComponent<Pointer>()->target_path, "Panel/Knob");

  GameObject* placed = engine.Instantiate(*door);
  // Panel is inactive, yet the path through it to Knob resolves. Door itself is active, so its
  // Pointer wakes at once on placing.
  EXPECT_EQ(placed->GetComponent<Pointer>()->target, placed->transform().Find("Panel/Knob"));
}

TEST(PrefabLoaderTest, FaultsNameTheNode) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // The message gives the path from the root, as in 'A/B' for a fault in a child, and for
  // components also the type or field at fault. A document that is not an object has no node to
  // name.
  const Case cases[] = {
      {R"({"name": "A", "components": [{"type": "NoSuchType"}]})", "node 'A': unknown component type 'NoSuchType'"},
      {R"({"name": "A", "children": [{"name": "B", "position": [1, 2]}]})", "node 'A/B': field 'position'"},
      {R"({"name": "A", "components": [{"type": "TestPointer", "target": 5}]})", "field 'target': expected a string"},
      {R"({"name": "A", "children": {}})", "'children' is not a list"},
      {R"([1, 2])", "expected an object"},
  };
  RegisterTestTypes();
  Engine engine;
  for (const auto& c : cases) {
    std::string error;
    // The parsed document is dereferenced unchecked, so each case must be well-formed JSON and
    // wrong only as a node.
    auto obj = PrefabLoader::ParseNode(engine, *ParseJson(c.json), error);
    EXPECT_EQ(obj, nullptr) << c.json;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace heist
