/*
 * Checks whole-file reads and atomic writes against real files in a temporary folder. Reads must
 * return the exact bytes or nothing plus a reason; writes must go through a sibling ".tmp" file
 * and replace the target only once that has succeeded. Each test gets its own folder from the
 * fixture, so tests can plant links, folders and leftovers without disturbing one another.
 */
#include "engine/core/FileService.h"
#include "engine/core/InputScript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace heist {
namespace {

namespace fs = std::filesystem;

class FileServiceTest : public ::testing::Test {
 protected:
  FileServiceTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep folders apart when several test runs go on at once.
    dir = fs::temp_directory_path() / ("heist-files-" + std::to_string(::getpid()) + "-" + info->name());
    // An earlier run with the same process id may have left its folder behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~FileServiceTest() override {
    std::error_code ec;
    // The error code overload reports a failed removal without throwing, as a destructor must not
    // throw.
    fs::remove_all(dir, ec);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir / name).string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the path is handed out.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path dir;
};

TEST_F(FileServiceTest, ReadsAWholeFileExactlyUpToTheLimit) {
  const std::string bytes("a\0b\r\nc", 6);  // binary-safe: no text translation
  std::string path = Write("f.bin", bytes);
  std::string error;
  EXPECT_EQ(FileService::ReadFile(path, &error), bytes) << error;
  // The limit is inclusive: 6 bytes pass a limit of 6, while 100 bytes fail one of 99 in the next
  // test.
  EXPECT_EQ(FileService::ReadFile(path, &error, 6), bytes) << error;
  // An empty file is a successful read of "", distinct from the nullopt of a failure.
  EXPECT_EQ(FileService::ReadFile(Write("empty", ""), &error), "");
}

TEST_F(FileServiceTest, RefusesWhatIsNotAReadableRegularFileWithinTheLimit) {
  std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::uintmax_t limit;
    std::string fragment;
  };
  const Case cases[] = {
      {(dir / "missing").string(), FileService::kDefaultReadLimit, "No such file"},
      {dir.string(), FileService::kDefaultReadLimit, "not a regular file (a folder)"},
      {fifo, FileService::kDefaultReadLimit, "not a regular file (a FIFO)"},  // would block if opened
      {"/dev/zero", FileService::kDefaultReadLimit, "not a regular file"},    // would never end
      {Write("big", std::string(100, 'x')), 99, "larger than the limit of 99 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_EQ(FileService::ReadFile(c.path, &error, c.limit), std::nullopt);
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST_F(FileServiceTest, CallersNameThePathOfARefusedFile) {
  std::string error;
  EXPECT_FALSE(InputScript::Load(dir.string(), error));
  // The caller puts the path in front; the reason after "cannot read" is the file service's own
  // text.
  EXPECT_EQ(error, dir.string() + ": cannot read: not a regular file (a folder)");
}

TEST_F(FileServiceTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  std::string path = (dir / "save").string();
  std::string error;
  ASSERT_TRUE(FileService::WriteFileAtomic(path, "first, longer", &error)) << error;
  // The second text is shorter, so bytes left from the first would show if the file were
  // overwritten without being cut.
  ASSERT_TRUE(FileService::WriteFileAtomic(path, "2", &error)) << error;
  EXPECT_EQ(FileService::ReadFile(path, &error), "2");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(FileServiceTest, ALeftOverTemporaryIsReplacedAndNeverWrittenThrough) {
  std::string path = Write("save", "old");
  std::string error;
  // What a write killed before its rename leaves behind.
  Write("save.tmp", "half");
  ASSERT_TRUE(FileService::WriteFileAtomic(path, "new", &error)) << error;
  EXPECT_EQ(FileService::ReadFile(path, &error), "new");
  // A link planted on the temporary name must not carry the write to its target.
  std::string victim = Write("victim", "keep");
  fs::create_symlink(victim, path + ".tmp");
  ASSERT_TRUE(FileService::WriteFileAtomic(path, "newer", &error)) << error;
  // Had the write followed the link, this file would now hold "newer".
  EXPECT_EQ(FileService::ReadFile(victim, &error), "keep");
  EXPECT_EQ(FileService::ReadFile(path, &error), "newer");
  // Renaming the planted link itself into place would have made the target a link.
  EXPECT_FALSE(fs::is_symlink(path));
}

TEST_F(FileServiceTest, AFailedWriteKeepsTheOldContent) {
  std::string path = Write("save", "old");
  // A folder squatting on the temporary name makes the write fail before the rename.
  fs::create_directory(path + ".tmp");
  std::string error;
  EXPECT_FALSE(FileService::WriteFileAtomic(path, "new", &error));
  EXPECT_FALSE(error.empty());
  // The target is touched only by the final rename, so a failure before it leaves the old bytes
  // whole.
  EXPECT_EQ(FileService::ReadFile(path, &error), "old");

  // A folder at the target itself is refused, not replaced by a file.
  fs::create_directory(dir / "folder");
  EXPECT_FALSE(FileService::WriteFileAtomic((dir / "folder").string(), "x", &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(dir / "folder"));

  // Missing parent folders are not created; the write fails with a reason.
  EXPECT_FALSE(FileService::WriteFileAtomic((dir / "no" / "such" / "file").string(), "x", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace heist
