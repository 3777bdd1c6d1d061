/*
 * Tests the remote settings from raw text to the choice of an ad for a stage. Parse turns a JSON
 * object into a record, letting single bad keys fall back to their defaults, and GetStageAdType
 * reads three numbers of that record. The download tests run the whole path: Download builds the
 * URL from the remote host, sends the request through the NetManager of SystemCore, and frames
 * must run until the state leaves DOWNLOADING. State and record are separate results, and a failed
 * download may still hold a record.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/WebClient.h"
#include "game/app/GlobalObject.h"
#include "game/app/NetManager.h"
#include "game/app/RemoteHost.h"
#include "game/app/SettingData.h"
#include "net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace heist {
namespace {

using nettest::StepUntil;
using AD = SettingData::AD_TYPE;
using ST = SettingData::STATE;

// Components are not copied by value (clones go through Instantiate), so the
// settings are built in place.
void WithAds(SettingData& s, int no_ad, int interstitial, int reword) {
  // Starts from a record of defaults, so only the three numbers that drive the ad choice differ
  // between cases.
  s.data = SETTING_DATA{};
  s.data->no_ad_stage_index = no_ad;
  s.data->next_ad_interstitial = interstitial;
  s.data->next_ad_reword = reword;
}

TEST(SettingDataAdTest, StagesCycleInterstitialsFirstThenRewarded) {
  SettingData s;
  // Stages 0 to 2 show no ad. From 3 on the cycle is 1 + 2 = 3 stages long: index 3 is at position
  // 0 and gets the interstitial, 4 and 5 are at positions 1 and 2 and get the rewarded ad, and
  // index 6 starts over.
  WithAds(s, 3, 1, 2);
  const AD expected[] = {AD::NONE,         AD::NONE,  AD::NONE,  AD::Interstitial, AD::Reword,
                         AD::Reword,       AD::Interstitial, AD::Reword, AD::Reword, AD::Interstitial};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(s.GetStageAdType(i), expected[i]) << "stage index " << i;

  SettingData none;
  // With both counts at zero the cycle has no length, so there is no position to compute and the
  // answer is NONE for any index, negative ones included.
  WithAds(none, 0, 0, 0);
  for (int i : {-5, 0, 1, 50, 1000}) EXPECT_EQ(none.GetStageAdType(i), AD::NONE) << i;

  SettingData only_rewarded;
  // Without interstitials the cycle is rewarded ads alone: index 7 is at position 7 % 3 = 1, still
  // within the 3 rewarded stages.
  WithAds(only_rewarded, 0, 0, 3);
  EXPECT_EQ(only_rewarded.GetStageAdType(0), AD::Reword);
  EXPECT_EQ(only_rewarded.GetStageAdType(7), AD::Reword);

  // Remote values at the ends of the range: a cycle of 2^31 stages.
  SettingData extreme;
  // Stage 0 lies 2^31 past the start and the cycle is 1 + 2147483647 = 2^31 long, so it is at
  // position 0 and stage 1 at position 1. Neither number fits in a 32-bit int, so the sums need a
  // wider type. The lowest int is written as a subtraction because 2147483648 is no int literal.
  WithAds(extreme, -2147483647 - 1, 1, 2147483647);
  EXPECT_EQ(extreme.GetStageAdType(0), AD::Interstitial);
  EXPECT_EQ(extreme.GetStageAdType(1), AD::Reword);

  EXPECT_EQ(SettingData{}.GetStageAdType(5), AD::NONE);  // no record yet
}

TEST(SettingDataParseTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  std::string error;
  std::optional<SETTING_DATA> d = SettingData::Parse(R"({"unknown": [1, 2], "banner_no": 2})", &error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->banner_no, 2);
  EXPECT_EQ(d->mode, "");
  EXPECT_EQ(d->review_stage_index, 16);
  EXPECT_EQ(d->apple_id, SettingData::kProductAppleId);
  // The switches are on by default, so a document that leaves them out turns no feature off.
  EXPECT_TRUE(d->enable_line && d->enable_share && d->enable_nuvweb && d->enable_nuvMenu);
  EXPECT_TRUE(d->banner_url_android.empty());
}

TEST(SettingDataParseTest, OnlyADocumentThatIsNotAnObjectFails) {
  struct Case {
    std::string text;
    std::string fragment;
  };
  // A document that is valid JSON but no object must say so in its message. For broken syntax just
  // the presence of a message is checked, since the wording belongs to the parser.
  const Case cases[] = {
      {"", ""},
      {"{\"mode\": ", ""},
      {"[1, 2]", "object"},
      {"null", "object"},
      {"\"text\"", "object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(SettingData::Parse(c.text, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST(SettingDataParseTest, AWrongTypedKeyKeepsItsDefaultWithOneWarningNamingIt) {
  struct Case {
    std::string key_and_value;
    std::string key;
  };
  // Numbers fail for a fraction or for leaving the range of int, such as 1e12. Nothing is
  // converted between types: "1" is no number and 0 is no false. A list with one bad element is
  // refused whole, so ["a", 3] does not become ["a"].
  const Case cases[] = {
      {R"("no_ad_stage_index": 3.5)", "no_ad_stage_index"},
      {R"("ad_banner": "1")", "ad_banner"},
      {R"("review_stage_index": 1e12)", "review_stage_index"},
      {R"("banner_no": 99999999999)", "banner_no"},
      {R"("share_text_jp": null)", "share_text_jp"},
      {R"("mode": 7)", "mode"},
      {R"("enable_line": "false")", "enable_line"},
      {R"("enable_share": 0)", "enable_share"},
      {R"("banner_url_android": ["a", 3])", "banner_url_android"},
      {R"("banner_url_ios": "a")", "banner_url_ios"},
  };
  const SETTING_DATA defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key_and_value);
    // A good key on each side shows the rest of the document still applies.
    std::string text = R"({"next_ad_reword": 4, )" + c.key_and_value + R"(, "share_url_en": "u"})";
    std::string error;
    std::vector<std::string> warnings;
    std::optional<SETTING_DATA> d = SettingData::Parse(text, &error, &warnings);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->next_ad_reword, 4);
    EXPECT_EQ(d->share_url_en, "u");
    // Stops the case here if the list is empty, since the next line reads its first element.
    ASSERT_EQ(warnings.size(), 1u);
    // The quotes are part of the search, so a longer key that merely contains this one does not
    // match.
    EXPECT_NE(warnings[0].find("'" + c.key + "'"), std::string::npos) << warnings[0];
    // All the candidate fields are compared in every case, not just the one under test, so a slip
    // that spilled into a neighbour would show.
    EXPECT_EQ(d->no_ad_stage_index, defaults.no_ad_stage_index);
    EXPECT_EQ(d->ad_banner, defaults.ad_banner);
    EXPECT_EQ(d->review_stage_index, defaults.review_stage_index);
    EXPECT_EQ(d->banner_no, defaults.banner_no);
    EXPECT_EQ(d->share_text_jp, defaults.share_text_jp);
    EXPECT_EQ(d->mode, defaults.mode);
    EXPECT_EQ(d->enable_line, defaults.enable_line);
    EXPECT_EQ(d->enable_share, defaults.enable_share);
    EXPECT_EQ(d->banner_url_android, defaults.banner_url_android);
    EXPECT_EQ(d->banner_url_ios, defaults.banner_url_ios);
  }
}

TEST(SettingDataParseTest, AKeyWrittenTwiceKeepsTheLastWithOneWarningNamingIt) {
  std::vector<std::string> warnings;
  std::string error;
  std::optional<SETTING_DATA> d =
      SettingData::Parse(R"({"next_ad_reword": 4, "mode": "a", "next_ad_reword": 5})", &error, &warnings);
  ASSERT_TRUE(d) << error;
  // The later value wins, and "mode", which stands between the two, is untouched. The warning
  // gives the key as a path from the root of the document, hence the slash.
  EXPECT_EQ(d->next_ad_reword, 5);
  EXPECT_EQ(d->mode, "a");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("duplicate key '/next_ad_reword'"), std::string::npos) << warnings[0];
}

TEST(SettingDataParseTest, AnIntegralNumberWrittenWithAFractionReadsAsThatInteger) {
  std::vector<std::string> warnings;
  // The value decides, not the way it is written: 3.0 is 3 and 2e1 is 20, while the 3.5 of the
  // earlier test was refused. The null shows that a caller may do without the error text.
  std::optional<SETTING_DATA> d = SettingData::Parse(
      R"({"no_ad_stage_index": 3.0, "banner_no": -1.0, "review_stage_index": 2e1, "ad_banner": 1})", nullptr,
      &warnings);
  ASSERT_TRUE(d);
  // The message after << is evaluated only on failure, so front() is not called on the empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(d->no_ad_stage_index, 3);
  EXPECT_EQ(d->banner_no, -1);
  EXPECT_EQ(d->review_stage_index, 20);
  EXPECT_EQ(d->ad_banner, 1);
}

TEST(SettingDataParseTest, TheShippedDocumentSetsEveryKey) {
  std::ifstream in(std::string(HEIST_SOURCE_ROOT) + "/remote/" + SettingData::kSettingPath);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<SETTING_DATA> d = SettingData::Parse(text.str(), &error);
  ASSERT_TRUE(d) << error;
  // Parsed a second time as plain JSON, because the record fills absent keys with defaults and
  // cannot show that one is missing.
  std::optional<Json> json = ParseJson(text.str());
  ASSERT_TRUE(json);
  for (const char* key :
       {"mode", "no_ad_stage_index", "next_ad_reword", "next_ad_interstitial", "ad_banner",
        "gameover_nextstage_ad_count", "review_stage_index", "apple_id", "line_add_friend_url", "nuv_applist_url_jp",
        "nuv_applist_url_en", "share_text_jp", "share_url_jp", "share_text_en", "share_url_en", "enable_line",
        "enable_share", "enable_nuvweb", "enable_nuvMenu", "banner_no", "banner_url_android", "banner_url_ios"})
    EXPECT_TRUE(json->contains(key)) << key;
  EXPECT_NE(d->mode, SettingData::kForceErrorMode);
  // The banner number must stay below the length of the Android list. The cast keeps the
  // comparison signed; without it a negative number would turn into a huge one.
  EXPECT_LT(d->banner_no, static_cast<int>(d->banner_url_android.size()));
}

// The application root and "SystemCore" of a running game, against a test
// host that serves whatever document the test sets.
class SettingDownloadTest : public ::testing::Test {
 protected:
  SettingDownloadTest() {
    // The handler runs on a thread of the server while the test runs its frames, so status and
    // document are read under the mutex and the counter is atomic.
    server.http.Get("/marblo/setting_112.json", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      std::lock_guard lock(mutex);
      res.status = status;
      res.set_content(document, "application/json");
    });
    server.Start();
    // The launch option comes before the environment variable, so a variable set on the
    // developer's machine cannot redirect these tests.
    engine.application().SetLaunchOption("remote-host", server.Url("/"));
    engine.SetService(std::make_shared<WebClient>(engine.dispatcher()));
    GameObject* core = engine.CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    net = core->AddComponent<NetManager>();
    // Placed on another object than the NetManager, as in the game, so the settings have to reach
    // it through SystemCore.
    settings = engine.CreateGameObject("AppRoot")->AddComponent<SettingData>();
  }

  // Status and text change under one lock, so a request never sees the new status with the old
  // text.
  void Serve(int code, std::string text) {
    std::lock_guard lock(mutex);
    status = code;
    document = std::move(text);
  }
  bool DownloadAndWait() {
    settings->Download();
    // Waits for the state to leave DOWNLOADING, whatever it becomes. A download that fails at once
    // needs no frame, and the caller checks the outcome itself.
    return StepUntil(engine, [&] { return settings->State() != ST::DOWNLOADING; });
  }

  nettest::TestServer server;
  std::mutex mutex;
  int status = 200;
  std::string document;
  std::atomic<int> requests{0};
  Engine engine;
  NetManager* net = nullptr;
  SettingData* settings = nullptr;
};

TEST_F(SettingDownloadTest, AValidDocumentIsStoredAndLogsItsMode) {
  const std::string text = R"({"mode": "release", "ad_banner": 1, "banner_url_android": ["x"]})";
  Serve(200, text);
  LogCapture log;
  ASSERT_TRUE(DownloadAndWait());
  EXPECT_EQ(settings->State(), ST::DOWNLOAD_SUCCESSED);
  EXPECT_EQ(settings->download_url, server.Url("/marblo/setting_112.json"));
  // The received text is kept exactly as it was sent, not written out again from the record.
  EXPECT_EQ(settings->current_json, text);
  ASSERT_TRUE(settings->Data());
  EXPECT_EQ(settings->Data()->ad_banner, 1);
  EXPECT_EQ(settings->Data()->banner_url_android, (std::vector<std::string>{"x"}));
  EXPECT_EQ(log.Count("mode:release"), 1);

  settings->Download();  // once per run: nothing more is sent
  // A second request would need frames to go out and arrive, so a few are run before the counters
  // are read.
  for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(net->connectionBuffer.empty());
  EXPECT_EQ(net->connextionCount, 0);
  EXPECT_EQ(requests.load(), 1);
  EXPECT_EQ(settings->State(), ST::DOWNLOAD_SUCCESSED);
}

TEST_F(SettingDownloadTest, ForcedErrorModeKeepsTheRecordButFails) {
  Serve(200, R"({"mode": "fource error", "review_stage_index": 4})");
  LogCapture log;
  ASSERT_TRUE(DownloadAndWait());
  // The document is well formed and its record is kept, but its mode turns the outcome into a
  // failure. Code that needs a successful download must ask State, since the presence of Data does
  // not prove one.
  EXPECT_EQ(settings->State(), ST::DOWNLOAD_FAILED);
  ASSERT_TRUE(settings->Data());
  EXPECT_EQ(settings->Data()->review_stage_index, 4);
  EXPECT_EQ(log.Count("mode:fource error"), 1);
}

TEST_F(SettingDownloadTest, BadResponsesFailWithOneLineAndNoRecord) {
  struct Case {
    int status;
    std::string text;
    std::string fragment;
  };
  // "{}" would be accepted with status 200, so the first two cases fail on the status alone. The
  // other two arrive fine and fail in the parser.
  const Case cases[] = {
      {404, "{}", "HTTP 404"},
      {500, "{}", "HTTP 500"},
      {200, "<html>maintenance</html>", "not a valid settings document"},
      {200, "[]", "not a valid settings document"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The component is shared by the cases, and Download does nothing once it has succeeded, so
    // state and record are set back by hand.
    settings->state = ST::NONE;
    settings->data.reset();
    Serve(c.status, c.text);
    LogCapture log;
    ASSERT_TRUE(DownloadAndWait());
    EXPECT_EQ(settings->State(), ST::DOWNLOAD_FAILED);
    EXPECT_FALSE(settings->Data());
    const auto lines = log.Lines();
    // One failure gives one line, which carries both the URL and the reason, so the log can be
    // read without matching lines up.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(settings->download_url), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.fragment), std::string::npos) << lines[0];
  }
}

TEST_F(SettingDownloadTest, AWrongTypedKeySucceedsWithOneWarningNamingKeyAndUrl) {
  Serve(200, R"({"mode": "release", "no_ad_stage_index": 2.5, "review_stage_index": 4.0})");
  LogCapture log;
  ASSERT_TRUE(DownloadAndWait());
  EXPECT_EQ(settings->State(), ST::DOWNLOAD_SUCCESSED);
  ASSERT_TRUE(settings->Data());
  // 2.5 is refused and leaves the default of 0, while 4.0 is a whole number and is taken. A bad
  // key costs its own value, not the download.
  EXPECT_EQ(settings->Data()->no_ad_stage_index, 0);
  EXPECT_EQ(settings->Data()->review_stage_index, 4);
  // Besides the mode line, exactly one line: the warning for the slip.
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(log.Count("mode:release"), 1);
  // The order of the two lines is left open; whichever is not the mode line must be the warning.
  const std::string& warning = lines[0].find("mode:") == 0 ? lines[1] : lines[0];
  EXPECT_NE(warning.find("'no_ad_stage_index'"), std::string::npos) << warning;
  EXPECT_NE(warning.find(settings->download_url), std::string::npos) << warning;
}

TEST_F(SettingDownloadTest, WithoutSystemCoreTheDownloadFailsAtOnce) {
  engine.Destroy(net->gameObject());
  // Destroyed objects go at the end of a frame, so one has to pass before SystemCore is really
  // gone.
  engine.Frame(1.0f / 60.0f);
  LogCapture log;
  settings->Download();
  // Checked without running a frame: with nobody to send the request, Download must settle the
  // state itself or callers would wait forever.
  EXPECT_EQ(settings->State(), ST::DOWNLOAD_FAILED);
  EXPECT_EQ(log.Count("remote settings"), 1);
}

TEST_F(SettingDownloadTest, TheDefaultHostServesTheShippedDocument) {
  // Clears the launch option set by the fixture, and the variable is unset below, so that the
  // choice falls through to the built folder.
  engine.application().SetLaunchOption("remote-host", "");
  const char* env = std::getenv(RemoteHost::kEnvironmentVariable);
  std::string saved_env = env ? env : "";
  unsetenv(RemoteHost::kEnvironmentVariable);
  ASSERT_TRUE(DownloadAndWait());
  if (!saved_env.empty()) setenv(RemoteHost::kEnvironmentVariable, saved_env.c_str(), 1);
  EXPECT_EQ(settings->download_url.rfind("file://", 0), 0u) << settings->download_url;
  EXPECT_EQ(settings->State(), ST::DOWNLOAD_SUCCESSED);
  // The document came from disk through the same Download call, and the test server was not asked.
  EXPECT_EQ(requests.load(), 0);
}

}  // namespace
}  // namespace heist
