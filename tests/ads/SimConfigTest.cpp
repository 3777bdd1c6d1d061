// The `--ads` simulation file: what it sets, and that a broken one is one
// line naming the file and the fault while the defaults serve.
#include "sdk/ads/AdSimConfig.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace heist {
namespace {

using ads::AdFormat;
using ads::AdSimConfig;

// Every key is given a value, so a key that Parse failed to copy would show up as a default. The
// last block then reads a format the text never mentions.
TEST(AdSimConfigTest, ReadsEveryFieldOfAFormatAndLeavesTheOthersAtTheirDefaults) {
  std::string error;
  auto c = AdSimConfig::Parse(R"({"seed": 7, "init_latency": 1.5, "request_timeout": 4,
      "rewarded": {"fill_rate": 0.25, "load_latency": 2, "fail_message": "nope", "answers": false,
                   "show_failure": "broken", "length": 9, "close_early": true, "auto_close": 3, "lifetime": 60}})",
                              error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->seed, 7u);
  EXPECT_DOUBLE_EQ(c->init_latency, 1.5);
  EXPECT_DOUBLE_EQ(c->request_timeout, 4);
  // A reference into the parsed config, so it is good only as long as `c` lives.
  const ads::FormatSim& r = c->of(AdFormat::Rewarded);
  EXPECT_DOUBLE_EQ(r.fill_rate, 0.25);
  EXPECT_DOUBLE_EQ(r.load_latency, 2);
  EXPECT_EQ(r.fail_message, "nope");
  EXPECT_FALSE(r.answers);
  EXPECT_EQ(r.show_failure, "broken");
  EXPECT_DOUBLE_EQ(r.length, 9);
  EXPECT_TRUE(r.close_early);
  EXPECT_DOUBLE_EQ(r.auto_close, 3);
  EXPECT_DOUBLE_EQ(r.lifetime, 60);
  // The default network fills every request after a short latency.
  const ads::FormatSim& i = c->of(AdFormat::Interstitial);
  EXPECT_DOUBLE_EQ(i.fill_rate, 1.0);
  EXPECT_TRUE(i.answers);
  EXPECT_TRUE(i.show_failure.empty());
  // The default latency is checked as a range, above 0 and below 2 seconds, so it can be tuned
  // without touching this test.
  EXPECT_GT(i.load_latency, 0.0);
  EXPECT_LT(i.load_latency, 2.0);
}

// Each fault is matched as a substring, so a message may say more around it. A fault inside a
// format's block must also name that block, as in `'banner': unknown field 'fill'`.
TEST(AdSimConfigTest, RefusesBrokenFilesNamingTheFault) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // A number out of range and a value of the wrong type share one message for fill_rate (1.5 and
  // "all"). A number does not pass for a boolean: `close_early` refuses 1.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"[1, 2]", "top level must be an object"},
      {R"({"interstitals": {}})", "unknown field 'interstitals'"},
      {R"({"banner": {"fill": 1}})", "'banner': unknown field 'fill'"},
      {R"({"banner": {"fill_rate": 1.5}})", "'fill_rate' must be a number in [0, 1]"},
      {R"({"banner": {"fill_rate": "all"}})", "'fill_rate' must be a number in [0, 1]"},
      {R"({"rewarded": {"length": -1}})", "'length' is -1"},
      {R"({"rewarded": {"load_latency": 1e9}})", "'load_latency' is"},
      {R"({"rewarded": {"close_early": 1}})", "'close_early' must be true or false"},
      {R"({"rewarded": {"fail_message": 3}})", "'fail_message' must be a string"},
      {R"({"rewarded": 5})", "'rewarded': must be an object"},
      {R"({"seed": -3})", "'seed' must be a non-negative integer"},
      {R"({"init_latency": "soon"})", "'init_latency' must be a number of seconds"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so an earlier message cannot satisfy a later check.
    std::string error;
    EXPECT_FALSE(AdSimConfig::Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(AdSimConfigTest, ABrokenOrMissingFileIsOneLineAndTheDefaultsServe) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes running side by side out of each other's
  // files.
  fs::path dir = fs::temp_directory_path() / ("heist_adsim_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path broken = dir / "broken.json";
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read. The valid fill_rate of 0.0 stands before the bad length on purpose: if fields were taken
  // as they were read, the interstitial would end at 0.0 and not at the default 1.0.
  std::ofstream(broken) << R"({"interstitial": {"fill_rate": 0.0}, "rewarded": {"length": "long"}})";
  for (const fs::path& path : {broken, dir / "missing.json"}) {
    // One capture per path, so the count of one line holds for each file by itself.
    LogCapture log;
    AdSimConfig c = AdSimConfig::LoadOrDefault(path.string());
    ASSERT_EQ(log.Lines().size(), 1u) << path;
    EXPECT_NE(log.Lines()[0].find(path.string()), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("the default simulation serves"), std::string::npos) << log.Lines()[0];
    // Nothing of the broken file is half-taken.
    EXPECT_DOUBLE_EQ(c.of(AdFormat::Interstitial).fill_rate, 1.0);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace heist
