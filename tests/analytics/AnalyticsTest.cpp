// The analytics guard and its JSON lines file: what is dropped before
// Init, which progression shape is sent, and that the file stays whole
// events after many writes and after an interrupted one.
#include "engine/core/Engine.h"
#include "engine/core/FileService.h"
#include "engine/core/Log.h"
#include "game/analytics/GameAnalyticsHelper.h"
#include "sdk/analytics/AnalyticsEventFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace heist::test {
namespace {

using Status = GameAnalyticsHelper::Status;
using sdk::AnalyticsEventFile;

// Fixture for a run of the analytics helper in a data folder of its own, named after the running
// test, so what one test leaves in its file is not read by another.
class AnalyticsTest : public ::testing::Test {
 public:
  Engine engine;
  std::string dir;
  std::string file;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::string(HEIST_TEST_OUTPUT) + "/analytics/" + info->name();
    std::filesystem::remove_all(dir);
    // The path has to be set before a test calls Init, because Init takes its event file from the
    // engine's data folder. Nothing is created here: a test that writes raw bytes without Init
    // makes the folder itself.
    engine.application().SetPersistentDataPath(dir);
    file = dir + "/analytics.jsonl";
  }
  // The helper is used through static calls, so its state outlives the fixture. Without this, the
  // next test would start already initialised and its events would not be dropped.
  void TearDown() override { GameAnalyticsHelper::Shutdown(); }

  // Reads the file back while the helper may still hold it open, so an event has to be on disk by
  // the time the call that sent it returns. It also fails the test on a dropped line; tests that
  // expect drops call ReadAll themselves.
  std::vector<nlohmann::json> Events() {
    auto read = AnalyticsEventFile::ReadAll(file);
    EXPECT_EQ(read.dropped, 0);
    return read.events;
  }
  // Appends the bytes exactly as given, with no newline added, which is how a torn line can be
  // made. The stream does not create folders, so the data folder must exist by then.
  void AppendRaw(const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << bytes;
  }
};

TEST_F(AnalyticsTest, EventsBeforeInitAreDroppedWithOneLineEach) {
  LogCapture log;
  GameAnalyticsHelper::ProgressionEvent(Status::Start, "Stage 1", "001", "NEW");
  GameAnalyticsHelper::DesignEvent("tap", 1.0f);
  GameAnalyticsHelper::ErrorEvent(GameAnalyticsHelper::Severity::Error, "x");
  // One line for each of the three calls, although they are of different kinds: the guard covers
  // progression, design and error events alike.
  EXPECT_EQ(log.Count("Not Finish Initialize"), 3);
  EXPECT_FALSE(std::filesystem::exists(file));

  GameAnalyticsHelper::Init(engine);
  EXPECT_TRUE(GameAnalyticsHelper::IsInitialize);
  EXPECT_TRUE(Events().empty()) << "an event dropped before Init must not be sent later";
  GameAnalyticsHelper::ProgressionEvent(Status::Fail, "Stage 1", "001", "NEW");
  ASSERT_EQ(Events().size(), 1u);
  // Still the three from before Init, so the event just sent was not reported as dropped.
  EXPECT_EQ(log.Count("Not Finish Initialize"), 3);
}

TEST_F(AnalyticsTest, ProgressionSendsTheLevelsGivenAndScoreOnlyWhenNotZero) {
  struct Case {
    Status status;
    std::optional<std::string> p02, p03;
    int score;
    nlohmann::json want;  // the event without time and kind
  };
  // A level left out at the end is not sent at all, but a gap is: the last case gives a third
  // level without a second, and progression02 goes out as an empty string. Score 0 is left out
  // while -2 is sent, so the condition is "not zero" and not "positive".
  const Case cases[] = {
      {Status::Start, std::nullopt, std::nullopt, 0, {{"status", "Start"}, {"progression01", "A"}}},
      {Status::Start,
       "B",
       std::nullopt,
       5,
       {{"status", "Start"}, {"progression01", "A"}, {"progression02", "B"}, {"score", 5}}},
      {Status::Complete,
       "B",
       "C",
       0,
       {{"status", "Complete"}, {"progression01", "A"}, {"progression02", "B"}, {"progression03", "C"}}},
      {Status::Fail,
       std::nullopt,
       "C",
       -2,
       {{"status", "Fail"}, {"progression01", "A"}, {"progression02", ""}, {"progression03", "C"}, {"score", -2}}},
  };
  GameAnalyticsHelper::Init(engine);
  for (const Case& c : cases) GameAnalyticsHelper::ProgressionEvent(c.status, "A", c.p02, c.p03, c.score);
  auto events = Events();
  // Stops the test on a wrong count, since the loop below uses the same index for the event and
  // its case.
  ASSERT_EQ(events.size(), std::size(cases));
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].at("kind"), "progression");
    EXPECT_TRUE(events[i].at("time").is_number_integer());
    // The time differs from run to run, so it is removed along with the kind checked above. What
    // is left is compared as a whole object, which also catches a field that should not have been
    // sent.
    events[i].erase("kind");
    events[i].erase("time");
    EXPECT_EQ(events[i], cases[i].want);
  }
}

TEST_F(AnalyticsTest, OtherKindsCarryTheirFieldsAndTheCustomDimensions) {
  GameAnalyticsHelper::Init(engine);
  GameAnalyticsHelper::DesignEvent("menu:open", 2.5f);
  // Set between the first event and the second: the design event already written lacks custom02,
  // and the resource and business events after it carry the value.
  GameAnalyticsHelper::CustomDimension02("ab-test-b");
  GameAnalyticsHelper::ResourceEvent(GameAnalyticsHelper::FlowType::Sink, "coin", 3.0f, "skip", "stage");
  GameAnalyticsHelper::ErrorEvent(GameAnalyticsHelper::Severity::Critical, "boom");
  GameAnalyticsHelper::BusinessEvent("JPY", 120, "pack", "p1", "shop", "r", "s");
  auto events = Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].at("kind"), "design");
  EXPECT_EQ(events[0].at("value"), 2.5);
  EXPECT_FALSE(events[0].contains("custom02"));
  EXPECT_EQ(events[1].at("flowType"), "Sink");
  EXPECT_EQ(events[1].at("custom02"), "ab-test-b");
  EXPECT_EQ(events[2].at("severity"), "Critical");
  EXPECT_EQ(events[3].at("amount"), 120);
  EXPECT_EQ(events[3].at("custom02"), "ab-test-b");
}

// A thousand events cycle through five texts, so each text is sent 200 times. The invalid UTF-8
// byte and the empty text must still give an event, or the count below would fall short of 1001.
TEST_F(AnalyticsTest, ManyEventsWithAwkwardTextStayOneValidLineEach) {
  GameAnalyticsHelper::Init(engine);
  const std::string awkward[] = {"line\nbreak", "quote \" and \\", "ステージ", std::string("bad \xff utf8"), ""};
  const int kEvents = 1000;
  for (int i = 0; i < kEvents; ++i)
    GameAnalyticsHelper::ProgressionEvent(Status::Start, awkward[i % std::size(awkward)], std::to_string(i));
  // JSON has no way to write NaN, so the value comes back from the file as null while the event
  // itself is kept.
  GameAnalyticsHelper::DesignEvent("nan", std::numeric_limits<float>::quiet_NaN());

  auto events = Events();
  ASSERT_EQ(events.size(), size_t{kEvents} + 1);
  EXPECT_EQ(events[2].at("progression01"), "ステージ");
  EXPECT_EQ(events[999].at("progression02"), "999");
  EXPECT_TRUE(events.back().at("value").is_null());
  std::string error;
  auto raw = FileService::ReadFile(file, &error);
  ASSERT_TRUE(raw);
  // Counts the raw newline bytes. The line break inside the first text must be written as an
  // escape; left as it is, it would split its event over two lines and push the count above 1001.
  EXPECT_EQ(std::count(raw->begin(), raw->end(), '\n'), kEvents + 1);
  EXPECT_EQ(raw->back(), '\n');
}

TEST_F(AnalyticsTest, ATornLastLineIsDroppedByTheReaderAndCutBeforeTheNextAppend) {
  GameAnalyticsHelper::Init(engine);
  for (int i = 0; i < 3; ++i) GameAnalyticsHelper::DesignEvent("e" + std::to_string(i), 1.0f);
  GameAnalyticsHelper::Shutdown();
  // What a crash inside the write of a fourth line leaves behind.
  AppendRaw(R"({"time":1,"kind":"design","eventName":"e3","val)");

  LogCapture log;
  auto read = AnalyticsEventFile::ReadAll(file);
  EXPECT_EQ(read.events.size(), 3u);
  EXPECT_EQ(read.dropped, 1);
  EXPECT_TRUE(log.Contains(file + ":4: analytics line dropped: torn")) << "the line names the file and line";

  // The next run must not glue its first event onto the torn piece.
  GameAnalyticsHelper::Init(engine);
  EXPECT_TRUE(log.Contains("cut a torn last line"));
  GameAnalyticsHelper::DesignEvent("after", 1.0f);
  // Events() accepts no dropped line, so this shows that the torn piece is gone from the file and
  // not merely skipped: three old events and the new one make four.
  auto events = Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[3].at("eventName"), "after");
}

TEST_F(AnalyticsTest, AForeignLineInTheMiddleIsDroppedAndTheRestKept) {
  std::filesystem::create_directories(dir);
  AppendRaw("{\"kind\":\"design\"}\nnot json\n[1,2]\n{\"kind\":\"error\"}\n");
  LogCapture log;
  auto read = AnalyticsEventFile::ReadAll(file);
  ASSERT_EQ(read.events.size(), 2u);
  EXPECT_EQ(read.events[1].at("kind"), "error");
  EXPECT_EQ(read.dropped, 2);
  EXPECT_TRUE(log.Contains(file + ":2: analytics line dropped: not a JSON object"));
  EXPECT_TRUE(AnalyticsEventFile::ReadAll(dir + "/missing.jsonl").events.empty());
}

TEST_F(AnalyticsTest, AnUnopenableFileIsOneErrorAndEventsAreNotRecorded) {
  std::filesystem::create_directories(file);  // a folder where the file goes
  LogCapture log;
  GameAnalyticsHelper::Init(engine);
  EXPECT_TRUE(log.Contains(file + ": cannot open for analytics events"));
  GameAnalyticsHelper::DesignEvent("lost", 1.0f);  // no crash, nothing written
  // A failed open still counts as initialised, so the later event is lost without the message
  // meant for events sent before Init.
  EXPECT_FALSE(log.Contains("Not Finish Initialize"));
}

}  // namespace
}  // namespace heist::test

namespace heist::test {
namespace {

// On Linux /dev/full opens normally and fails writes with "no space left". Append therefore has to
// push its bytes out before it returns, since a line left in a buffer would look like a success.
TEST(AnalyticsEventFileTest, AFailedWriteIsReportedAsAFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fail writes";
  sdk::AnalyticsEventFile out;
  ASSERT_TRUE(out.Open("/dev/full"));
  LogCapture log;
  EXPECT_FALSE(out.Append({{"kind", "design"}}));
  EXPECT_TRUE(log.Contains("/dev/full: analytics event not written"));
  EXPECT_FALSE(out.Append({{"kind", "design"}})) << "still failing, still said";
  EXPECT_EQ(log.Count("analytics event not written"), 2);
}

}  // namespace
}  // namespace heist::test
