// The once-per-installation review request: its marker file, its dialog
// driven by taps on the real "ReviewCanvas" template, and the store link.
#include "engine/core/Engine.h"
#include "engine/core/FileService.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "game/publisherkit/AppReviewConfig.h"
#include "game/publisherkit/AppReviewRequester.h"
#include "game/publisherkit/AppReviewTemplate.h"
#include "game/publisherkit/AppReviewUI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>

namespace heist::test {
namespace {

// Screen points (origin bottom-left) on the dialog's buttons of a 1080 x
// 1920 screen.
const glm::vec2 kYes{540 + 190, 960 - 200};
// Mirrors the yes button around the middle of the screen: (350, 760) against (730, 760).
const glm::vec2 kNo{540 - 190, 960 - 200};

// The data folder stands for one installation and each StartRun for one launch on it, so the tests
// can tell what is remembered on disk from what lives only in the engine.
class ReviewTest : public ::testing::Test {
 public:
  std::string dir;
  std::unique_ptr<Engine> engine;
  // Collects addresses over all runs of a test; StartRun does not clear it.
  std::vector<std::string> opened;
  AppReviewTemplate* tpl = nullptr;

  void SetUp() override {
    dir = std::string(HEIST_TEST_OUTPUT) + "/review/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Wiped once per test and not in StartRun, so a marker written in one run is still there in
    // the next.
    std::filesystem::remove_all(dir);
    // The id is static and some tests change it, so each test sets it anew.
    AppReviewConfig::iOSAppleStoreId = "1234567890";
  }

  // A fresh run of the game on the same installation (data folder).
  void StartRun() {
    tpl = nullptr;
    // The old engine and its template must be gone first, or CreateInstance could hand back the
    // instance of the previous run.
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->application().SetPersistentDataPath(dir);
    engine->application().SetLinkOpener([this](const std::string& url) { opened.push_back(url); });
    engine->input().SetScreen(1080, 1920);
    tpl = AppReviewTemplate::CreateInstance(*engine);
    Step();
  }
  void TearDown() override { engine.reset(); }

  void Step(const std::vector<InputEvent>& events = {}) {
    engine->input().BeginFrame();
    for (const InputEvent& e : events) InputScript::ApplyEvent(e, engine->input());
    engine->Frame(1.0f / 60.0f);
  }
  void Tap(glm::vec2 p) {
    Step({{InputEvent::Kind::TouchDown, p.x, p.y, 0}});
    Step({{InputEvent::Kind::TouchUp, p.x, p.y, 0}});
    Step();  // the answer runs in the late step of the frame it came in; one more frame is harmless
  }
  // Spelled out here, not asked from the template: moving the marker would make existing
  // installations ask again, and this makes the tests notice.
  std::string MarkerPath() const { return dir + "/NUVCollecting/Review/fhjklgrhtjyd"; }
  // Gives nothing both when the marker is absent and when it cannot be read.
  std::optional<std::string> Marker() const {
    std::string error;
    return std::filesystem::exists(MarkerPath()) ? FileService::ReadFile(MarkerPath(), &error) : std::nullopt;
  }
};

TEST_F(ReviewTest, TheDialogIsBuiltHiddenAndTheMarkerTextsAreTwoGuids) {
  StartRun();
  ASSERT_NE(tpl, nullptr);
  EXPECT_EQ(AppReviewTemplate::CreateInstance(*engine), tpl) << "one live instance";
  ASSERT_NE(tpl->ui, nullptr);
  ASSERT_NE(tpl->requester, nullptr);
  EXPECT_EQ(tpl->requester->Adapter, tpl);
  EXPECT_FALSE(tpl->CurrentActiveState());
  EXPECT_FALSE(tpl->IsRequested());
  const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  EXPECT_TRUE(std::regex_match(tpl->EnableValue, guid));
  EXPECT_TRUE(std::regex_match(tpl->DisableValue, guid));
  // If the two texts were equal, a marker saying "disable" would count as requested.
  EXPECT_NE(tpl->EnableValue, tpl->DisableValue);
}

TEST_F(ReviewTest, RequestAsksOncePerInstallationWhateverTheAnswer) {
  StartRun();
  tpl->Request();
  EXPECT_TRUE(tpl->CurrentActiveState());
  // Compared before any tap, so the request counts as made even if the player quits with the
  // dialog open.
  EXPECT_EQ(Marker(), tpl->EnableValue) << "saved at once, before any answer";
  Tap(kNo);
  EXPECT_FALSE(tpl->CurrentActiveState());
  EXPECT_TRUE(opened.empty()) << "no opens nothing";

  tpl->Request();
  EXPECT_FALSE(tpl->CurrentActiveState()) << "a second request in the same run";

  // Only the folder carries over to the new engine, so the answer must now come from the marker
  // file.
  StartRun();
  EXPECT_TRUE(tpl->IsRequested());
  tpl->Request();
  // One more frame, so a dialog that opens late would be caught too.
  Step();
  EXPECT_FALSE(tpl->CurrentActiveState()) << "a request in a later run";
  EXPECT_TRUE(opened.empty());
}

TEST_F(ReviewTest, YesOpensTheStorePageOfTheConfiguredId) {
  StartRun();
  // Changed after the template was built, so the id has to be read when the address is made, not
  // at creation.
  AppReviewConfig::iOSAppleStoreId = "987654321";
  LogCapture log;
  tpl->Request();
  Tap(kYes);
  EXPECT_FALSE(tpl->CurrentActiveState());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://apps.apple.com/app/id987654321?action=write-review");
  EXPECT_TRUE(log.Contains("Share requested. https://apps.apple.com/app/id987654321?action=write-review"));
}

TEST_F(ReviewTest, ASecondPressBeforeTheDialogClosesDoesNothing) {
  StartRun();
  tpl->Request();
  // Three presses with no frame between them: the first one decides, and the second yes and the no
  // are ignored although the dialog is still up.
  tpl->ui->OnClick_Yes();
  tpl->ui->OnClick_Yes();
  tpl->ui->OnClick_No();
  EXPECT_TRUE(tpl->CurrentActiveState()) << "the dialog closes in the late step";
  Step();
  EXPECT_FALSE(tpl->CurrentActiveState());
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ReviewTest, OnlyTheExactEnableTextCountsAsRequested) {
  StartRun();
  // Copied because StartRun destroys the template these texts belong to.
  const std::string enable = tpl->EnableValue, disable = tpl->DisableValue;
  const struct {
    const char* what;
    std::optional<std::string> content;  // none: a folder in the file's place
    bool requested;
  } cases[] = {
      {"enable", enable, true},
      {"disable", disable, false},
      {"empty", std::string(), false},
      {"enable and a line end", enable + "\n", false},
      {"upper case", std::string("5B0F8C1E-93D2-4A6F-B7E4-2C9A61D0F3B8"), false},
      {"a folder", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir + "/NUVCollecting");
    std::filesystem::create_directories(dir + "/NUVCollecting/Review");
    std::string error;
    // A case without content puts a folder where the file belongs, so reading it fails; that must
    // count as not requested.
    if (c.content)
      ASSERT_TRUE(FileService::WriteFileAtomic(MarkerPath(), *c.content, &error)) << error;
    else
      std::filesystem::create_directories(MarkerPath());
    // The marker has to be in place before the run starts, so the new template meets it as a real
    // launch would.
    StartRun();
    EXPECT_EQ(tpl->IsRequested(), c.requested);
  }
}

TEST_F(ReviewTest, WithoutConfirmOpensAtOnceAndLeavesTheMarkerAlone) {
  StartRun();
  // The first argument skips the dialog and the second turns off the once-only rule, so the link
  // opens within the call and nothing is written.
  tpl->Request(true, false);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_FALSE(tpl->CurrentActiveState());
  EXPECT_FALSE(Marker().has_value());
  EXPECT_FALSE(tpl->IsRequested());
  tpl->Request(false, false);  // through the dialog, still not the once-only rule
  EXPECT_TRUE(tpl->CurrentActiveState());
  EXPECT_FALSE(Marker().has_value());
}

TEST_F(ReviewTest, TheStandAloneRequesterWithoutAdapterOpensOnlyWithoutConfirm) {
  StartRun();
  AppReviewRequester* req = AppReviewRequester::CreateInstance(*engine);
  ASSERT_NE(req, nullptr);
  EXPECT_EQ(req->Adapter, nullptr);
  // Without an adapter there is no dialog to ask through, so a request that needs confirming opens
  // nothing.
  req->Request(false, false);
  EXPECT_TRUE(opened.empty());
  req->iOSRequest(true, false);
  EXPECT_TRUE(opened.empty()) << "the iOS path asks nothing unless forced";
  // Forced, this opens the first link; the unconfirmed Request after it opens the second, which
  // makes the two counted below.
  req->iOSRequest(true, true);
  req->Request(true, false);
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(ReviewTest, OnlyADigitStoreIdMakesAnAddress) {
  // An id is accepted with 1 to 20 digits and nothing else. With 21 digits, a letter, a blank or a
  // sign the result is empty, so no part of the id can change the host or path of the address.
  const struct {
    const char* id;
    const char* url;
  } cases[] = {
      {"1", "https://apps.apple.com/app/id1?action=write-review"},
      {"12345678901234567890", "https://apps.apple.com/app/id12345678901234567890?action=write-review"},
      {"", ""},
      {"123456789012345678901", ""},
      {"12a", ""},
      {"1/../../evil", ""},
      {"1?action=x#", ""},
      {"1@evil.example", ""},
      {" 1", ""},
  };
  // Called before StartRun, since building the address needs no engine.
  for (const auto& c : cases) EXPECT_EQ(AppReviewRequester::StoreReviewURL(c.id), c.url) << c.id;

  StartRun();
  AppReviewConfig::iOSAppleStoreId = "1@evil.example";
  LogCapture log;
  // Takes a bad id through a whole request: the empty address must end in a log line and not reach
  // the opener.
  tpl->Request(true, false);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(log.Contains("is not an App Store id"));
}

}  // namespace
}  // namespace heist::test
