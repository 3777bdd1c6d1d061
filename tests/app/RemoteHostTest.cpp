/*
 * Checks how the base address of the remote documents is chosen and how references inside them
 * become URLs. The fixture clears the environment variable before a test and puts it back
 * afterwards, so each test starts with no source set. BaseUrl then looks at the launch option, the
 * variable and the built folder in that order, and Url appends a path to the winner. Resolve is
 * tested apart from the fixture because it works from its two strings alone.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/app/RemoteHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace heist {
namespace {

// Restores the environment a test changes; the launch options are its own.
class RemoteHostTest : public ::testing::Test {
 protected:
  RemoteHostTest() {
    const char* env = std::getenv(RemoteHost::kEnvironmentVariable);
    // An unset variable and one set to nothing would both leave saved_env empty, so the flag tells
    // the destructor which to restore.
    had_env = env != nullptr;
    if (env) saved_env = env;
    unsetenv(RemoteHost::kEnvironmentVariable);
  }
  ~RemoteHostTest() override {
    if (had_env) setenv(RemoteHost::kEnvironmentVariable, saved_env.c_str(), 1);
    else unsetenv(RemoteHost::kEnvironmentVariable);
  }
  Application app;
  // Copied, because the pointer from getenv may not survive the setenv and unsetenv calls that
  // follow.
  std::string saved_env;
  bool had_env = false;
};

TEST_F(RemoteHostTest, LaunchOptionBeatsEnvironmentBeatsTheBuiltFolder) {
  const std::string fallback = RemoteHost::DefaultBaseUrl();
  EXPECT_EQ(RemoteHost::BaseUrl(app), fallback);
  setenv(RemoteHost::kEnvironmentVariable, "https://env.example.com/files/", 1);
  EXPECT_EQ(RemoteHost::BaseUrl(app), "https://env.example.com/files");
  app.SetLaunchOption("remote-host", "http://127.0.0.1:8000");
  // One slash joins base and path: the base loses its trailing slash and a leading slash on the
  // path is absorbed.
  EXPECT_EQ(RemoteHost::Url(app, "marblo/setting_112.json"), "http://127.0.0.1:8000/marblo/setting_112.json");
  EXPECT_EQ(RemoteHost::Url(app, "/marblo/x.json"), "http://127.0.0.1:8000/marblo/x.json");
}

TEST_F(RemoteHostTest, TheBuiltFolderHoldsTheShippedDocuments) {
  const std::string base = RemoteHost::DefaultBaseUrl();
  ASSERT_EQ(base.rfind("file:///", 0), 0u) << base;
  // The build path has no characters that need escaping, so the URL path is the file path.
  std::filesystem::path folder = base.substr(std::string("file://").size());
  EXPECT_TRUE(std::filesystem::exists(folder / "marblo/setting_112.json")) << folder;
  EXPECT_TRUE(std::filesystem::exists(folder / "marblo/banner_setting112.json")) << folder;
}

TEST_F(RemoteHostTest, BadValuesAreLoggedAndSkipped) {
  LogCapture log;
  // A plain absolute path is accepted here and becomes a file URL, with the space escaped as %20
  // and the end slash dropped.
  setenv(RemoteHost::kEnvironmentVariable, "/srv/heist remote/", 1);
  app.SetLaunchOption("remote-host", "ftp://example.com");
  EXPECT_EQ(RemoteHost::BaseUrl(app), "file:///srv/heist%20remote");
  EXPECT_EQ(log.Count("ftp://example.com"), 1);
  // The rejected launch option is still set, so now both sources are skipped and the built folder
  // is left.
  setenv(RemoteHost::kEnvironmentVariable, "example.com", 1);
  EXPECT_EQ(RemoteHost::BaseUrl(app), RemoteHost::DefaultBaseUrl());
  EXPECT_EQ(log.Count("'example.com' from HEIST_REMOTE_HOST"), 1);
  // Unlike the plain path above, a value already written as a URL may not hold a raw space, tab or
  // newline.
  for (const char* bad : {"https://h.example/a\nE [000001] b", "https://h.example/a b", "file:///srv/a\tb"}) {
    setenv(RemoteHost::kEnvironmentVariable, bad, 1);
    EXPECT_EQ(RemoteHost::BaseUrl(app), RemoteHost::DefaultBaseUrl()) << bad;
  }
}

TEST(RemoteHostResolveTest, ReferencesResolveBesideTheDocumentAndNeverLeaveTheWeb) {
  struct Case {
    std::string base, ref, url;
  };
  // The base loses its query and everything after its last slash before a relative reference is
  // added. A leading slash restarts at the host, and two slashes keep just the scheme.
  const Case cases[] = {
      {"https://h.example/marblo/b.json", "img.png", "https://h.example/marblo/img.png"},
      {"https://h.example/marblo/b.json?v=2", "img.png", "https://h.example/marblo/img.png"},
      {"https://h.example/marblo/b.json", "/top.png", "https://h.example/top.png"},
      {"https://h.example/marblo/b.json", "//cdn.example/x.png", "https://cdn.example/x.png"},
      {"https://h.example/marblo/b.json", "http://other.example/x.png", "http://other.example/x.png"},
      {"https://h.example/marblo/b.json", "file:///etc/passwd", ""},
      {"https://h.example/marblo/b.json", "javascript:alert(1)", ""},
      {"https://h.example", "img.png", "https://h.example/img.png"},
      {"https://h.example?v=2", "img.png", "https://h.example/img.png"},
      {"file:///opt/remote/marblo/b.json", "img.png", "file:///opt/remote/marblo/img.png"},
      {"file:///opt/remote/marblo/b.json", "https://h.example/x.png", "https://h.example/x.png"},
      {"https://h.example/marblo/b.json", "img.png\nE [000001] forged", ""},
      {"https://h.example/marblo/b.json", "https://h.example/x\r.png", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoteHost::Resolve(c.base, c.ref), c.url) << c.base << " + " << c.ref;
}

}  // namespace
}  // namespace heist
