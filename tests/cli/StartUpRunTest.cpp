// Launches of the heist binary against a real loopback file host: a normal
// start through the splash to the first stage, and the remote settings
// failures that end in the error scene.
#include "net/NetTestSupport.h"
#include "support/RunHeist.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace heist::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The remote files built with the game, beside the binary.
fs::path RemoteFiles() { return fs::path(HEIST_BINARY).parent_path() / "remote"; }

// The frame of the first log line holding `fragment`, or -1.
long FrameOf(const std::string& log, const std::string& fragment) {
  std::istringstream in(log);
  std::string line;
  static const std::regex frame(R"(^[A-Z] \[(\d+)\] )");
  while (std::getline(in, line)) {
    std::smatch m;
    if (line.find(fragment) != std::string::npos && std::regex_search(line, m, frame)) return std::stol(m[1]);
  }
  return -1;
}

class StartUpRunTest : public ::testing::Test {
 protected:
  fs::path dir;
  nettest::TestServer server;
  // What the host answers for the settings document.
  int settings_status = 200;
  std::string settings_body;
  int banner_status = 200;
  // Banner images asked for, and the one the host lacks.
  std::atomic<int> image_requests{0};
  std::string missing_image;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("heist_startup_run_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    settings_body = ReadAll(RemoteFiles() / "marblo" / "setting_112.json");
    server.http.Get("/marblo/setting_112.json", [this](const httplib::Request&, httplib::Response& res) {
      res.status = settings_status;
      res.set_content(settings_body, "application/json");
    });
    server.http.Get("/marblo/banner_setting112.json", [this](const httplib::Request&, httplib::Response& res) {
      res.status = banner_status;
      res.set_content(ReadAll(RemoteFiles() / "marblo" / "banner_setting112.json"), "application/json");
    });
    server.http.Get(R"(/marblo/([A-Za-z0-9_.-]+))", [this](const httplib::Request& req, httplib::Response& res) {
      fs::path file = RemoteFiles() / "marblo" / req.matches[1].str();
      if (file.extension() == ".png") ++image_requests;
      if (!fs::is_regular_file(file) || (!missing_image.empty() && file.stem().string().rfind(missing_image, 0) == 0)) {
        res.status = 404;
        return;
      }
      res.set_content(ReadAll(file), file.extension() == ".png" ? "image/png" : "application/json");
    });
    server.Start();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Each run logs to a file of its own, so that no run reads its
  // predecessor's lines.
  fs::path LogPath() const { return dir / ("run" + std::to_string(runs_) + ".log"); }
  std::string Args(const std::string& host) const {
    return "--headless --data-dir " + (dir / "data").string() + " --remote-host " + host + " --log " +
           LogPath().string();
  }

  // Headless frames are not paced while transfers take real time, so no
  // frame count fits every machine: the run has no frame limit and is
  // stopped once its log holds `fragment` (or after 60 s), a few frames on.
  std::string RunUntil(const std::string& host, const std::string& fragment) {
    ++runs_;
    const std::string log_path = LogPath().string();
    RunProgram("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(HEIST_BINARY) + " " + Args(host) +
               " >/dev/null 2>&1 & pid=$!; for i in $(seq 600); do grep -qF '" + fragment + "' " + log_path +
               " 2>/dev/null && break; sleep 0.1; done; sleep 0.2; kill $pid; wait $pid");
    return ReadAll(log_path);
  }

 private:
  int runs_ = 0;
};

TEST_F(StartUpRunTest, ANormalLaunchGoesThroughTheSplashToStageOne) {
  const std::string log = RunUntil(server.Url(""), "scene unloaded: NUVSplash");
  const long ready = FrameOf(log, "StartUp: ready; the first stage is started");
  const long fade = FrameOf(log, "NUVSplash: \"MainScene\" is ready; the logo fades out");
  const long gone = FrameOf(log, "scene unloaded: NUVSplash");
  ASSERT_GT(ready, 0) << log;
  EXPECT_GT(fade, ready) << log;
  EXPECT_GT(gone, fade) << log;
  EXPECT_EQ(log.find("error:download"), std::string::npos) << log;
  const std::string events = ReadAll(dir / "data" / "analytics.jsonl");
  EXPECT_NE(events.find("\"001\""), std::string::npos) << events;
}

TEST_F(StartUpRunTest, SettingsTheHostRefusesEndInTheErrorScene) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  const Case cases[] = {
      {"server error", 500, "{}"},
      {"forced error mode", 200, R"({"mode": "fource error"})"},
      {"not a settings document", 200, "<html>maintenance</html>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_status = c.status;
    settings_body = c.body;
    const std::string log = RunUntil(server.Url(""), "scene loaded: ErrorScene");
    EXPECT_GT(FrameOf(log, "error:download setting file"), 0) << log;
    EXPECT_GT(FrameOf(log, "scene loaded: ErrorScene"), FrameOf(log, "error:download setting file")) << log;
    EXPECT_EQ(FrameOf(log, "StartUp: ready"), -1) << log;
  }
}

TEST_F(StartUpRunTest, ABannerImageTheHostLacksIsSkippedAndTheNextLaunchTakesTheRestFromTheCache) {
  missing_image = "nuv_banner_tower";  // either language's variant
  const std::string first = RunUntil(server.Url(""), "StartUp: ready");
  ASSERT_GT(FrameOf(first, "StartUp: ready"), 0) << first;
  EXPECT_GT(FrameOf(first, "nuv_banner_tower"), 0) << first;
  EXPECT_NE(first.find("that banner is skipped"), std::string::npos) << first;
  EXPECT_EQ(image_requests.load(), 3) << "three banners asked for, one missing";

  image_requests = 0;
  const std::string second = RunUntil(server.Url(""), "StartUp: ready");
  ASSERT_GT(FrameOf(second, "StartUp: ready"), 0) << second;
  EXPECT_EQ(image_requests.load(), 1) << "only the image that never arrived is asked for again";
}

TEST_F(StartUpRunTest, ABannerDocumentTheHostLacksEndsInTheErrorScene) {
  banner_status = 404;
  const std::string log = RunUntil(server.Url(""), "scene loaded: ErrorScene");
  EXPECT_GT(FrameOf(log, "error:download banner setting file"), 0) << log;
  EXPECT_EQ(FrameOf(log, "error:download setting file"), -1) << log;
  EXPECT_GT(FrameOf(log, "scene loaded: ErrorScene"), 0) << log;
  EXPECT_EQ(FrameOf(log, "StartUp: ready"), -1) << log;
}

TEST_F(StartUpRunTest, NoHostAtAllEndsInTheErrorScene) {
  const std::string log =
      RunUntil("http://127.0.0.1:" + std::to_string(nettest::ClosedPort()), "scene loaded: ErrorScene");
  EXPECT_GT(FrameOf(log, "error:download setting file"), 0) << log;
  EXPECT_GT(FrameOf(log, "scene loaded: ErrorScene"), 0) << log;
}

// A host that takes the connection and never answers: the request's own
// time-out (30 s) ends it.
TEST_F(StartUpRunTest, AHostThatNeverAnswersTimesOutIntoTheErrorScene) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ASSERT_EQ(::listen(fd, 8), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  const std::string log =
      RunUntil("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)), "scene loaded: ErrorScene");
  ::close(fd);
  EXPECT_GT(FrameOf(log, "error:download setting file"), 0) << log;
  EXPECT_GT(FrameOf(log, "scene loaded: ErrorScene"), 0) << log;
  EXPECT_EQ(FrameOf(log, "StartUp: ready"), -1) << log;
}

}  // namespace
}  // namespace heist::test
