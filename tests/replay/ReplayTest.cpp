// The bot's winning scripts replayed by the heist binary: each clears its
// stage, every packaged stage has one, and the script writer places play
// after the scene's lead-in.
//
// A script's first line names what it was written for:
//   # heist_bot: stage <id> scene <scene> clears at play frame <n> after lead-in <l> (...)
// PlayCheck runs are read from the referee's log; a MainScene run clears on
// the frame the header names (lead-in plus play frame) and goes on
// through the clear screen's interstitial and next button: on a fresh data
// folder "stageindex" then holds the index left (0) and "laststageindex"
// the next stage started (1).
#include "support/RunHeist.h"
#include "tools/bot/KeyPlan.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace heist {
namespace {

namespace fs = std::filesystem;

fs::path SourceRoot() { return fs::path(__FILE__).parent_path().parent_path().parent_path(); }
fs::path Replays() { return SourceRoot() / "tests" / "replays"; }

struct Header {
  std::string stage, scene;
  long clear_frame = 0, lead_in = 0;
};

bool ReadHeader(const fs::path& file, Header& h) {
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line)) return false;
  char stage[32] = {}, scene[64] = {};
  if (std::sscanf(line.c_str(), "# heist_bot: stage %31s scene %63s clears at play frame %ld after lead-in %ld", stage,
                  scene, &h.clear_frame, &h.lead_in) != 4)
    return false;
  h.stage = stage;
  h.scene = scene;
  return true;
}

std::vector<std::string> ReplayFiles() {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(Replays(), ec))
    if (e.path().extension() == ".txt") out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class ReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayTest, ClearsItsStage) {
  const fs::path file = Replays() / GetParam();
  Header h;
  ASSERT_TRUE(ReadHeader(file, h)) << file << " has no heist_bot header";
  EXPECT_EQ(file.stem().string(), h.stage);
  const fs::path data = fs::path(HEIST_TEST_OUTPUT) / "replay" / h.stage;
  fs::remove_all(data);
  fs::create_directories(data);
  // A few frames past the clear; the scene's own screens need more.
  const long frames = h.lead_in + h.clear_frame + (h.scene == "PlayCheck" ? 5 : 600);
  test::RunResult r = test::Heist("--headless --scene " + h.scene + " --stage " + h.stage + " --input " +
                                  file.string() + " --frames " + std::to_string(frames) +
                                  " --data-dir " + data.string());
  ASSERT_EQ(r.status, 0) << r.output;
  if (h.scene == "PlayCheck") {
    EXPECT_NE(r.output.find("PlayCheck: all treasures taken at step " + std::to_string(h.clear_frame)),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("PlayCheck: caught by"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("PlayCheck: player hit by"), std::string::npos) << r.output;
  } else {
    // On the frame the bot saw: a change that alters what the stage does
    // but still lets the script clear it shows here.
    const std::string cleared = fmt::format("[{:06d}] GameStage: stage {} cleared", h.lead_in + h.clear_frame, h.stage);
    EXPECT_NE(r.output.find(cleared), std::string::npos) << "expected \"" << cleared << "\" in\n" << r.output;
    EXPECT_EQ(r.output.find("GameStage: stage " + h.stage + " failed"), std::string::npos) << r.output;
    auto saved = [&](const char* name) {
      std::ifstream in(data / name);
      std::string text;
      std::getline(in, text);
      return text;
    };
    EXPECT_EQ(saved("stageindex"), "0") << r.output;
    EXPECT_EQ(saved("laststageindex"), "1") << r.output;
  }
}

std::string StageName(const ::testing::TestParamInfo<std::string>& p) { return fs::path(p.param).stem().string(); }

INSTANTIATE_TEST_SUITE_P(Packaged, ReplayTest, ::testing::ValuesIn(ReplayFiles()), StageName);

// Every packaged stage clears by its own script; BLOCKED, the bot's list
// of what it could not clear, names none of them (a stage listed there
// while its script exists means the list is stale).
TEST(ReplayCoverageTest, EveryPackagedStageHasAScriptAndNoneIsBlocked) {
  std::set<std::string> scripted;
  for (const std::string& f : ReplayFiles()) scripted.insert(fs::path(f).stem().string());
  std::vector<std::string> blocked;
  std::ifstream list(Replays() / "BLOCKED");
  for (std::string line; std::getline(list, line);)
    if (const size_t colon = line.find(':'); colon != std::string::npos && line[0] != '#')
      blocked.push_back(line.substr(0, colon));
  EXPECT_TRUE(blocked.empty()) << "tests/replays/BLOCKED names " << ::testing::PrintToString(blocked)
                               << "; mend those stages or the bot, then run tools/bot/regen.sh";
  const std::string suffix = ".prefab.json";
  std::vector<std::string> missing;
  int stages = 0;
  for (const auto& e : fs::directory_iterator(SourceRoot() / "assets" / "stageinfo")) {
    const std::string name = e.path().filename().string();
    if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix) continue;
    ++stages;
    const std::string id = name.substr(0, name.size() - suffix.size());
    if (!scripted.count(id)) missing.push_back(id);
  }
  EXPECT_EQ(stages, 100);
  EXPECT_TRUE(missing.empty()) << "no replay for " << ::testing::PrintToString(missing) << "; run tools/bot/regen.sh";
}

// The writer: keys change only when they change, all are let go after the
// last frame, play sits after the lead-in and the clear taps count from the
// clear.
TEST(KeyPlanTest, ScriptPlacesPlayAfterTheLeadIn) {
  KeyPlan plan;
  plan.Push(KeyPlan::Keys(1, 0));
  plan.Push(KeyPlan::Keys(1, 1));
  plan.Push(KeyPlan::Keys(1, 1));
  KeyPlan::Frame frame;
  frame.lead_in = 100;
  frame.start_taps.push_back({40, {540, 960}, 2});
  frame.clear_taps.push_back({60, {540, 400}, 2});
  EXPECT_EQ(plan.ToScript(frame, 3).ToText(),
            "# heist input script: <frame> <device> <action> ...\n"
            "40 touch down 540 960 0\n"
            "42 touch up 540 960 0\n"
            "101 key down right\n"
            "102 key down up\n"
            "104 key up up\n"
            "104 key up right\n"
            "163 touch down 540 400 0\n"
            "165 touch up 540 400 0\n");
}

TEST(KeyPlanTest, KeysAndDeltasAgree) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dz = -1; dz <= 1; ++dz) {
      const uint8_t k = KeyPlan::Keys(dx, dz);
      EXPECT_EQ(KeyPlan::DeltaX(k), dx);
      EXPECT_EQ(KeyPlan::DeltaZ(k), dz);
    }
}

}  // namespace
}  // namespace heist
