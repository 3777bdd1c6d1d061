// The collision check views: the stress field and its figures, the block
// grid and its rasterised line, and both scenes through the binary.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/develop/ColCheck.h"
#include "game/develop/ColCheck2.h"
#include "game/perf/PerfChecker.h"
#include "support/RunHeist.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace heist::test {
namespace {

// Drives the collision check scenes in-process through one engine and reads the public state of
// their components after each frame; the text format is tested without an engine, and the run
// tests start the binary and read its output and screenshots. Every scene test begins with Load,
// which brings up a scene and hands back its component. The performance counters are process-wide,
// so TearDown switches them off before another test can inherit them.
class ColCheckSceneTest : public ::testing::Test {
 public:
  Engine engine;
  void TearDown() override { PerfChecker::DisableAll(); }
  template <typename T>
  T* Load(const char* scene) {
    // One string serves twice: it names the scene to load and the object that carries the
    // component. A frame runs in between, so tests meet a scene that has already been through one
    // update.
    engine.scenes().LoadScene(scene);
    engine.Frame(1.0f / 60.0f);
    return engine.FindComponent<T>(scene);
  }
};

TEST(ColCheckText, BreakDownOnlyFromTenTicksOn) {
  // Nine ticks in all is just under the limit, so the other five figures are dropped although none
  // of them is zero.
  EXPECT_EQ(ColCheck::PerfText(3, 9, 1, 2, 3, 4, 5), "NUM :10000\nHIT :3\nALL :9\n");
  // The bracketed figure is the share of all ticks in percent: 50 of 200 gives 25, and 1 of 200 is
  // half a percent and shows as 0.
  EXPECT_EQ(ColCheck::PerfText(0, 200, 50, 20, 100, 30, 1),
            "NUM :10000\nHIT :0\nALL :200\nPRE :50(25)\nCALC :20(10)\nCALC :100(50)\nLINE :30(15)\nMTX :1(0)\n");
}

TEST_F(ColCheckSceneTest, FieldOfCollidersIsHitAndTheFiguresChangeFrameByFrame) {
  ColCheck* check = Load<ColCheck>("ColCheck");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->state, ColCheck::STATE::RUN);
  // The copies and the one box they were made from.
  EXPECT_EQ(check->wallCollision->data_list.size(), size_t(ColCheck::XNum * ColCheck::ZNum + 1));
  EXPECT_EQ(check->wallCollision->check_mode, WallCollision::MODE::NEW);
  std::vector<std::string> texts;
  for (int i = 0; i < 3; ++i) {
    engine.Frame(1.0f / 60.0f);
    texts.push_back(check->perfText->text);
    EXPECT_GT(check->last_hits, 0);
    const glm::vec3 hit = check->hit_object->transform().position();
    // Taking the larger of the two distances tests against a square about the origin, not a
    // circle: (50, 50) passes although it is about 70.7 away.
    EXPECT_LE(std::max(std::abs(hit.x), std::abs(hit.z)), 51.0f) << "the nearest contact lies in the field";
    EXPECT_GT(glm::length(hit), 5.0f) << "boxes nearer the probe hide the centre";
  }
  // The PRE group is optional, so a frame under ten ticks would match too. HIT must begin with a
  // digit from 1 to 9, which rules out a frame without hits.
  const std::regex figures(R"(NUM :10000\nHIT :[1-9]\d*\nALL :\d+\n(PRE :\d+\(\d+\)\n)?)");
  for (const std::string& t : texts) EXPECT_TRUE(std::regex_search(t, figures)) << t;
  EXPECT_NE(texts[1], texts[2]);
  EXPECT_NE(check->perfText->text.find("PRE :"), std::string::npos) << "10,000 tests take more than 10 ticks";
  EXPECT_EQ(check->fpsText->text.rfind("FPS:", 0), 0u) << check->fpsText->text;
  // The counter reads zero between frames, so figures have to be taken from the text or from
  // last_hits, not from PerfChecker afterwards.
  EXPECT_EQ(PerfChecker::GetSumCount("wall3 all"), 0) << "the totals are cleared every frame";
}

TEST_F(ColCheckSceneTest, BlockGridShowsTheBlockTheLineCellsAndTheHitOnItsBorder) {
  ColCheck2* check = Load<ColCheck2>("ColCheck2");
  ASSERT_NE(check, nullptr);
  ASSERT_EQ(check->block_obj_tbl.size(), size_t(ColCheck2::kSize));
  for (int i = 0; i < 50; ++i) {
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(check->block_obj_tbl[5][5]->transform().position().y, 0.0f);
    EXPECT_EQ(check->block_obj_tbl[0][9]->transform().position().y, 100.0f);
    EXPECT_GE(check->marked_cells, 10) << "the line crosses the whole grid";
    for (GameObject* m : check->line_obj_list) {
      const glm::vec3 p = m->transform().position();
      // Objects at exactly x = 300 lie off the grid and are not held to the cell checks; the
      // others must be strictly inside 0 to 10.
      if (p.x == 300.0f) continue;
      EXPECT_EQ(p.y, 1.0f);
      EXPECT_TRUE(p.x > 0 && p.x < 10 && p.z > 0 && p.z < 10) << p.x << "," << p.z;
    }
    // The line always runs through the block's middle, so the walk back
    // from its far end meets the block's border.
    const glm::vec3 hit = check->hit_obj->transform().position();
    // The larger axis distance from the middle (6, 6) is 2 all along the outline of the square
    // from 4 to 8: (8, 5.3) gives 2, while an inner point such as (7, 6) gives 1.
    EXPECT_NEAR(std::max(std::abs(hit.x - 6.0f), std::abs(hit.z - 6.0f)), 2.0f, 1e-3f) << hit.x << "," << hit.z;
    // The segment is worked out again from the view's current fval, so it must be read before
    // another frame runs. The world's z is the segment's y.
    const WallBlock2D::LIMIT_LINE line = ColCheck2::Segment(check->fval);
    const glm::vec3 end = check->point_obj->transform().position();
    EXPECT_EQ(glm::vec2(end.x, end.z), line.p2);
  }
}

std::string Output(const char* name) {
  std::filesystem::path dir = std::filesystem::path(HEIST_TEST_OUTPUT) / "devtools";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

TEST(ColCheckRun, ProbeFiguresChangeAndFramesAreDrawn) {
  const std::string early = Output("colcheck_frame2.png"), late = Output("colcheck_frame40.png");
  // Old pictures go first, or the size check at the end could pass on files from an earlier run.
  for (const std::string& f : {early, late}) std::filesystem::remove(f);
  RunResult a = Heist("--headless --scene ColCheck --frames 2 --screenshot " + early);
  RunResult b = Heist("--headless --scene ColCheck --frames 62 --screenshot-frame 40 --screenshot " + late);
  ASSERT_EQ(a.status, 0) << a.output;
  ASSERT_EQ(b.status, 0) << b.output;
  EXPECT_NE(b.output.find("ColCheck: 10001 colliders registered"), std::string::npos) << b.output;
  const std::regex line(R"(ColCheck: frame (\d+) hits (\d+) wall3 all (\d+) calls (\d+) ticks)");
  std::vector<std::string> frames;
  for (auto it = std::sregex_iterator(b.output.begin(), b.output.end(), line); it != std::sregex_iterator(); ++it) {
    frames.push_back((*it)[1]);
    EXPECT_GT(std::stol((*it)[2]), 0);
  }
  // Frames count from 0, so 62 frames end at 61 and the output holds just the lines for frames 0
  // and 60.
  EXPECT_EQ(frames, (std::vector<std::string>{"0", "60"}));
  for (const std::string& f : {early, late}) EXPECT_GT(std::filesystem::file_size(f), 1000u) << f;
}

TEST(DevelopTopRun, OnlyADeveloperBuildReachesTheDeveloperTop) {
  RunResult plain = Heist("--headless --scene DevelopTop --frames 3");
  // Being turned away is not an error: the run still ends with status 0 and only prints the hint.
  ASSERT_EQ(plain.status, 0) << plain.output;
  EXPECT_NE(plain.output.find("run with --develop"), std::string::npos) << plain.output;
  EXPECT_EQ(plain.output.find(", develop"), std::string::npos) << plain.output;

  const std::string shot = Output("developtop.png");
  RunResult dev = Heist("--headless --develop --scene DevelopTop --frames 3 --screenshot " + shot);
  ASSERT_EQ(dev.status, 0) << dev.output;
  EXPECT_NE(dev.output.find("engine start: heist 1.1.4 (headless, develop"), std::string::npos) << dev.output;
  EXPECT_EQ(dev.output.find("run with --develop"), std::string::npos) << dev.output;
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

}  // namespace
}  // namespace heist::test
