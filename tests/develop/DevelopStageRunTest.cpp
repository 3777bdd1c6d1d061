// The developer views refereeing a whole stage, run as a person would
// through scripted input: a trap set off from its button kills a guard by
// the trap's kind, the guard's treasure then shows and taking it takes the
// stage on the same step every run, a key opens its door only once taken,
// and the views' pictures hold what a player expects to see.
#include "engine/image/PngTexture.h"

#include "support/RunHeist.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace heist {
namespace {

namespace fs = std::filesystem;
using test::Heist;
using test::RunResult;

class DevelopStageRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("heist_devstage_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::create_directories(HEIST_TEST_OUTPUT);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The view on `stage` for `frames` frames with `script` as its input
  // (none when empty); `extra` goes on the command line.
  std::string Run(const std::string& scene, const std::string& stage, int frames, const std::string& script,
                  const std::string& extra = "") {
    std::string args = "--headless --data-dir " + dir.string() + " --scene " + scene + " --stage " + stage +
                       " --frames " + std::to_string(frames) + extra;
    if (!script.empty()) {
      fs::path file = dir / "input.txt";
      std::ofstream(file) << script;
      args += " --input " + file.string();
    }
    RunResult r = Heist(args);
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
  }
  // An assets folder holding the packaged assets with `layout` (from this
  // folder's fixtures) in place of the packaged stage layout.
  fs::path AssetsWith(const std::string& layout) {
    fs::path assets = dir / "assets";
    fs::copy(fs::path(HEIST_SOURCE_ROOT) / "assets", assets, fs::copy_options::recursive);
    fs::copy_file(fs::path(HEIST_SOURCE_ROOT) / "tests/develop/fixtures/stageinfo" / layout,
                  assets / "stageinfo" / layout, fs::copy_options::overwrite_existing);
    return assets;
  }
  static int Count(const std::string& out, const std::string& what) {
    int n = 0;
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
    return n;
  }
  static int StepOf(const std::string& out, const std::regex& line) {
    std::smatch m;
    return std::regex_search(out, m, line) ? std::stoi(m[1]) : -1;
  }

  fs::path dir;
};

// Stage 001: left onto the hole's button drops the guard standing on the
// hole; its treasure shows where it stood. Round the middle block and along
// the top the player passes it and takes it: the only treasure, so the
// stage is taken.
const char* const kTakeAll001 =
    "2 key down left\n20 key up left\n21 key down right\n33 key up right\n34 key down up\n80 key up up\n"
    "81 key down right\n96 key up right\n97 key down up\n140 key up up\n141 key down left\n160 key up left\n";

TEST_F(DevelopStageRunTest, AScriptedWalkTakesEveryTreasureOnTheSameStepEveryRun) {
  const std::string first = Run("PlayCheck", "001", 240, kTakeAll001);
  EXPECT_EQ(Count(first, "PlayCheck: took treasure 0 (1/1)"), 1) << first;
  EXPECT_EQ(Count(first, "PlayCheck: all treasures taken at step"), 1) << first;
  // The treasure is the guard's: it cannot be taken before the guard dies.
  const size_t killed = first.find("PlayCheck: guard 0 killed by FALL");
  ASSERT_NE(killed, std::string::npos) << first;
  EXPECT_LT(killed, first.find("PlayCheck: took treasure 0")) << first;
  EXPECT_EQ(first.find("caught by guard"), std::string::npos) << first;

  static const std::regex all("PlayCheck: all treasures taken at step ([0-9]+)");
  const int step = StepOf(first, all);
  EXPECT_GT(step, 140) << first;
  const std::string again = Run("PlayCheck", "001", 240, kTakeAll001);
  EXPECT_EQ(StepOf(again, all), step) << again;
}

// A guard dies by the kind of the trap its button sets off, after the
// button and, for the kinds that have one, after the trap's effect; a
// player who presses nothing kills nothing.
TEST_F(DevelopStageRunTest, AButtonSetsOffATrapThatKillsAGuardByItsKind) {
  struct Case {
    const char* stage;
    const char* script;
    const char* button;  // nullptr: no kill expected
    const char* death;
    const char* effect;  // the line just before the death, or nullptr
  };
  const Case cases[] = {
      // The guard stands on the hole.
      {"001", "2 key down left\n20 key up left\n", "PlayCheck: button hole pressed",
       "PlayCheck: guard 0 killed by FALL", nullptr},
      // The turret's shots cross both guards' patrols.
      {"X007", "2 key down up\n40 key up up\n41 key down right\n70 key up right\n", "PlayCheck: button turret pressed",
       "PlayCheck: guard 0 killed by GUN", "PlayCheck: effect biribiri"},
      {"001", "", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stage) + (c.button ? c.button : " without a press"));
    const std::string out = Run("PlayCheck", c.stage, 160, c.script);
    if (!c.button) {
      EXPECT_EQ(out.find("killed by"), std::string::npos) << out;
      EXPECT_EQ(out.find("pressed"), std::string::npos) << out;
      continue;
    }
    const size_t pressed = out.find(c.button), death = out.find(c.death);
    ASSERT_NE(pressed, std::string::npos) << out;
    ASSERT_NE(death, std::string::npos) << out;
    EXPECT_LT(pressed, death) << out;
    EXPECT_EQ(Count(out, c.death), 1) << out;
    if (c.effect) {
      const size_t effect = out.rfind(c.effect, death);
      ASSERT_NE(effect, std::string::npos) << out;
      EXPECT_EQ(out.find('\n', effect), out.rfind('\n', death)) << "the effect is not the line before the death\n"
                                                                << out;
    }
  }
}

// The fixture puts a door across stage 001's passage with its key down at
// the bottom left. Up into the door's zone first: it stays shut and holds
// the player. Down to the key, then back: the door opens.
TEST_F(DevelopStageRunTest, AKeyTakenOpensItsDoorTheNextTimeThePlayerComes) {
  const std::string assets = " --assets " + AssetsWith("001.prefab.json").string();
  const std::string shut = Run("PlayCheck", "001", 25, "2 key down up\n20 key up up\n", assets);
  EXPECT_EQ(shut.find("door opened"), std::string::npos) << shut;
  static const std::regex final_z("PlayCheck: player final position [-0-9.e+]+, (-?[0-9.e+]+)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(shut, m, final_z)) << shut;
  EXPECT_LT(std::stod(m[1]), -7.0) << "the player walked through the shut door";

  const std::string open = Run("PlayCheck", "001", 200,
                               "2 key down up\n20 key up up\n30 key down down\n50 key up down\n51 key down left\n"
                               "70 key up left\n110 key down right\n122 key up right\n123 key down up\n150 key up up\n",
                               assets);
  EXPECT_EQ(Count(open, "PlayCheck: took key 0"), 1) << open;
  EXPECT_EQ(Count(open, "PlayCheck: door opened"), 1) << open;
  EXPECT_LT(open.find("PlayCheck: took key 0"), open.find("PlayCheck: door opened")) << open;
  ASSERT_TRUE(std::regex_search(open, m, final_z)) << open;
  EXPECT_GT(std::stod(m[1]), -7.25) << "the open door still holds the player";
}

// On X003 a walk onto the weight's button drops it on the guard standing
// under it; its chest shows where it stood, the other guard stands on its
// own weight with its cone. B switches the play view to the bird's-eye camera and back; the
// two pictures differ.
const char* const kPressX003 = "2 key down up\n18 key up up\n19 key down left\n35 key up left\n";

TEST_F(DevelopStageRunTest, TheBirdViewIsASecondCameraOnTheSameStage) {
  const fs::path top = fs::path(HEIST_TEST_OUTPUT) / "playcheck_X003.png";
  const fs::path bird = fs::path(HEIST_TEST_OUTPUT) / "playcheck_X003_bird.png";
  fs::remove(top);
  fs::remove(bird);
  const std::string shot = " --screenshot-frame 100 --screenshot ";
  const std::string t = Run("PlayCheck", "X003", 102, kPressX003, shot + top.string());
  EXPECT_EQ(Count(t, "PlayCheck: guard 0 killed by PRESS"), 1) << t;
  EXPECT_EQ(t.find("PlayCheck: camera"), std::string::npos) << t;
  const std::string b =
      Run("PlayCheck", "X003", 102, std::string(kPressX003) + "90 key down b\n91 key up b\n", shot + bird.string());
  EXPECT_EQ(Count(b, "PlayCheck: camera bird"), 1) << b;
  const std::string back = Run("PlayCheck", "X003", 12, "3 key down b\n4 key up b\n6 key down b\n7 key up b\n");
  EXPECT_LT(back.find("PlayCheck: camera bird"), back.find("PlayCheck: camera top")) << back;
  EXPECT_EQ(Count(back, "PlayCheck: camera top"), 1) << back;

  TexturePtr a = LoadPngTexture(top.string()), c = LoadPngTexture(bird.string());
  ASSERT_TRUE(a && a->valid() && c && c->valid());
  ASSERT_EQ(a->pixels.size(), c->pixels.size());
  long differing = 0;
  for (size_t i = 0; i + 3 < a->pixels.size(); i += 4)
    if (a->pixels[i] != c->pixels[i] || a->pixels[i + 1] != c->pixels[i + 1] || a->pixels[i + 2] != c->pixels[i + 2])
      ++differing;
  EXPECT_GT(differing, static_cast<long>(a->width * a->height) / 20) << "the bird view shows the same picture";
}

}  // namespace
}  // namespace heist
