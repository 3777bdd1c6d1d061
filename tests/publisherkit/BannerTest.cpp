// The cross-promotion banners against a real loopback file host: the
// settings document, the image cache across runs, hostile documents and
// images, the rotation and the tap on the strip.
#include "engine/core/Engine.h"
#include "engine/core/FileService.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "engine/image/PngTexture.h"
#include "engine/ui/RawImage.h"
#include "game/app/GlobalObject.h"
#include "game/app/NetManager.h"
#include "game/publisherkit/NUVBanner.h"
#include "game/publisherkit/NUVOnlineBanner.h"
#include "net/NetTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace heist::test {
namespace {

using ST = NUVOnlineBanner::STATE;

// ctest runs each test in a process of its own, side by side: the scratch
// file is named after the process so that none reads another's half-written
// picture.
std::string Png(int w, int h) {
  // Keeps several pictures made by the same process apart.
  static int n = 0;
  const std::string path = std::string(HEIST_TEST_OUTPUT) + "/banner_png_" + std::to_string(::getpid()) + "_" +
                           std::to_string(++n) + ".png";
  std::filesystem::create_directories(HEIST_TEST_OUTPUT);
  Texture t(w, h);
  EXPECT_TRUE(SavePngTexture(path, t));
  std::string error;
  // Returns the encoded bytes, not the path, ready to be served as a response body. If reading
  // fails the result is an empty string.
  return FileService::ReadFile(path, &error).value_or("");
}

// A PNG header that announces a picture far beyond any banner.
std::string HugeHeader() {
  std::string b = Png(4, 4);
  // In a PNG the width is stored at byte 16 and the height at byte 20, both big-endian. Setting
  // the top two bytes of each turns 4 into 0x01010004, or 16,842,756.
  b[16] = b[17] = b[20] = b[21] = '\x01';  // 16M x 16M pixels
  return b;
}

struct Banner {
  std::string name, url, link;
};

// Builds one language's list for the settings document. Both platforms get the same link, so a
// test expects the same address on either, and the announced size is fixed at 640 x 160 whatever
// picture is really served.
nlohmann::json List(const std::vector<Banner>& list) {
  nlohmann::json a = nlohmann::json::array();
  for (const Banner& b : list)
    a.push_back({{"img_name", b.name}, {"img_url", b.url}, {"link_url_android", b.link},
                 {"link_url_ios", b.link}, {"width", 640}, {"height", 160}});
  return a;
}

// Plays the file host and the game at once. The tests fill a map of paths, the server's catch-all
// handler answers from it and counts requests, and Run starts a fresh engine on a data folder that
// survives from one run to the next. The map and the counters are used by server threads and the
// test thread alike, so both are reached only under the mutex.
class BannerTest : public ::testing::Test {
 public:
  nettest::TestServer server;
  std::mutex mutex;
  std::map<std::string, int> hits;
  std::map<std::string, std::pair<int, std::string>> files;  // path -> (status, body)
  std::string dir;
  std::vector<std::string> opened;
  std::unique_ptr<Engine> engine;
  NUVBanner* banner = nullptr;
  NUVOnlineBanner* online = nullptr;

  void SetUp() override {
    // One folder per test name, because tests may run side by side and each treats its folder as
    // the game's image cache.
    dir = std::string(HEIST_TEST_OUTPUT) + "/banner/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier execution left behind, so the first run of each test starts without
    // cached images. The folder itself is not created again here.
    std::filesystem::remove_all(dir);
    // The pattern matches any path, so requests for things a test never served are counted too,
    // before they are answered with 404.
    server.http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      ++hits[req.path];
      auto it = files.find(req.path);
      if (it == files.end()) {
        res.status = 404;
        return;
      }
      res.status = it->second.first;
      // The same content type for settings and pictures, so the loader has to judge a body by its
      // bytes.
      res.set_content(it->second.second, "application/octet-stream");
    });
    server.Start();
  }
  // Destroys the engine while the fixture is still whole: its link opener holds a pointer to this
  // object, and its web transfers may still be talking to the server.
  void TearDown() override { engine.reset(); }

  std::string SettingsUrl() const { return server.Url("/marblo/banner_setting112.json"); }
  // Replaces an earlier entry for the same path, which lets a test change what the host delivers
  // between two runs.
  void Serve(const std::string& path, std::string body, int status = 200) {
    std::lock_guard lock(mutex);
    files[path] = {status, std::move(body)};
  }
  void ServeSettings(const std::vector<Banner>& en, const std::vector<Banner>& ja = {}) {
    // Both language keys are always present; a list that was not given is written as an empty
    // array.
    Serve("/marblo/banner_setting112.json", nlohmann::json{{"banner_list_en", List(en)}, {"banner_list_ja", List(ja)}}.dump());
  }
  int Hits(const std::string& path) {
    std::lock_guard lock(mutex);
    // A path that was never requested is inserted here with a count of 0.
    return hits[path];
  }

  // One launch of the game on the same installation (data folder).
  void Run(SystemLanguage lang = SystemLanguage::English, const std::string& data_dir = "") {
    // Both pointers refer to components owned by the old engine, so they are cleared before it
    // goes.
    banner = nullptr;
    online = nullptr;
    // Ends the previous run completely before the next begins. Assigning the new engine directly
    // would construct it while the old one was still alive.
    engine.reset();
    engine = std::make_unique<Engine>();
    // Set before loading starts, since this is the folder in which cached images are looked up and
    // stored.
    engine->application().SetPersistentDataPath(data_dir.empty() ? dir : data_dir);
    engine->application().SetSystemLanguage(lang);
    engine->application().SetLinkOpener([this](const std::string& url) { opened.push_back(url); });
    engine->input().SetScreen(1080, 1920);
    GameObject* core = engine->CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    core->AddComponent<NetManager>();
    banner = NUVBanner::Create(*engine);
    // A failed assertion in this helper leaves only Run, not the calling test, which is why tests
    // check the loader's state again after it.
    ASSERT_NE(banner, nullptr);
    online = banner->GetComponent<NUVOnlineBanner>();
    ASSERT_NE(online, nullptr);
    online->StartSetting(SettingsUrl());
    // Steps frames until the loader has settled one way or the other, so after Run a test can look
    // at the outcome without waiting.
    ASSERT_TRUE(nettest::StepUntil(*engine, [&] { return online->IsReady() || online->IsError(); }));
    if (online->IsReady()) banner->CreateFromOnlineData(true);
  }

  // Names of the image objects the loader made, in order.
  std::vector<std::string> Images() const {
    std::vector<std::string> out;
    for (const auto& c : banner->transform()->Find("Canvas/Size/BannerRoot")->children()) out.push_back(c->name());
    return out;
  }
  // Reads the banner's own list of entries, as opposed to the image objects that Images() finds in
  // the scene.
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    for (const auto& b : banner->bannerInfoList) out.push_back(b.banner_name);
    return out;
  }
  void Tap(glm::vec2 p) {
    // The press and the release go into separate frames, so the user interface sees one state
    // after the other, as with a real finger.
    for (InputEvent::Kind k : {InputEvent::Kind::TouchDown, InputEvent::Kind::TouchUp}) {
      engine->input().BeginFrame();
      InputScript::ApplyEvent({k, p.x, p.y, 0}, engine->input());
      engine->Frame(1.0f / 60.0f);
    }
  }
};

// The image addresses are relative and resolve against the folder of the settings document, so
// img/a.png is requested as /marblo/img/a.png. The hyphen in the third name is deliberate: it is
// an allowed character and must survive into object names.
const std::vector<Banner> kThree = {{"ban_a", "img/a.png", "https://store.example/a"},
                                    {"ban_b", "img/b.png", "https://store.example/b"},
                                    {"ban-c", "img/c.png", "https://store.example/c"}};

TEST_F(BannerTest, ImagesAreCachedSoTheSecondRunOnlyFetchesTheSettings) {
  ServeSettings(kThree);
  for (const char* p : {"/marblo/img/a.png", "/marblo/img/b.png", "/marblo/img/c.png"}) Serve(p, Png(64, 16));
  Run();
  ASSERT_EQ(online->state, ST::FINISH);
  EXPECT_EQ(Images(), (std::vector<std::string>{"ban_a", "ban_b", "ban-c"}));
  auto* raw = banner->FindComponent<RawImage>("Canvas/Size/BannerRoot/ban_b");
  ASSERT_TRUE(raw && raw->texture);
  EXPECT_EQ(raw->texture->width, 64) << "the image's own size wins over the announced 640 x 160";
  // The cache file is named after the banner's image name, not after the address it was fetched
  // from.
  EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/ban_a.png"));

  // A cache file that is no whole PNG is fetched again; the others are not.
  ASSERT_TRUE(FileService::WriteFileAtomic(dir + "/ban_b.png", "\x89PNG broken", nullptr));
  Run();
  ASSERT_EQ(online->state, ST::FINISH);
  EXPECT_EQ(Images().size(), 3u);
  // Across the two runs the settings are fetched each time. Images a and c come from the cache in
  // the second run, so they stay at 1; b was spoilt in between and reaches 2.
  EXPECT_EQ(Hits("/marblo/banner_setting112.json"), 2);
  EXPECT_EQ(Hits("/marblo/img/a.png"), 1);
  EXPECT_EQ(Hits("/marblo/img/b.png"), 2);
  EXPECT_EQ(Hits("/marblo/img/c.png"), 1);
}

// The loader runs once: asked again (finished or still fetching) it makes
// no second set of image objects and fetches nothing more.
TEST_F(BannerTest, TheLoaderRunsOncePerProcess) {
  ServeSettings(kThree);
  for (const char* p : {"/marblo/img/a.png", "/marblo/img/b.png", "/marblo/img/c.png"}) Serve(p, Png(64, 16));
  Run();
  ASSERT_EQ(online->state, ST::FINISH);
  LogCapture log;
  online->StartSetting(SettingsUrl());
  // Waits for something that must not happen, so the result is ignored. The wait only gives a
  // second load time to show itself before the counts are checked.
  nettest::StepUntil(*engine, [&] { return Images().size() > 3; }, 300);
  EXPECT_EQ(online->state, ST::FINISH);
  EXPECT_EQ(Images().size(), 3u);
  EXPECT_EQ(Hits("/marblo/banner_setting112.json"), 1);
  EXPECT_EQ(log.Count(SettingsUrl()), 1) << "the refused start is named once";
}

TEST_F(BannerTest, ShowingsRotateThroughTheBannersAndATapOpensTheShownLink) {
  ServeSettings(kThree);
  for (const char* p : {"/marblo/img/a.png", "/marblo/img/b.png", "/marblo/img/c.png"}) Serve(p, Png(64, 16));
  Run();
  ASSERT_EQ(Listed().size(), 3u);
  // Four showings for three banners: the last one checks that the rotation wraps to the first.
  const char* expected[] = {"ban_a", "ban_b", "ban-c", "ban_a"};
  for (const char* name : expected) {
    // Each call moves on by one, even though the strip is already visible from the call before.
    banner->SetVisibleBanner(true);
    EXPECT_TRUE(banner->IsVisibleBanner());
    EXPECT_EQ(banner->banner_node_name, name);
    for (const auto& c : banner->transform()->Find("Canvas/Size/BannerRoot")->children())
      EXPECT_EQ(c->activeSelf(), c->name() == name) << c->name();
  }
  Tap({540, 990});
  // The fourth showing put ban_a back on the strip, so its link is the one opened. A single entry
  // also shows that press and release together count as one tap.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/a"}));
  banner->SetVisibleBanner(false);
  EXPECT_FALSE(banner->IsVisibleBanner());
  EXPECT_EQ(banner->banner_node_name, "ban_a") << "hiding does not move on";
}

TEST_F(BannerTest, OnlyTheDeviceLanguagesListIsUsed) {
  // The English list is full and the Japanese one empty. On a Japanese device the loader must
  // finish with nothing and not fall back to English.
  ServeSettings(kThree, {});
  for (const char* p : {"/marblo/img/a.png", "/marblo/img/b.png", "/marblo/img/c.png"}) Serve(p, Png(64, 16));
  Run(SystemLanguage::Japanese);
  ASSERT_EQ(online->state, ST::FINISH);
  EXPECT_TRUE(Images().empty());
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Hits("/marblo/img/a.png"), 0);
  banner->SetVisibleBanner(true);
  EXPECT_TRUE(banner->IsVisibleBanner()) << "an empty strip";
  EXPECT_EQ(banner->banner_link_url, "");
  banner->SetBannerLinkURL("", "");
  EXPECT_FALSE(banner->transform()->Find("Canvas/Size/BannerRoot")->gameObject().activeSelf());
}

// A document the loader cannot use ends in ERROR with one line naming it.
TEST_F(BannerTest, UnusableSettingsEndInErrorWithOneLineNamingTheUrl) {
  // All bodies but the last arrive with status 200, so these cases fail on their content and not
  // in the transfer. One wrongly typed field is enough to reject the whole document, whereas a
  // well-typed but unacceptable value costs only its own banner, as the next test shows.
  struct Case {
    const char* what;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"not JSON", "{\"banner_list_en\": [", 200},
      {"not an object", "[1, 2]", 200},
      {"a list that is no array", R"({"banner_list_en": {"img_name": "a"}})", 200},
      {"a record field of the wrong type", R"({"banner_list_en": [{"img_name": 7}]})", 200},
      {"empty", "", 200},
      {"missing", "", 404},
  };
  for (const Case& c : cases) {
    Serve("/marblo/banner_setting112.json", c.body, c.status);
    // Created anew for each case, so the count of 1 belongs to this document alone.
    LogCapture log;
    Run();
    EXPECT_EQ(online->state, ST::ERROR) << c.what;
    EXPECT_EQ(log.Count(SettingsUrl()), 1) << c.what;
  }
}

// A banner that cannot be shown is left out; the others still come.
TEST_F(BannerTest, HostileOrBrokenBannersAreSkippedWithOneLineNamingTheUrl) {
  struct Case {
    const char* what;
    Banner bad;
    std::string body;
    int status;
    std::string named;  // what the one log line names
  };
  const std::string settings = SettingsUrl();
  // The URL in the log line depends on where a banner fails. A bad name, address or link is found
  // in the settings, so those are named; a failed fetch or header check names the image. The PNG
  // cut to 40 bytes still holds the 8-byte signature and the 25-byte header chunk, so it passes
  // the header check and fails later, under the settings URL.
  const Case cases[] = {
      {"a path as image name", {"../../evil", "img/x.png", "https://store.example/x"}, Png(8, 8), 200, settings},
      {"a dot in the image name", {"x.y", "img/x.png", "https://store.example/x"}, Png(8, 8), 200, settings},
      {"no image address", {"ban_x", "", "https://store.example/x"}, Png(8, 8), 200, settings},
      {"a script link", {"ban_x", "img/x.png", "javascript:alert(1)"}, Png(8, 8), 200, settings},
      {"a file link", {"ban_x", "img/x.png", "file:///etc/passwd"}, Png(8, 8), 200, settings},
      {"an image that is no PNG", {"ban_x", "img/x.png", "https://store.example/x"}, "GIF89a....", 200,
       server.Url("/marblo/img/x.png")},
      {"a huge image", {"ban_x", "img/x.png", "https://store.example/x"}, HugeHeader(), 200,
       server.Url("/marblo/img/x.png")},
      // Its header is whole: only decoding finds the fault.
      {"a PNG cut short", {"ban_x", "img/x.png", "https://store.example/x"}, Png(8, 8).substr(0, 40), 200,
       settings},
      {"an image the host does not have", {"ban_x", "img/x.png", "https://store.example/x"}, "", 404,
       server.Url("/marblo/img/x.png")},
  };
  Serve("/marblo/img/a.png", Png(8, 8));
  for (const Case& c : cases) {
    // Each case starts with a cold cache; a ban_x.png left by one case could otherwise stand in
    // for the next one's image.
    std::filesystem::remove_all(dir);
    ServeSettings({kThree[0], c.bad});
    Serve("/marblo/img/x.png", c.body, c.status);
    LogCapture log;
    Run();
    // One bad entry does not turn the run into an error: the loader finishes, and the good banner
    // listed before it is kept.
    ASSERT_EQ(online->state, ST::FINISH) << c.what;
    EXPECT_EQ(Listed(), std::vector<std::string>{"ban_a"}) << c.what;
    EXPECT_EQ(log.Count(c.named), 1) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir + "/ban_x.png")) << c.what;
    // This is where the first case's image name would land if it were simply joined to the data
    // folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir) / "../../evil.png")) << c.what;
  }
}

TEST_F(BannerTest, AnImageTransferThatFailsEndsInError) {
  // An absolute address is used as it stands, not resolved against the settings folder. Nothing
  // listens on this port, so no response comes at all.
  const std::string dead = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/x.png";
  ServeSettings({kThree[0], {"ban_x", dead, "https://store.example/x"}});
  Serve("/marblo/img/a.png", Png(8, 8));
  LogCapture log;
  Run();
  // Stricter than a 404, which only skips its banner: when the transfer itself breaks down the
  // whole load ends in error, even though ban_a could be fetched.
  EXPECT_EQ(online->state, ST::ERROR);
  EXPECT_EQ(log.Count(dead), 1);
}

TEST_F(BannerTest, CacheFaultsNeverHoldStartUp) {
  ServeSettings({kThree[0], kThree[1]});
  Serve("/marblo/img/a.png", Png(8, 8));
  Serve("/marblo/img/b.png", Png(8, 8));

  // A data folder that cannot be written: the banners still show this run.
  const std::string blocked = dir + "/not_a_folder";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(FileService::WriteFileAtomic(blocked, "x", nullptr));
  LogCapture log;
  Run(SystemLanguage::English, blocked + "/data");
  ASSERT_EQ(online->state, ST::FINISH);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"ban_a", "ban_b"}));
  // One line for each of the two images. They are still shown because the downloaded bytes are
  // used even when storing them fails.
  EXPECT_EQ(log.Count("cannot write the cache file"), 2);

  // A cache entry that cannot be read (a folder in its place) skips only
  // that banner.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/ban_b.png");
  // The same capture covers both runs, so the lines of the first are dropped before the second is
  // counted.
  log.Clear();
  Run();
  ASSERT_EQ(online->state, ST::FINISH);
  EXPECT_EQ(Listed(), std::vector<std::string>{"ban_a"});
  EXPECT_EQ(log.Count(dir + "/ban_b.png"), 1);
}

TEST(BannerLinkTest, TheRemoteBannerNumberPicksALinkOrNone) {
  const std::vector<std::string> urls = {"https://a.example", "https://b.example"};
  // Indices 0 and 1 are valid for the two links; the others lie just outside or at the ends of the
  // int range. The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an
  // int before the minus sign is applied.
  const std::pair<int, std::string> cases[] = {
      {-1, ""}, {-2147483647 - 1, ""}, {0, "https://a.example"}, {1, "https://b.example"}, {2, ""}, {2147483647, ""}};
  for (const auto& [no, link] : cases) EXPECT_EQ(NUVBanner::RemoteBannerLink(no, urls), link) << no;
  EXPECT_EQ(NUVBanner::RemoteBannerLink(0, {}), "");
}

TEST(BannerCheckTest, ImageNamesAndPngHeaders) {
  // ASCII letters, digits, underscore and hyphen pass. The name becomes a file name in the data
  // folder, so separators and dots are refused, which also rules out climbing to a parent folder.
  for (const char* ok : {"a", "nuv_banner-2", "ABC_09"}) EXPECT_TRUE(NUVOnlineBanner::IsSafeImageName(ok)) << ok;
  for (const char* bad : {"", "a/b", "..", "a.png", "a b", "ä", "a\\b"})
    EXPECT_FALSE(NUVOnlineBanner::IsSafeImageName(bad)) << bad;
  EXPECT_FALSE(NUVOnlineBanner::IsSafeImageName(std::string(101, 'a')));
  // CheckPng answers with a message, so an empty result means the picture is accepted.
  EXPECT_EQ(NUVOnlineBanner::CheckPng(Png(3, 2)), "");
  // The first 20 bytes end right after the width, so the height is missing and the header cannot
  // be judged.
  EXPECT_NE(NUVOnlineBanner::CheckPng(Png(3, 2).substr(0, 20)), "");
  EXPECT_NE(NUVOnlineBanner::CheckPng(HugeHeader()), "");
  EXPECT_NE(NUVOnlineBanner::CheckPng(std::string(NUVOnlineBanner::kMaxImageBytes + 1, 'x')), "");
}

}  // namespace
}  // namespace heist::test
