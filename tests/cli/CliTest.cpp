// Black-box runs of the heist binary.
#include "support/RunHeist.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using heist::test::Heist;
using heist::test::RunResult;

// A file that cannot be opened gives an empty string, so a log or recording that was never written
// shows up as a failed search in the caller.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests that run at the same time in separate
    // folders.
    dir = fs::temp_directory_path() / ("heist_cli_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a run that died before TearDown may have left a folder of this
    // name. Removing a path that does not exist is no error.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Common() const { return "--headless --data-dir " + (dir / "data").string(); }
  fs::path dir;
};

TEST_F(CliTest, HeadlessRunWritesStartAndStopLines) {
  fs::path log = dir / "run.log";
  RunResult r = Heist(Common() + " --frames 60 --log " + log.string());
  EXPECT_EQ(r.status, 0) << r.output;
  std::string text = ReadAll(log);
  EXPECT_NE(text.find("engine start: heist"), std::string::npos) << text;
  EXPECT_NE(text.find("engine stop: 60 frames"), std::string::npos) << text;
}

TEST_F(CliTest, BadCommandLinesExitWithStatusTwo) {
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the binary opens it.
  std::ofstream(dir / "bad.txt") << "1 touch sideways 1 1\n";
  // Reading /dev/zero never comes to an end, so a binary that tried to load it whole would hang
  // here instead of exiting.
  const std::string cases[] = {
      "--no-such-option",
      "--frames -3",
      "--lang fr",
      "--screen 100",
      "--input " + (dir / "missing.txt").string(),
      "--input " + (dir / "bad.txt").string(),
      "--input /dev/zero",
      "--input /dev/full",
      "--input " + dir.string(),
      "--scene NoSuchScene",
      "--dt nan",
      "--dt inf",
      "--dt 0",
      "--remote-host ftp://example.org",
      "--remote-host relative/folder",
      "--remote-host 'http:/one-slash'",
      "--remote-host 'http://example.org/a b'",
  };
  for (const auto& args : cases) {
    // The case comes after --frames 1, so an option accepted by mistake gives a one-frame run and
    // a wrong status.
    RunResult r = Heist(Common() + " --frames 1 " + args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    EXPECT_FALSE(r.output.empty()) << args;
  }
  // The loop asks only for some output; these three runs pin the wording.
  RunResult folder = Heist(Common() + " --input " + dir.string());
  EXPECT_NE(folder.output.find(dir.string() + ": cannot read: not a regular file"), std::string::npos)
      << folder.output;
  RunResult host = Heist(Common() + " --remote-host ftp://example.org");
  EXPECT_NE(host.output.find("--remote-host must be an http, https or file URL"), std::string::npos) << host.output;
  RunResult bad = Heist(Common() + " --input " + (dir / "bad.txt").string());
  EXPECT_NE(bad.output.find("bad.txt: line 1: touch action must be down, move or up"), std::string::npos)
      << bad.output;
}

// A replay given no --frames stops two seconds after its last event; an
// explicit count still rules.
TEST_F(CliTest, AHeadlessReplayEndsAfterItsScript) {
  // The last event is on frame 40, and two seconds at 60 frames a second add 120, hence the 160
  // below.
  std::ofstream(dir / "in.txt") << "3 touch down 10 20 0\n40 touch up 10 20 0\n";
  const std::string script = " --input " + (dir / "in.txt").string();
  RunResult r = Heist(Common() + script);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("engine stop: 160 frames"), std::string::npos) << r.output;
  // Seven frames end before the touch up on frame 40, so the count must win even when it cuts the
  // script short.
  RunResult counted = Heist(Common() + script + " --frames 7");
  EXPECT_NE(counted.output.find("engine stop: 7 frames"), std::string::npos) << counted.output;
}

TEST_F(CliTest, RecordWritesTheReplayedScript) {
  // Both events come before the five frames run out, so both must be recorded.
  std::ofstream(dir / "in.txt") << "3 touch down 10 20 0\n4 key down space\n";
  fs::path rec = dir / "rec.txt";
  RunResult r = Heist(Common() + " --frames 5 --input " + (dir / "in.txt").string() + " --record " + rec.string());
  EXPECT_EQ(r.status, 0) << r.output;
  std::string text = ReadAll(rec);
  EXPECT_NE(text.find("3 touch down 10 20 0"), std::string::npos) << text;
  EXPECT_NE(text.find("4 key down space"), std::string::npos) << text;
}

}  // namespace
