/*
 * Drives the resource queue frame by frame and checks what ends up in the table. AddResource
 * enters a key and group in the table with state NONE and queues the path; frames then take the
 * entry to READING and on to SUCCESS, one load at a time. The table can change while loads are
 * waiting or running, so many tests remove or re-register entries between frames. Loader and table
 * sit on the same object, which is where the loader finds its table.
 */
#include "assets/AssetRoot.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceLoader.h"
#include "game/app/ResourceManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace heist {
namespace {

using test::AssetRoot;
using STATE = RESOURCE::STATE;

// "SystemCore" with the loader and the table, as the main scene has it.
class ResourceLoaderTest : public ::testing::Test {
 protected:
  ResourceLoaderTest() {
    files.Use(engine);
    core = engine.CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    table = core->AddComponent<ResourceManager>();
    loader = core->AddComponent<ResourceLoader>();
  }

  void Frame() { engine.Frame(1.0f / 60); }
  // Runs frames until the queue is empty; how many it took.
  int RunUntilIdle(int max_frames = 400) {
    int n = 0;
    // The limit turns a queue that never empties into a failed expectation instead of a hang.
    while (loader->IsLoading() && n < max_frames) {
      Frame();
      ++n;
    }
    EXPECT_FALSE(loader->IsLoading());
    return n;
  }
  std::string Text(const std::string& key, const std::string& group) {
    const std::string* t = table->GetText(key, group);
    // A missing text becomes a visible marker, so a comparison fails with a readable message
    // instead of reading through null.
    return t ? *t : "<none>";
  }

  // Declared before the engine, so the files are still there while the engine is being torn down.
  AssetRoot files;
  Engine engine;
  // The engine owns the object and its components. These pointers only observe, and a test that
  // destroys one must stop using it.
  GameObject* core = nullptr;
  ResourceManager* table = nullptr;
  ResourceLoader* loader = nullptr;
};

TEST_F(ResourceLoaderTest, LoadsOneAtATimeInRegistrationOrderWithAFrameBetween) {
  const std::vector<std::string> keys = {"k0", "k1", "k2", "k3"};
  for (const auto& k : keys) {
    files.Write("d/" + k + ".json", "\"" + k + "\"");
    loader->AddResource("d/" + k, k, "g");
  }
  // The entry exists from the moment of registration, before any frame has run, so callers can
  // already ask for its state.
  for (const auto& k : keys) EXPECT_EQ(table->GetResource(k, "g")->state, STATE::NONE);
  EXPECT_TRUE(loader->IsLoading());

  // Per frame: which entry reads and which have finished, by state.
  std::map<std::string, long> started, finished;
  // IsLoading also covers the entry being read. On frame 7 the queue is already empty, yet the
  // loop has to go on to frame 8 to see k3 finish.
  while (loader->IsLoading() && engine.time().frameCount < 100) {
    Frame();
    int reading = 0;
    for (const auto& k : keys) {
      STATE s = table->GetResource(k, "g")->state;
      if (s == STATE::READING) {
        ++reading;
        // try_emplace keeps the first frame on which the state was seen; later frames do not
        // overwrite it.
        started.try_emplace(k, engine.time().frameCount);
      }
      if (s == STATE::SUCCESS) finished.try_emplace(k, engine.time().frameCount);
    }
    EXPECT_LE(reading, 1) << "frame " << engine.time().frameCount;
  }
  // Started on frames 1, 3, 5, 7 and done on the frame after each.
  for (size_t i = 0; i < keys.size(); ++i) {
    // A key that was never seen in this state reads as 0 here, which no expected frame number
    // equals.
    EXPECT_EQ(started[keys[i]], static_cast<long>(2 * i + 1)) << keys[i];
    EXPECT_EQ(finished[keys[i]], static_cast<long>(2 * i + 2)) << keys[i];
    EXPECT_EQ(Text(keys[i], "g"), "\"" + keys[i] + "\"");
  }
  // Four entries at two frames each. The loader is idle on the very frame the last one finishes,
  // with no closing frame after it.
  EXPECT_EQ(engine.time().frameCount, 8);
  EXPECT_FALSE(loader->current_load_info.has_value());
}

TEST_F(ResourceLoaderTest, KeysDefaultToThePathAndLiveApartInEachGroup) {
  files.Write("mapdata/0001.json", R"({"mapdata":[]})");
  files.Write("char/npc_0001.prefab.json", test::SmallPrefab("npc"));
  files.Write("mapparts/obj_box_A.prefab.json", test::SmallPrefab("box"));
  files.Write("mapparts/obj_pedestal_B.prefab.json", test::SmallPrefab("pedestal"));
  // Registered without a key of its own, this entry is stored under its path. The next line
  // registers the same path under a short key, and the two count as separate entries.
  loader->AddResource("mapdata/0001", "", "mapdata");
  loader->AddResource("mapdata/0001", "0001", "mapdata");
  loader->AddResource("char/npc_0001", "0001", "npc");
  loader->AddResource("mapparts/obj_box_A", "tr_01", "treasure");
  loader->AddResource("mapparts/obj_pedestal_B", "tr_01", "treasure_base");
  EXPECT_EQ(loader->queue_load_info.size(), 5u);
  EXPECT_EQ(loader->queue_load_info.front().access_key, "mapdata/0001");
  RunUntilIdle();

  EXPECT_EQ(Text("mapdata/0001", "mapdata"), R"({"mapdata":[]})");
  EXPECT_EQ(Text("0001", "mapdata"), R"({"mapdata":[]})");
  // The same key may stand in several groups: "0001" is a text in mapdata and a template in npc.
  ASSERT_NE(table->GetTemplate("0001", "npc"), nullptr);
  EXPECT_EQ(table->GetTemplate("0001", "npc")->name(), "npc");
  EXPECT_EQ(table->GetTemplate("tr_01", "treasure")->name(), "box");
  EXPECT_EQ(table->GetTemplate("tr_01", "treasure_base")->name(), "pedestal");
  // Lookups that miss: unknown group, unknown key, kind that does not fit.
  EXPECT_EQ(table->GetResource("0001", "nogroup"), nullptr);
  EXPECT_EQ(table->GetResource("0002", "npc"), nullptr);
  EXPECT_EQ(table->GetTemplate("0001", "mapdata"), nullptr);
  EXPECT_EQ(table->GetText("0001", "npc"), nullptr);
}

TEST_F(ResourceLoaderTest, ARegisteredPairIsNeverLoadedTwiceWhateverItsState) {
  files.Write("a.json", "\"a\"");
  files.Write("b.json", "\"b\"");
  loader->AddResource("a", "key", "g");
  // The second registration names another file, so the text read at the end shows which of the two
  // won.
  loader->AddResource("b", "key", "g");  // waiting: ignored
  EXPECT_EQ(loader->queue_load_info.size(), 1u);
  Frame();
  ASSERT_EQ(table->GetResource("key", "g")->state, STATE::READING);
  loader->AddResource("b", "key", "g");  // reading: ignored
  // The queue is empty because the entry being read has left it for current_load_info; the
  // repeated call added nothing.
  EXPECT_TRUE(loader->queue_load_info.empty());
  RunUntilIdle();
  loader->AddResource("b", "key", "g");  // done: ignored
  EXPECT_FALSE(loader->IsLoading());
  EXPECT_EQ(Text("key", "g"), "\"a\"");
}

TEST_F(ResourceLoaderTest, RemoveThenAddLoadsTheNewPath) {
  files.Write("stageinfo/001.json", "1");
  files.Write("stageinfo/002.json", "2");
  loader->AddResource("stageinfo/001", "stage", "stageinfo");
  RunUntilIdle();
  ASSERT_EQ(Text("stage", "stageinfo"), "1");
  // Keeps a share of the asset, so it stays alive after the table drops its entry.
  AssetPtr old = table->GetResource("stage", "stageinfo")->asset;

  table->RemoveResource("stage", "stageinfo");
  EXPECT_EQ(table->GetResource("stage", "stageinfo"), nullptr);
  EXPECT_NE(old, nullptr);  // removing frees nothing held elsewhere
  table->RemoveResource("stage", "stageinfo");  // absent: nothing
  table->RemoveResource("stage", "nogroup");

  loader->AddResource("stageinfo/002", "stage", "stageinfo");
  // The new entry starts from nothing. A state or asset carried over from the old one would let a
  // reader take stage 001 for stage 002.
  EXPECT_EQ(table->GetResource("stage", "stageinfo")->state, STATE::NONE);
  EXPECT_EQ(table->GetResource("stage", "stageinfo")->asset, nullptr);
  RunUntilIdle();
  EXPECT_EQ(Text("stage", "stageinfo"), "2");
}

// The stage layout is removed and registered again for every stage; a
// holder of the old template must still be able to place it.
TEST_F(ResourceLoaderTest, AHeldTemplateOutlivesRemoveAndRegisterOfItsEntry) {
  files.Write("stageinfo/001.prefab.json", test::SmallPrefab("layout1"));
  files.Write("stageinfo/002.prefab.json", test::SmallPrefab("layout2"));
  loader->AddResource("stageinfo/001", "stage", "stageinfo");
  RunUntilIdle();
  // HoldTemplate hands out shared ownership of the object that GetTemplate gives as a bare
  // pointer. A caller that keeps a template across a stage change needs the shared one.
  std::shared_ptr<GameObject> held = table->HoldTemplate("stage", "stageinfo");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held.get(), table->GetTemplate("stage", "stageinfo"));
  EXPECT_EQ(table->HoldTemplate("stage", "nogroup"), nullptr);

  table->RemoveResource("stage", "stageinfo");
  loader->AddResource("stageinfo/002", "stage", "stageinfo");
  RunUntilIdle();
  ASSERT_NE(table->GetTemplate("stage", "stageinfo"), nullptr);
  EXPECT_EQ(table->GetTemplate("stage", "stageinfo")->name(), "layout2");

  EXPECT_EQ(held->name(), "layout1");
  // Placing clones the held template, so this works although the table now has layout2 under the
  // same key.
  GameObject* placed = engine.Instantiate(*held);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->name(), "layout1");
  EXPECT_EQ(placed->transform().childCount(), held->transform().childCount());
}

TEST_F(ResourceLoaderTest, AnEntryRemovedWhileLoadingDoesNotBlockTheQueue) {
  files.Write("a.json", "\"a\"");
  files.Write("b.json", "\"b\"");
  loader->AddResource("a", "a", "g");
  loader->AddResource("b", "b", "g");
  Frame();
  ASSERT_EQ(table->GetResource("a", "g")->state, STATE::READING);
  // The load of "a" is in flight at this point. Its result has to be thrown away, without creating
  // the entry again and without stopping "b" from getting its turn.
  table->RemoveResource("a", "g");
  RunUntilIdle();
  EXPECT_EQ(table->GetResource("a", "g"), nullptr);
  EXPECT_EQ(Text("b", "g"), "\"b\"");
}

// The old load must not land in the entry registered again under its key:
// a reader waiting for SUCCESS would take the previous stage's layout.
TEST_F(ResourceLoaderTest, ALoadForARemovedEntryNeverLandsInItsSuccessor) {
  files.Write("stageinfo/001.json", "1");
  files.Write("stageinfo/002.json", "2");
  loader->AddResource("stageinfo/001", "stage", "stageinfo");
  Frame();
  ASSERT_EQ(table->GetResource("stage", "stageinfo")->state, STATE::READING);
  table->RemoveResource("stage", "stageinfo");
  // Same key and group as the load still running, so the key alone cannot tell the old result from
  // the new one.
  loader->AddResource("stageinfo/002", "stage", "stageinfo");
  while (loader->IsLoading() && engine.time().frameCount < 50) {
    Frame();
    RESOURCE* r = table->GetResource("stage", "stageinfo");
    ASSERT_NE(r, nullptr);
    // Checked on every frame, since the wrong text might show for a single frame and be
    // overwritten by the time the queue is empty.
    if (r->state == STATE::SUCCESS) {
      EXPECT_EQ(Text("stage", "stageinfo"), "2");
    }
  }
  // Needed besides the loop, whose text check is skipped on frames where the entry is unfinished.
  EXPECT_EQ(Text("stage", "stageinfo"), "2");
}

TEST_F(ResourceLoaderTest, EntriesRemovedBeforeTheirTurnAreSkipped) {
  files.Write("a.json", "\"a\"");
  files.Write("b.json", "\"b\"");
  files.Write("c.json", "\"c\"");
  loader->AddResource("a", "a", "g");
  loader->AddResource("b", "b", "g");
  loader->AddResource("c", "c", "g");
  table->RemoveResource("b", "g");
  table->RemoveResource("a", "g");
  loader->AddResource("a2", "a", "g");  // same key again, a path that names nothing
  LogCapture log;
  RunUntilIdle();
  EXPECT_EQ(table->GetResource("b", "g"), nullptr);
  EXPECT_EQ(Text("c", "g"), "\"c\"");
  RESOURCE* a = table->GetResource("a", "g");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->state, STATE::SUCCESS);
  // a.json exists, so an asset here would mean that the removed registration had been read into
  // the new entry.
  EXPECT_EQ(a->asset, nullptr);
  EXPECT_EQ(log.Count("'a2'"), 1);
  EXPECT_EQ(log.Count("'a'"), 0);  // the removed registration was never read
}

TEST_F(ResourceLoaderTest, MissingAndBrokenFilesFinishAsSuccessWithoutAnAsset) {
  files.Write("broken.prefab.json", "{");
  files.Write("fine.json", "[1]");
  loader->AddResource("missing", "m", "g");
  loader->AddResource("broken", "b", "g");
  loader->AddResource("fine", "f", "g");
  loader->AddResource("../escape", "e", "g");
  LogCapture log;
  // Four entries at two frames each: a load that fails takes as long as one that works and does
  // not hold up "fine" behind it.
  EXPECT_EQ(RunUntilIdle(), 8);
  for (const char* k : {"m", "b", "e"}) {
    RESOURCE* r = table->GetResource(k, "g");
    ASSERT_NE(r, nullptr) << k;
    // SUCCESS means the load is over, not that there is something to use. Code that waits for it
    // must still check the asset for null.
    EXPECT_EQ(r->state, STATE::SUCCESS) << k;
    EXPECT_EQ(r->asset, nullptr) << k;
  }
  EXPECT_EQ(Text("f", "g"), "[1]");
  // One line for each entry without an asset: the missing file, the broken one and the path that
  // climbs out of the asset folder.
  EXPECT_EQ(log.Lines().size(), 3u);
}

// Runs a function in its Update, after the components before it.
class OnUpdate : public ComponentOf<OnUpdate> {
 public:
  static constexpr const char* kTypeName = "TestOnUpdate";
  explicit OnUpdate(std::function<void()> fn = {}) : fn_(std::move(fn)) {}
  void Update() override {
    // Calling an empty std::function throws, and the default argument makes one.
    if (fn_) fn_();
  }

 private:
  std::function<void()> fn_;
};

TEST_F(ResourceLoaderTest, ALoaderDestroyedMidLoadLeavesTheTableAlone) {
  files.Write("a.json", "\"a\"");
  loader->AddResource("a", "a", "g");
  // Gone at the end of the frame its load starts, before the load completes.
  core->AddComponent<OnUpdate>([&] {
    // Added after the loader on the same object, so it runs once the loader has begun the load in
    // that frame.
    if (loader && loader->current_load_info) {
      engine.Destroy(loader);
      // The callback keeps running on later frames and must not look into the destroyed component.
      loader = nullptr;
    }
  });
  // One frame starts the load and a second would finish it; the others leave room for a late
  // result to show itself.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(loader, nullptr);
  EXPECT_EQ(core->GetComponent<ResourceLoader>(), nullptr);
  // Nobody is left to finish the load, so the entry stays in READING. Registering the pair again
  // would be ignored until it is removed from the table.
  EXPECT_EQ(table->GetResource("a", "g")->state, STATE::READING);
}

TEST_F(ResourceLoaderTest, WithoutATableNothingIsQueuedOrLoaded) {
  GameObject* lone = engine.CreateGameObject("Lone");
  // SystemCore does have a table, but the loader looks on its own object, so it logs the lack and
  // queues nothing.
  auto* l = lone->AddComponent<ResourceLoader>();
  LogCapture log;
  l->AddResource("a", "a", "g");
  EXPECT_FALSE(l->IsLoading());
  EXPECT_EQ(log.Count("no ResourceManager"), 1);

  // A table removed with loads still queued: dropped with one line, not one a frame.
  loader->AddResource("a", "a", "g");
  loader->AddResource("b", "b", "g");
  loader->AddResource("c", "c", "g");
  // The three loads were accepted while the table existed, so the loader learns of the loss only
  // when frames run.
  engine.Destroy(table);
  log.Clear();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FALSE(loader->IsLoading());
  EXPECT_EQ(log.Count("dropping 3 queued loads"), 1);
  // The total is checked as well as the message, which rules out further lines from the other four
  // frames.
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace heist
