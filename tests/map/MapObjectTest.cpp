// Treasures and keys: which template a node gets, when an item can be
// taken, the 30-step take, one "item_get" per step, keys per door child, the
// clear row, and a missing template leaving only its own item out.
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceManager.h"
#include "game/chara/BasicCharacter.h"
#include "game/map/MapObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace heist {
namespace {

using OBJ_TYPE = MapObject::OBJ_TYPE;
using STATE = MapItem::STATE;

// The fixture supplies a loaded template for each treasure and key name, a player to walk up to
// items, and a layout object that holds the nodes. What MapObject reports is collected in `taken`
// and `effects`, so the tests drive it by calling UpdateOne and then read those lists.
class MapObjectTest : public ::testing::Test {
 protected:
  MapObjectTest() {
    GameObject* core = engine.CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    manager = core->AddComponent<ResourceManager>();
    for (const char* key : {"tr_01", "tr_02", "tr_03", "tr_04"}) PutTemplate(key, MapObject::kTreasureGroup);
    PutTemplate(MapObject::kKeyName, MapObject::kKeyGroup);
    objects = engine.CreateGameObject("MapObject")->AddComponent<MapObject>();
    player.model = engine.CreateGameObject("player");
    objects->pc_character = &player;
    objects->action_callback = [this](OBJ_TYPE t, int32_t v) { taken.emplace_back(t, v); };
    MapObject::CallbackPlayProgramEffect = [this](const std::string& name) { effects.push_back(name); };
    layout = engine.CreateGameObject("stageinfo_T001");
  }
  // The effect callback is static and captured this fixture, so it would outlive it and point at a
  // dead object. An empty function takes its place.
  ~MapObjectTest() override { MapObject::CallbackPlayProgramEffect = [](const std::string&) {}; }

  // A template whose root is named after its key, so an instance tells
  // which template it came from.
  void PutTemplate(const std::string& key, const std::string& group) {
    // The entry is filled in and marked SUCCESS by hand, so no file is loaded. The root is created
    // detached, which keeps the template itself from standing in the scene.
    auto asset = std::make_shared<TemplateAsset>();
    asset->root = engine.CreateDetached(key);
    RESOURCE* r = manager->AddEntry(key, group);
    r->asset = asset;
    r->state = RESOURCE::STATE::SUCCESS;
  }
  // The position is set after parenting and is a world position: a key put at x 0.5 under a door
  // at x 5 stands at 0.5, not at 5.5.
  Transform* Node(const std::string& name, glm::vec3 pos, Transform* parent = nullptr) {
    GameObject* n = engine.CreateGameObject(name, parent ? parent : &layout->transform());
    n->transform().SetPosition(pos);
    return &n->transform();
  }
  void PlayerAt(glm::vec3 p) { player.model->transform().SetPosition(p); }
  // The bounds check in at() turns an item that AddObject left out into an exception instead of a
  // read past the list.
  MapItem& Item(OBJ_TYPE t, size_t i) { return objects->map_items[t].at(i); }

  Engine engine;
  ResourceManager* manager = nullptr;
  MapObject* objects = nullptr;
  BasicCharacter player;
  GameObject* layout = nullptr;
  std::vector<std::pair<OBJ_TYPE, int32_t>> taken;
  std::vector<std::string> effects;
};

TEST_F(MapObjectTest, TreasureTemplateIsTheNamePartBeforeTheFirstHyphen) {
  const std::pair<const char*, const char*> cases[] = {
      {"tr_01", "tr_01"},   {"tr_02", "tr_02"},     {"tr_03-1", "tr_03"}, {"tr_04-a-b", "tr_04"},
      {"tr_03x", "tr_01"},  {"tr_02_1", "tr_01"},   {"-tr_02", "tr_01"},  {"", "tr_01"},
      {"TR_02", "tr_01"},   {"tr_05", "tr_01"},
  };
  // The part before the hyphen must match a known key exactly, otherwise "tr_01" is used.
  // "tr_02_1" has no hyphen, so the whole name is compared and fails; "-tr_02" has an empty part
  // before its hyphen.
  for (auto [name, key] : cases) EXPECT_EQ(MapObject::TreasureKey(name), key) << name;
  // The placed model is that template, hidden until shown, at the node.
  objects->AddObject(Node("tr_03-1", {3, 0, -4}), OBJ_TYPE::TREASURE, 0);
  const MapItem& item = Item(OBJ_TYPE::TREASURE, 0);
  // rfind at position 0 tests for a prefix, so the check holds even if the instance's name carries
  // a suffix.
  EXPECT_EQ(item.instance->name().rfind("tr_03", 0), 0u);
  EXPECT_FALSE(item.instance->activeSelf());
  EXPECT_EQ(item.instance->transform().position(), glm::vec3(3, 0, -4));
  EXPECT_EQ(item.instance->transform().parent(), objects->transform());
}

TEST_F(MapObjectTest, ATreasureNotShownCannotBeTaken) {
  objects->AddObject(Node("tr_01", {0, 0, 0}), OBJ_TYPE::TREASURE, 0);
  PlayerAt({0, 0, 0});
  // Forty steps are more than a whole take of thirty, so a take wrongly begun would have been
  // reported by the end.
  for (int i = 0; i < 40; ++i) objects->UpdateOne();
  EXPECT_EQ(Item(OBJ_TYPE::TREASURE, 0).state, STATE::NONE);
  EXPECT_TRUE(taken.empty());
  EXPECT_TRUE(effects.empty());
}

TEST_F(MapObjectTest, ContactStartsTheTakeAndItEndsOnTheThirtiethStep) {
  // The 5 is the value handed back through action_callback when the take ends.
  objects->AddObject(Node("tr_02", {0, 0, 0}), OBJ_TYPE::TREASURE, 5);
  objects->StartView(OBJ_TYPE::TREASURE, -1);
  MapItem& item = Item(OBJ_TYPE::TREASURE, 0);
  EXPECT_TRUE(item.instance->activeSelf());
  PlayerAt({0, 0, 2.01f});
  objects->UpdateOne();
  EXPECT_EQ(item.state, STATE::STAY) << "2.01 away is out of reach";
  PlayerAt({0, 0, 2.0f});
  objects->UpdateOne();
  EXPECT_EQ(item.state, STATE::STAY) << "exactly 2.0 away is not below the take distance";
  PlayerAt({0, 0, 1.99f});
  // The step that makes contact already counts as the first of the thirty. The item is therefore
  // in MOVE after calls 1 to 29, and the call after this loop finishes the take.
  for (int step = 1; step <= 29; ++step) {
    objects->UpdateOne();
    ASSERT_EQ(item.state, STATE::MOVE) << "step " << step;
  }
  EXPECT_TRUE(taken.empty());
  objects->UpdateOne();
  EXPECT_EQ(item.state, STATE::HIDE);
  EXPECT_FALSE(item.instance->activeSelf());
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0], std::make_pair(OBJ_TYPE::TREASURE, 5));
  EXPECT_EQ(effects, std::vector<std::string>{"item_get"});
  // The player is still within reach here, so a hidden item that could be taken again would add a
  // second report.
  for (int i = 0; i < 10; ++i) objects->UpdateOne();
  EXPECT_EQ(taken.size(), 1u) << "a taken item reports once";
}

TEST_F(MapObjectTest, TheTakeHopsTowardsThePlayer) {
  objects->AddObject(Node("tr_01", {0, 0, 0}), OBJ_TYPE::TREASURE, 0);
  objects->StartView(OBJ_TYPE::TREASURE, -1);
  // The item heads for a point one unit lower in z than the player: with the player at z 1 the
  // target is z 0, which is why z does not change below.
  PlayerAt({1, 0, 1});
  objects->UpdateOne();
  // First step: move_val 0, so no height yet; x 0.3 of the way to 1, z to 0.
  glm::vec3 p = Item(OBJ_TYPE::TREASURE, 0).instance->transform().position();
  EXPECT_NEAR(p.x, 0.3f, 1e-5f);
  EXPECT_NEAR(p.y, 0.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  // One call was made above and fourteen are made here, so the next one is the sixteenth.
  for (int i = 0; i < 14; ++i) objects->UpdateOne();
  // Step 16 uses move_val 15/30: the top of the hop.
  objects->UpdateOne();
  EXPECT_NEAR(Item(OBJ_TYPE::TREASURE, 0).instance->transform().position().y, 2.0f, 1e-4f);
}

TEST_F(MapObjectTest, TwoItemsTakenOnOneStepPlayOneSound) {
  objects->AddObject(Node("tr_01", {0, 0, 0}), OBJ_TYPE::TREASURE, 0);
  Transform* door = Node("door_00", {5, 0, 5});
  Node("key", {0.5f, 0, 0}, door);
  objects->AddObject(door, OBJ_TYPE::KEY, 0);
  objects->StartView(OBJ_TYPE::TREASURE, -1);
  objects->StartView(OBJ_TYPE::KEY, -1);
  // The treasure at x 0 and the key at x 0.5 are both 0.25 away, so both takes start on the same
  // step and finish together on the thirtieth. Each is reported, but the effect plays once.
  PlayerAt({0.25f, 0, 0});
  for (int i = 0; i < 30; ++i) objects->UpdateOne();
  EXPECT_EQ(taken.size(), 2u);
  EXPECT_EQ(effects.size(), 1u);
}

TEST_F(MapObjectTest, ADoorWithThreeChildrenGivesThreeKeysWithItsIndex) {
  Transform* door = Node("door_00", {0, 0, 0});
  Transform* a = Node("k0", {10, 0, 0}, door);
  Node("k1", {20, 0, 0}, door);
  Node("k2", {30, 0, 0}, door);
  Node("deeper", {40, 0, 0}, a);  // not a direct child: no key
  objects->AddObject(door, OBJ_TYPE::KEY, 2);
  ASSERT_EQ(objects->GetTotalCount(OBJ_TYPE::KEY), 3);
  for (size_t i = 0; i < 3; ++i) {
    // All three keys carry the door's index, so taking any one of them reports 2 whichever child
    // it came from.
    EXPECT_EQ(Item(OBJ_TYPE::KEY, i).uniq_param, 2);
    EXPECT_TRUE(Item(OBJ_TYPE::KEY, i).instance->activeSelf()) << "keys stand visible from the start";
    EXPECT_EQ(Item(OBJ_TYPE::KEY, i).instance->transform().position().x, 10.0f * (i + 1));
  }
  // Visible does not mean started: the keys are active from the beginning, but they stay in NONE
  // until StartView moves them to STAY.
  EXPECT_EQ(objects->GetCount(OBJ_TYPE::KEY, STATE::NONE), 3);
  objects->StartView(OBJ_TYPE::KEY, -1);
  EXPECT_EQ(objects->GetCount(OBJ_TYPE::KEY, STATE::STAY), 3);
  // The other two keys are 10 units away, far beyond the take distance of 2, so only the middle
  // one goes.
  PlayerAt({20, 0, 0});
  for (int i = 0; i < 30; ++i) objects->UpdateOne();
  EXPECT_EQ(taken, (std::vector<std::pair<OBJ_TYPE, int32_t>>{{OBJ_TYPE::KEY, 2}}));
  EXPECT_EQ(objects->GetCount(OBJ_TYPE::KEY, STATE::HIDE), 1);
}

TEST_F(MapObjectTest, StartViewMatchesTheIndexOrEveryItemBelowZero) {
  // The last argument is the index that StartView and SetVisible match. Here it equals the item's
  // place in the list.
  for (int i = 0; i < 3; ++i) objects->AddObject(Node("tr_01", {i * 10.0f, 0, 0}), OBJ_TYPE::TREASURE, i);
  objects->StartView(OBJ_TYPE::TREASURE, 1);
  EXPECT_EQ(objects->GetCount(OBJ_TYPE::TREASURE, STATE::STAY), 1);
  EXPECT_EQ(Item(OBJ_TYPE::TREASURE, 1).state, STATE::STAY);
  objects->SetVisible(false, OBJ_TYPE::TREASURE, 1);
  EXPECT_FALSE(Item(OBJ_TYPE::TREASURE, 1).instance->activeSelf());
  EXPECT_EQ(Item(OBJ_TYPE::TREASURE, 1).state, STATE::STAY) << "visibility leaves the state";
  objects->StartView(OBJ_TYPE::TREASURE, -1);
  EXPECT_EQ(objects->GetCount(OBJ_TYPE::TREASURE, STATE::STAY), 3);
  // A type that never received an item counts as 0.
  EXPECT_EQ(objects->GetTotalCount(OBJ_TYPE::NONE), 0);
}

TEST_F(MapObjectTest, TheClearRowStandsAboveThePlayer) {
  struct Case {
    int n;
    std::vector<float> xs;
  };
  // The row is 2 units wide and centred on the given point, so neighbours are 2 / (n - 1) apart:
  // four items give steps of 2/3, from -1 to 1. A single item has no gap to divide by and stands
  // in the centre.
  const Case cases[] = {{4, {-1.0f, -1.0f / 3.0f, 1.0f / 3.0f, 1.0f}}, {1, {0.0f}}, {2, {-1.0f, 1.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    objects->ClearData();
    engine.Frame(1.0f / 60.0f);
    // These positions differ from the row's on purpose, so the checks below can only pass if the
    // items were moved.
    for (int i = 0; i < c.n; ++i) objects->AddObject(Node("tr_04", {i * 5.0f, 0, -3}), OBJ_TYPE::TREASURE, i);
    objects->EnableCompleteAnim(true, {2, 0, -6});
    objects->UpdateOne();
    for (int i = 0; i < c.n; ++i) {
      const Transform& t = Item(OBJ_TYPE::TREASURE, i).instance->transform();
      EXPECT_TRUE(t.gameObject().activeSelf());
      EXPECT_NEAR(t.position().x, 2.0f + c.xs[i], 1e-5f);
      EXPECT_NEAR(t.position().y, 2.5f, 1e-5f) << "resting in the first 20 steps";
      EXPECT_NEAR(t.position().z, -6.0f, 1e-5f);
      EXPECT_EQ(t.localScale(), glm::vec3(0.5f));
    }
  }
  // Step 26 of the cycle (count 25): halfway through the hop.
  for (int i = 0; i < 24; ++i) objects->UpdateOne();
  // The last case made one call and the loop above 24, so this is the twenty-sixth. The hop adds
  // 0.75 to the resting height of 2.5.
  objects->UpdateOne();
  EXPECT_NEAR(Item(OBJ_TYPE::TREASURE, 0).instance->transform().position().y, 2.5f + 0.75f, 1e-4f);
}

TEST_F(MapObjectTest, AMissingTemplateLeavesOnlyThatItemOut) {
  // "tr_02" is still a known treasure name, only its template is gone. The item is therefore
  // dropped and does not fall back to "tr_01", which is kept for unknown names.
  manager->RemoveResource("tr_02", MapObject::kTreasureGroup);
  LogCapture log;
  objects->AddObject(Node("tr_01", {0, 0, 0}), OBJ_TYPE::TREASURE, 0);
  objects->AddObject(Node("tr_02-7", {1, 0, 0}), OBJ_TYPE::TREASURE, 1);
  objects->AddObject(Node("tr_03", {2, 0, 0}), OBJ_TYPE::TREASURE, 2);
  ASSERT_EQ(objects->GetTotalCount(OBJ_TYPE::TREASURE), 2);
  // After a dropped item, list places and indices no longer agree: the second item in the list is
  // the third node, with index 2.
  EXPECT_EQ(Item(OBJ_TYPE::TREASURE, 1).uniq_param, 2);
  EXPECT_EQ(log.Count("is not loaded"), 1);
  EXPECT_TRUE(log.Contains("stageinfo_T001/tr_02-7")) << "the line names the stage layout and the node";
  EXPECT_TRUE(log.Contains("'tr_02'"));
}

TEST_F(MapObjectTest, ClearDataEmptiesTheListsAndTheChildren) {
  objects->AddObject(Node("tr_01", {0, 0, 0}), OBJ_TYPE::TREASURE, 0);
  objects->EnableCompleteAnim(true, {1, 1, 1});
  objects->ClearData();
  EXPECT_EQ(objects->GetTotalCount(OBJ_TYPE::TREASURE), 0);
  // The children are gone at once, without a frame having to run in between.
  EXPECT_EQ(objects->transform()->childCount(), 0);
  EXPECT_FALSE(objects->b_complete_anim);
}

}  // namespace
}  // namespace heist
