// A progress file survives its writer being killed at any moment: a child
// process rewrites it in a loop with two large texts until it is killed
// with SIGKILL, and the file read back afterwards is always one of them,
// whole.
#include "game/app/DataAccessUtil.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace heist {
namespace {

namespace fs = std::filesystem;

TEST(DataAccessUtilKillTest, AKilledWriterLeavesAWholeFile) {
  const fs::path dir = fs::temp_directory_path() / ("heist_kill_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "stageindex").string();
  // Large enough that a write spans many system calls.
  const std::string a(1 << 20, 'a');
  const std::string b(1 << 20, 'b');
  ASSERT_TRUE(DataAccessUtil::WriteTextFile(path, a));

  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (long i = 0;; ++i) DataAccessUtil::WriteTextFile(path, i % 2 ? a : b);
    }
    // Different moments of the loop: 1 to 12 milliseconds in.
    const timespec wait{0, (1 + round) * 1000000L};
    ::nanosleep(&wait, nullptr);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    const auto text = DataAccessUtil::ReadTextFile(path);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(*text == a || *text == b) << "size " << text->size();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace heist
