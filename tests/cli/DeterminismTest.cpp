// The same input script gives the same end state: twice through the binary,
// and once more in this process through the same frame driver.
#include "engine/core/Engine.h"
#include "engine/core/InputScript.h"
#include "engine/core/StateHash.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "support/RunHeist.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace heist {
namespace {

namespace fs = std::filesystem;

using test::Heist;
using test::RunResult;

// Touches on the demo's button and a drag across the maze view.
constexpr const char* kScript = R"(# determinism
3 touch down 540 560
6 touch up 540 560
10 touch down 200 1500
20 touch move 800 900
30 touch up 800 900
35 key down space
40 key up space
)";

class DeterminismTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("heist_determinism_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    script = (dir / "input.txt").string();
    std::ofstream(script) << kScript;
  }
  void TearDown() override { fs::remove_all(dir); }

  // The hash the binary logs, or "" when it logged none.
  std::string BinaryHash(const std::string& scene, int frames) {
    RunResult r = Heist("--headless --data-dir " + (dir / "data").string() + " --scene " + scene + " --frames " +
                        std::to_string(frames) + " --input " + script + " --state-hash");
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string prefix = "state hash: ";
    const std::string suffix = " after " + std::to_string(frames) + " frames";
    const size_t at = r.output.find(prefix);
    const std::string hash = at == std::string::npos ? "" : r.output.substr(at + prefix.size(), 16);
    const bool ok = hash.size() == 16 && hash.find_first_not_of("0123456789abcdef") == std::string::npos &&
                    r.output.compare(at + prefix.size() + 16, suffix.size(), suffix) == 0;
    if (!ok) {
      ADD_FAILURE() << "no state hash line in:\n" << r.output;
      return "";
    }
    return hash;
  }

  // The same run in this process: the engine and driver the binary uses.
  std::string InProcessHash(const std::string& scene, int frames) {
    RunOptions options;
    options.frames = frames;
    std::string error;
    options.input = InputScript::Load(script, error);
    EXPECT_TRUE(options.input) << error;
    Engine engine;
    engine.application().SetPersistentDataPath((dir / "data").string());
    engine.scenes().LoadScene(scene);
    EXPECT_EQ(HeadlessDriver(options).Run(engine), frames);
    return StateHash::Hex(StateHash::Of(engine));
  }

  fs::path dir;
  std::string script;
};

TEST_F(DeterminismTest, TheSameScriptEndsInTheSameStateInTheBinaryAndInProcess) {
  struct Case {
    const char* scene;
    int frames;
  };
  // The demo animates every frame; the maze view loads assets over frames;
  // the play view walks the player along the script's drag.
  const Case cases[] = {{"Demo", 50}, {"MapCheck", 60}, {"PlayCheck", 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const std::string first = BinaryHash(c.scene, c.frames);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(BinaryHash(c.scene, c.frames), first);
    EXPECT_EQ(InProcessHash(c.scene, c.frames), first);
    EXPECT_EQ(InProcessHash(c.scene, c.frames), first);
  }
  // The hash follows the state: the animated demo one frame later differs.
  EXPECT_NE(BinaryHash("Demo", 51), BinaryHash("Demo", 50));
  // And it follows the input: without the drag the player stays put.
  const std::string played = BinaryHash("PlayCheck", 60);
  std::ofstream(script, std::ios::trunc) << "# no input\n";
  EXPECT_NE(BinaryHash("PlayCheck", 60), played);
}

}  // namespace
}  // namespace heist
