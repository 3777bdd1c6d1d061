// Vibration through the engine's rumble service (or its one log line) and
// the share-sheet stand-in's files.
#include "engine/core/Engine.h"
#include "engine/core/FileService.h"
#include "engine/core/Haptics.h"
#include "engine/core/Log.h"
#include "game/analytics/ShareSheetBridge.h"
#include "game/analytics/VibrationHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace heist::test {
namespace {

// Stands in for the rumble device. It notes the request before it answers, so a test can see that
// the service was asked even when it reports that nothing rumbled.
struct FakeHaptics : Haptics {
  bool rumbles = true;
  std::vector<std::uint32_t> asked;
  bool Rumble(std::uint32_t ms) override {
    asked.push_back(ms);
    return rumbles;
  }
};

// The product is cut toward zero on both sides: 0.0019 s is 1.9 ms and gives 1, and -0.0019 s
// gives -1. NaN, both infinities and 1e30 s do not fit in 64 bits, where a plain C++ cast is
// undefined, so they have one fixed result: the smallest value, even for plus infinity.
TEST(VibrationTest, SecondsBecomeMillisecondsTruncatedTowardZero) {
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  const struct {
    float seconds;
    std::int64_t ms;
  } cases[] = {
      {0.5f, 500},
      {1.0f, 1000},
      {0.0001f, 0},
      {0.0019f, 1},
      {-0.0019f, -1},
      {-0.5f, -500},
      {std::numeric_limits<float>::quiet_NaN(), kMin},
      {INFINITY, kMin},
      {-INFINITY, kMin},
      {1e30f, kMin},
  };
  for (const auto& c : cases) EXPECT_EQ(VibrationHelper::ToMilliseconds(c.seconds), c.ms) << c.seconds;
}

TEST(VibrationTest, RumblesWhenADeviceRumblesElseLogsOneLine) {
  // Zero and negative times end in a log line before the service is asked, so `asked` stays empty.
  // The last case is 5e6 s, or 5,000,000,000 ms, more than 32 bits hold; the request is held at
  // 4294967295 instead of wrapping to a short rumble.
  const struct {
    const char* what;
    float seconds;
    bool service;
    bool rumbles;
    std::vector<std::uint32_t> asked;
    const char* log;  // the one line expected, or nullptr for none
  } cases[] = {
      {"half a second on a controller", 0.5f, true, true, {500}, nullptr},
      {"0.1 ms asks for 0 ms: nothing to do", 0.0001f, true, true, {}, "vibrate: 0 ms asked; nothing to vibrate"},
      {"a negative time", -1.0f, true, true, {}, "vibrate: -1000 ms asked"},
      {"no rumble service", 0.5f, false, true, {}, "vibrate: 500 ms (no device that rumbles)"},
      {"a service without a controller", 1.0f, true, false, {1000}, "vibrate: 1000 ms (no device that rumbles)"},
      {"longer than the device counts", 5e6f, true, true, {0xFFFFFFFFu}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    // Made even for the case without a service, so that the same check can show it was not called.
    auto haptics = std::make_shared<FakeHaptics>();
    haptics->rumbles = c.rumbles;
    if (c.service) engine.SetService<Haptics>(haptics);
    // Captured only after the engine is set up, so that the line count below covers the vibration
    // call alone.
    LogCapture log;
    VibrationHelper::Vibration(engine, c.seconds, 1350);
    EXPECT_EQ(haptics->asked, c.asked);
    if (c.log) {
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_NE(log.Lines()[0].find(c.log), std::string::npos) << log.Lines()[0];
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
  }
}

// Fixture whose data folder is `dir`/data, while the test's own input images go straight into
// `dir`. The share folder lies under data, so counting its files counts only what a share wrote.
class ShareTest : public ::testing::Test {
 public:
  Engine engine;
  std::string dir;

  void SetUp() override {
    dir = std::string(HEIST_TEST_OUTPUT) + "/share/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    engine.application().SetPersistentDataPath(dir + "/data");
    std::filesystem::create_directories(dir);
  }
  // A failed read gives the error as text, so a comparison that fails shows the reason. `error` is
  // already filled when the fallback string is built, because C++17 evaluates the ReadFile call
  // before the arguments of value_or.
  std::string Read(const std::string& path) {
    std::string error;
    return FileService::ReadFile(path, &error).value_or("<unreadable: " + error + ">");
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    std::string error, path = dir + "/" + name;
    EXPECT_TRUE(FileService::WriteFileAtomic(path, bytes, &error)) << error;
    return path;
  }
  // With the error code a missing folder gives 0 instead of an exception, which a share that wrote
  // nothing relies on.
  size_t FilesInShare() {
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(dir + "/data/share", ec); !ec && it != decltype(it)(); ++it) ++n;
    return n;
  }
};

// The lengths are given because the second literal starts with NUL bytes and would otherwise
// become an empty string; its 14 bytes include the closing NUL. Only the signature is that of a
// real PNG, so the test asks for a check of the first bytes and not for a decoded image.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR-rest", 14);

TEST_F(ShareTest, TheTextGetsTheUrlAfterATabOnlyWhenOneIsGiven) {
  LogCapture log;
  auto alone = ShareSheetBridge::share(engine, "Heist!", "", "");
  ASSERT_TRUE(alone.ok);
  EXPECT_EQ(Read(alone.text_path), "Heist!") << "no trailing tab without a URL";
  EXPECT_EQ(alone.text_path, dir + "/data/share/share_0001.txt");
  EXPECT_TRUE(alone.image_path.empty());
  EXPECT_TRUE(log.Contains("share (text/plain): text " + alone.text_path + ", image none"));

  auto with_url = ShareSheetBridge::share(engine, "Heist!", "https://example.com/app", "");
  EXPECT_EQ(Read(with_url.text_path), "Heist!\thttps://example.com/app");
  EXPECT_EQ(with_url.text_path, dir + "/data/share/share_0002.txt") << "an earlier share is never overwritten";
  // The tab goes in front of the URL even when the text is empty.
  EXPECT_EQ(ShareSheetBridge::MakeIntent("", "https://u", "").text, "\thttps://u");
}

TEST_F(ShareTest, AnImageIsCopiedUnderANameTheSheetMakes) {
  const std::string png = WriteFile("NUVShare.png", kPng);
  for (const std::string& address : {png, "file://" + png}) {
    SCOPED_TRACE(address);
    // The text looks like a path that climbs out of the folder. It may end up only in the contents
    // of the text file, so the checks below compare the parent folder of both files.
    auto r = ShareSheetBridge::share(engine, "../../escape", "", address);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(std::filesystem::path(r.image_path).parent_path(), dir + "/data/share");
    EXPECT_EQ(std::filesystem::path(r.image_path).extension(), ".png");
    EXPECT_EQ(Read(r.image_path), kPng);
    EXPECT_EQ(std::filesystem::path(r.text_path).parent_path(), dir + "/data/share");
  }
  EXPECT_EQ(ShareSheetBridge::MakeIntent("t", "", png).type, "image/png");
  EXPECT_EQ(ShareSheetBridge::MakeIntent("t", "", "").type, "text/plain");
  // Two shares with a text and an image each make four files; the MakeIntent calls just above
  // added none.
  EXPECT_EQ(FilesInShare(), 4u);
}

// An unusable image costs only the image: the share still succeeds, its text is written, and one
// of three log messages says why. A relative path is refused as an address, just like a web
// address, and is not looked up on disk.
TEST_F(ShareTest, AnImageThatIsNoLocalPngIsLeftOutWithALine) {
  const struct {
    const char* what;
    std::string address;
    const char* log;
  } cases[] = {
      {"not a PNG", WriteFile("notes.png", "plain text"), "not a PNG image"},
      {"missing", dir + "/none.png", "cannot read"},
      {"a folder", dir, "cannot read"},
      {"a web address", "https://example.com/a.png", "is not a local file address"},
      {"a relative path", "data/x.png", "is not a local file address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    auto r = ShareSheetBridge::share(engine, "text", "", c.address);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.image_path.empty());
    EXPECT_EQ(Read(r.text_path), "text");
    EXPECT_TRUE(log.Contains(c.log)) << (log.Lines().empty() ? "" : log.Lines()[0]);
  }
}

TEST_F(ShareTest, NothingToShareWritesNothing) {
  LogCapture log;
  auto r = ShareSheetBridge::share(engine, "", "", "");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(FilesInShare(), 0u);
  EXPECT_TRUE(log.Contains("share: nothing to share"));
}

}  // namespace
}  // namespace heist::test
