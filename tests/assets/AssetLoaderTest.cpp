/*
 * Drives the asset loader through whole engine frames and checks when a load completes, what kind
 * of asset comes back and what is logged when it fails. Each test writes small files into a
 * throw-away root, asks for them by path without extension, then steps the engine, since requests
 * finish and callbacks run inside a frame and not inside the call. A failed load also counts as
 * done, with a null asset, so the tests look at the asset and the log to tell the outcomes apart.
 * Timing is counted in frame numbers, not in seconds.
 */
#include "AssetRoot.h"
#include "support/AllComponents.h"

#include "engine/assets/AssetKindRegistry.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TextureAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace heist {
namespace {

using test::AssetRoot;

class AssetLoaderTest : public ::testing::Test {
 protected:
  AssetLoader& loader() { return AssetLoader::Of(engine); }

  // Loads `path` and runs frames until it completes; the frame it completed in.
  AssetPtr LoadAndWait(const std::string& path, long* done_frame = nullptr) {
    auto req = loader().LoadAsync(path, [&](const AssetPtr&) {
      if (done_frame) *done_frame = engine.time().frameCount;
    });
    // With frame sync on, a load is due on the next frame, so three frames leave slack while a
    // load that never finishes fails the check below instead of hanging. Missing, broken and
    // refused paths must get to done as well; only their asset is null.
    for (int i = 0; i < 3 && !req->isDone(); ++i) engine.Frame(1.0f / 60);
    EXPECT_TRUE(req->isDone()) << path;
    return req->asset();
  }

  // Members are destroyed in reverse order, so the engine goes down before the directory is
  // removed. Keep `files` declared first.
  AssetRoot files;
  Engine engine;
};

TEST_F(AssetLoaderTest, CompletesOnTheNextFrameNeverInsideTheCall) {
  files.Write("data/t.json", R"({"a":1})");
  // Moves the frame count to 1 before the request is made, so completion on the very next frame
  // shows up as exactly 2 below.
  engine.Frame(1.0f / 60);
  int calls = 0;
  long frame = -1;
  AssetPtr seen;
  auto req = loader().LoadAsync("data/t", [&](const AssetPtr& a) {
    ++calls;
    frame = engine.time().frameCount;
    seen = a;
  });
  loader().WaitForWorkers();  // the file is read by now, still nothing may be seen
  EXPECT_FALSE(req->isDone());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(loader().pending(), 1);
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(req->isDone());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(frame, 2);
  EXPECT_EQ(loader().pending(), 0);
  ASSERT_NE(req->asset(), nullptr);
  EXPECT_EQ(seen, req->asset());
  EXPECT_EQ(req->asset()->As<TextAsset>()->text, R"({"a":1})");
  // One more frame shows that the callback runs once per request and is not repeated while the
  // request object is still held.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(calls, 1);
}

// A load asked while a scene is built, before the frame's dispatch, whose
// file is read before that dispatch runs, still waits for the next frame.
TEST_F(AssetLoaderTest, LoadAskedBeforeTheDispatchOfAFrameWaitsForTheNext) {
  files.Write("t.json", "[]");
  long asked = -1, done = -1;
  SceneManager::RegisterBuilder("AssetLoaderTestScene", [&](Engine& e, Scene&) {
    asked = e.time().frameCount;
    AssetLoader::Of(e).LoadAsync("t", [&](const AssetPtr&) { done = engine.time().frameCount; });
    AssetLoader::Of(e).WaitForWorkers();
  });
  engine.scenes().LoadScene("AssetLoaderTestScene");
  // LoadScene only queues the scene; its builder runs inside this frame, which is why `asked` is
  // 1. WaitForWorkers in the builder has the file read before the frame's dispatch, so `done`
  // still being -1 afterwards shows the wait is deliberate and not a slow read.
  engine.Frame(1.0f / 60);
  ASSERT_EQ(asked, 1);
  EXPECT_EQ(done, -1);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(done, 2);
}

TEST_F(AssetLoaderTest, EachExtensionGivesItsKindAndTemplatesWinOverText) {
  // Both files answer to the path "both", so the kind that comes back shows which extension is
  // tried first.
  files.Write("both.prefab.json", test::SmallPrefab("Both"));
  files.Write("both.json", R"({"text":true})");
  files.Write("only.json", R"({"mapdata":[]})");
  files.Write("nested/deep/p.prefab.json", test::SmallPrefab("Deep"));

  auto both = LoadAndWait("both");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->kind, "template");
  EXPECT_EQ(both->path, "both");
  ASSERT_NE(both->As<TemplateAsset>(), nullptr);
  EXPECT_EQ(both->As<TemplateAsset>()->gameObject()->name(), "Both");

  auto text = LoadAndWait("only");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->kind, "text");
  // As gives null when the asset is of another type, so callers can probe a kind without reading
  // `kind`.
  EXPECT_EQ(text->As<TemplateAsset>(), nullptr);
  EXPECT_EQ(text->As<TextAsset>()->text, R"({"mapdata":[]})");

  auto deep = LoadAndWait("nested/deep/p");
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->As<TemplateAsset>()->gameObject()->name(), "Deep");

  // The synchronous form finds the same file.
  auto now = loader().LoadNow("both");
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->kind, "template");
}

TEST_F(AssetLoaderTest, PngDecodesToRgbaWithTheFirstRowOnTop) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  // Top row red, green; bottom row blue and a half-transparent grey-blue. A decoder that flipped
  // rows would start with 0, 0, 255, and one that multiplied colour by alpha would turn the last
  // pixel's 10 into about 5.
  const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 128};
  // Copied row by row, 8 bytes for two RGBA pixels, because the surface's pitch may be wider than
  // its pixels.
  for (int y = 0; y < 2; ++y) std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, px + y * 8, 8);
  const std::string file = (files.root() / "ui" / "img.png").string();
  std::filesystem::create_directories(files.root() / "ui");
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);

  auto asset = LoadAndWait("ui/img");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->kind, "texture");
  const TexturePtr& tex = asset->As<TextureAsset>()->texture;
  ASSERT_NE(tex, nullptr);
  ASSERT_TRUE(tex->valid());
  EXPECT_EQ(tex->width, 2);
  EXPECT_EQ(tex->height, 2);
  EXPECT_EQ(std::vector<uint8_t>(tex->pixels.begin(), tex->pixels.end()), std::vector<uint8_t>(px, px + 16));
}

TEST_F(AssetLoaderTest, AMissingPathGivesNoAssetAndAtMostOneLine) {
  LogCapture log;
  EXPECT_EQ(LoadAndWait("nothing/here"), nullptr);
  // Silence and a single line are both accepted. The count is taken before LoadNow, so that call's
  // logging is not limited here.
  EXPECT_LE(log.Lines().size(), 1u);
  EXPECT_EQ(loader().LoadNow("nothing/here"), nullptr);
}

TEST_F(AssetLoaderTest, ABadFileGivesNoAssetAndOneLineNamingTheFileAndFault) {
  struct Case {
    const char* file;
    const char* text;
    const char* fault;  // a fragment of the fault text
  };
  const Case cases[] = {
      {"broken.prefab.json", R"({"name": "x", )", "parse"},
      {"unknown.prefab.json", R"({"name":"x","components":[{"type":"NoSuchComponent"}]})", "NoSuchComponent"},
      {"wrongtype.prefab.json", R"({"name":"x","children":[{"name":"c","position":"up"}]})", "position"},
      {"notjson.json", "mapdata: 1", "parse"},
      {"empty.json", "", "parse"},
      {"garbage.png", "not a png at all", "image"},
  };
  for (const Case& c : cases) {
    const std::string file = files.Write(c.file, c.text);
    std::string path = c.file;
    // Cuts at the first dot, so "broken.prefab.json" is asked for as "broken". Case names need
    // distinct stems without dots, or one case would pick up another's file.
    path = path.substr(0, path.find('.'));
    LogCapture log;
    EXPECT_EQ(LoadAndWait(path), nullptr) << c.file;
    auto lines = log.Lines();
    // An assert, not an expect, because the checks below index lines[0].
    ASSERT_EQ(lines.size(), 1u) << c.file;
    EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.fault), std::string::npos) << lines[0];
  }
}

TEST_F(AssetLoaderTest, PathsThatCouldLeaveTheRootAreRefused) {
  // Real files sit where each escaping path would land.
  std::ofstream(files.outside() / "secret.json") << "{}";
  files.Write("a/ok.json", "{}");
  // Climbing and absolute paths stand beside ones that merely spell a/ok oddly: a doubled or
  // trailing slash, a backslash, a "." segment. All are refused, so an asset has a single
  // spelling.
  const char* paths[] = {"../secret", "a/../../secret", "/etc/passwd", "a//ok", "a\\ok", "./a/ok", "a/./ok", "", "a/ok/"};
  for (const char* p : paths) {
    std::string why;
    EXPECT_FALSE(AssetLoader::IsSafePath(p, &why)) << p;
    EXPECT_FALSE(why.empty()) << p;
    LogCapture log;
    EXPECT_EQ(LoadAndWait(p), nullptr) << p;
    // A missing file would give a null asset too; the word "refused" in the log is what tells the
    // two apart.
    EXPECT_EQ(log.Count("refused"), 1) << p;
    EXPECT_EQ(log.Lines().size(), 1u) << p;
  }
  EXPECT_TRUE(AssetLoader::IsSafePath("a/ok"));
  EXPECT_TRUE(AssetLoader::IsSafePath("mapdata/0001"));
  // Two dots are refused only as a whole segment; a name that begins with them is allowed.
  EXPECT_TRUE(AssetLoader::IsSafePath("a/..b"));
  EXPECT_NE(LoadAndWait("a/ok"), nullptr);
}

TEST_F(AssetLoaderTest, ALoadedTemplateInstantiatesIntoTheSceneAndStaysUntouched) {
  files.Write("mapparts/thing.prefab.json", test::SmallPrefab("Thing"));
  auto asset = LoadAndWait("mapparts/thing");
  ASSERT_NE(asset, nullptr);
  GameObject* tpl = asset->As<TemplateAsset>()->gameObject();
  ASSERT_NE(tpl, nullptr);
  EXPECT_TRUE(tpl->IsTemplate());
  EXPECT_EQ(engine.Find("Thing"), nullptr);

  GameObject* parent = engine.CreateGameObject("parent");
  // The parent overload keeps the template's own local position (1, 0, 2), while the overload with
  // a position replaces it, giving (5, 0, 5).
  GameObject* a = engine.Instantiate(*tpl, &parent->transform());
  GameObject* b = engine.Instantiate(*tpl, glm::vec3(5, 0, 5), glm::quat(1, 0, 0, 0));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(a->IsTemplate());
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(1, 0, 2));
  EXPECT_EQ(b->transform().position(), glm::vec3(5, 0, 5));
  Transform* body = a->transform().Find("body");
  ASSERT_NE(body, nullptr);
  auto* box = body->gameObject().GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size, glm::vec3(1, 2, 3));

  // Changes both the copy's root and a component on its child, so a copy that shared either with
  // the template would show up in the two checks below.
  box->size = glm::vec3(9);
  a->transform().SetLocalPosition(glm::vec3(7));
  EXPECT_EQ(tpl->transform().localPosition(), glm::vec3(1, 0, 2));
  EXPECT_EQ(tpl->transform().Find("body")->gameObject().GetComponent<BoxCollider>()->size, glm::vec3(1, 2, 3));
}

TEST_F(AssetLoaderTest, RegisteredKindsDecodeOffTheMainThreadAndBuildOnIt) {
  const auto main_id = std::this_thread::get_id();
  // Atomic because decode writes it on a worker thread; `built_on_main` can be a plain bool since
  // build is expected on the main thread.
  std::atomic<bool> decoded_off_main{false};
  bool built_on_main = false;
  AssetKind kind;
  kind.extension = ".probe";
  kind.name = "probe";
  kind.decode = [&](const std::string& file, std::string& error) -> AssetPtr {
    decoded_off_main = std::this_thread::get_id() != main_id;
    auto out = std::make_shared<ValueAsset<std::string>>();
    auto text = std::make_shared<std::string>();
    std::ifstream(file) >> *text;
    if (*text == "bad") {
      // Text left in `error` with a null return must reach the log, which the "probe says no"
      // count checks further down.
      error = "probe says no";
      return nullptr;
    }
    out->value = text;
    return out;
  };
  kind.build = [&](Engine&, AssetPtr decoded, std::string&) {
    built_on_main = std::this_thread::get_id() == main_id;
    return decoded;
  };
  ASSERT_TRUE(AssetKindRegistry::Register(kind));
  EXPECT_TRUE(AssetKindRegistry::Has(".probe"));
  // Registration turns down a kind without a decode function and one whose extension lacks the
  // leading dot. A null build is not the reason, though both pass one.
  EXPECT_FALSE(AssetKindRegistry::Register({".nodecoder", "x", nullptr, nullptr}));
  EXPECT_FALSE(AssetKindRegistry::Register({"noDot", "x", kind.decode, nullptr}));

  files.Write("p.probe", "hello");
  files.Write("bad.probe", "bad");
  auto asset = LoadAndWait("p");
  ASSERT_NE(asset, nullptr);
  // The decode above never sets `kind`, so it must be filled in from the registered name.
  EXPECT_EQ(asset->kind, "probe");
  EXPECT_EQ(*asset->As<ValueAsset<std::string>>()->value, "hello");
  EXPECT_TRUE(decoded_off_main);
  EXPECT_TRUE(built_on_main);

  LogCapture log;
  EXPECT_EQ(LoadAndWait("bad"), nullptr);
  EXPECT_EQ(log.Count("probe says no"), 1);

  // The built-in order still puts known extensions first.
  auto kinds = AssetKindRegistry::Kinds();
  ASSERT_GE(kinds.size(), 4u);
  EXPECT_EQ(kinds.front().extension, ".prefab.json");
  EXPECT_EQ(kinds.back().extension, ".probe");
}

TEST_F(AssetLoaderTest, WithoutFrameSyncLoadsStillCompleteOnALaterFrame) {
  loader().SetFrameSync(false);
  files.Write("t.json", "1");
  engine.Frame(1.0f / 60);
  long done = -1;
  auto req = loader().LoadAsync("t", [&](const AssetPtr&) { done = engine.time().frameCount; });
  EXPECT_FALSE(req->isDone());
  // Bounded, not timed: gives the worker every chance between frames.
  for (int i = 0; i < 2000 && !req->isDone(); ++i) {
    engine.Frame(1.0f / 60);
    if (!req->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(req->isDone());
  EXPECT_GT(done, 1);
  EXPECT_NE(req->asset(), nullptr);
}

TEST_F(AssetLoaderTest, CancelledRequestsAndADestroyedEngineRunNoCallback) {
  files.Write("t.json", "1");
  int calls = 0;
  auto req = loader().LoadAsync("t", [&](const AssetPtr&) { ++calls; });
  req->Cancel();
  engine.Frame(1.0f / 60);
  // Cancelling still lets the request finish, so code polling isDone does not wait for ever; only
  // the callback is dropped.
  EXPECT_TRUE(req->isDone());
  EXPECT_EQ(calls, 0);

  std::shared_ptr<AssetRequest> orphan;
  {
    Engine short_lived;
    // Twenty loads with no frame run leave requests outstanding when the engine is destroyed. The
    // last one is kept in `orphan`, which outlives its loader and must stay not done.
    for (int i = 0; i < 20; ++i) orphan = AssetLoader::Of(short_lived).LoadAsync("t", [&](const AssetPtr&) { ++calls; });
  }
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(orphan->isDone());
}

}  // namespace
}  // namespace heist
