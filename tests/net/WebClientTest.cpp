/*
 * Runs the web client against a real loopback server, with engine frames delivering the results.
 * The fixture registers one handler per kind of answer, starts the server, then installs a client
 * with tight limits on the engine. Handlers run on the server's side while the test thread steps
 * frames, and a callback is expected on the test thread in a frame after Send. The later tests
 * cover closing a client mid-transfer, lockstep frames, image decoding and form escaping, some of
 * them without the fixture.
 */
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebTexture.h"
#include "game/app/RemoteHost.h"
#include "NetTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace heist {
namespace {

using nettest::StepUntil;

class WebClientTest : public ::testing::Test {
 protected:
  WebClientTest() {
    auto& http = server.http;
    http.Get("/doc", [](const httplib::Request&, httplib::Response& res) {
      // The explicit length 10 is needed: seven bytes of JSON, then 0x00, 0x01 and 0xff. Built
      // from the literal alone, the string would end at the zero byte.
      res.set_content(std::string("{\"a\":1}\0\x01\xff", 10), "application/json");
    });
    http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such file", "text/plain");
    });
    http.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Hold keeps the answer back until the server is released or 10 s pass, far beyond the 300
      // ms total time-out set below.
      server.Hold();
      res.set_content("late", "text/plain");
    });
    http.Get("/late", [](const httplib::Request&, httplib::Response& res) {
      // 120 ms has to stay below the 300 ms total time-out, yet be long enough that a frame which
      // does not wait ends before the answer comes.
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
      res.set_content("late but in time", "text/plain");
    });
    http.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      // Promises 100 bytes, sends 5, then closes the connection.
      res.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write("short", 5);
        // By now the status line and headers are out, which is why the test expects status 200
        // together with a failure.
        return false;
      });
    });
    http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'x'), "text/plain");
    });
    http.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/doc"); });
    http.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    http.Get("/tofile", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    http.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
      received_body = req.body;
      received_type = req.get_header_value("Content-Type");
      // httplib keeps parameters in a multimap sorted by key, so the order in which fields were
      // sent survives only in received_body.
      for (const auto& [k, v] : req.params) received_params.emplace_back(k, v);
      res.set_content("ok", "text/plain");
    });
    server.Start();
    WebClientSettings settings;
    settings.connect_timeout_ms = 2000;
    // These limits are tied to the handlers: /slow must overrun 300 ms and /late must not, while
    // the 5000 bytes of /big exceed the 1000 allowed and the other bodies fit.
    settings.total_timeout_ms = 300;
    settings.max_body_bytes = 1000;
    engine.SetService(std::make_shared<WebClient>(engine.dispatcher(), settings));
  }

  // Sends one request and steps frames until its callback has run, returning the response, or an
  // empty optional if none came within StepUntil's frame limit. That limit sleeps at least 3 s in
  // total (1500 frames of 2 ms), longer than the client's time-outs.
  std::optional<WebResponse> Fetch(WebRequest request) {
    std::optional<WebResponse> got;
    int calls = 0;
    WebClient::Of(engine).Send(std::move(request), [&](WebResponse r) {
      ++calls;
      EXPECT_EQ(std::this_thread::get_id(), main_thread);
      got = std::move(r);
    });
    EXPECT_EQ(calls, 0) << "a result must arrive in a later frame, not inside Send";
    EXPECT_TRUE(StepUntil(engine, [&] { return calls > 0; }));
    // One more frame gives a wrongly repeated callback the chance to show up in the count.
    engine.Frame(1.0f / 60.0f);
    EXPECT_LE(calls, 1);
    return got;
  }

  // Members are destroyed in reverse order, so the engine goes before the server, whose destructor
  // then releases handlers still in Hold.
  nettest::TestServer server;
  Engine engine;
  std::thread::id main_thread = std::this_thread::get_id();
  std::string received_body, received_type;
  std::vector<std::pair<std::string, std::string>> received_params;
};

TEST_F(WebClientTest, GetReportsStatusBodyAndErrors) {
  struct Case {
    std::string url;
    bool ok;
    long status;
    std::string error;  // exact text when given, else only non-empty when !ok
  };
  // No HTTP answer can come from this port, so the expected status is 0. A status other than 0
  // beside ok false means that headers arrived before the failure, or that the server answered
  // with an error.
  const std::string refused = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/doc";
  const Case cases[] = {
      {server.Url("/doc"), true, 200, ""},
      {server.Url("/hop"), true, 200, ""},
      {server.Url("/missing"), false, 404, "HTTP 404 Not Found"},
      {server.Url("/fail"), false, 500, "HTTP 500 Internal Server Error"},
      {refused, false, 0, ""},
      {server.Url("/cut"), false, 200, ""},
      {server.Url("/big"), false, 200, "response larger than 1000 bytes"},
      {server.Url("/loop"), false, 302, ""},
      {server.Url("/tofile"), false, 302, ""},
      {"", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::optional<WebResponse> r = Fetch(WebRequest::Get(c.url));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ok(), c.ok) << r->error;
    EXPECT_EQ(r->status, c.status);
    // The response reports the URL that was asked for, even after a redirect: /hop stays /hop
    // although the body comes from /doc.
    EXPECT_EQ(r->url, c.url);
    if (!c.error.empty()) {
      EXPECT_EQ(r->error, c.error);
    }
    if (!c.ok) {
      EXPECT_FALSE(r->error.empty());
    }
  }
}

TEST_F(WebClientTest, BodyKeepsEveryByte) {
  std::optional<WebResponse> r = Fetch(WebRequest::Get(server.Url("/doc")));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->bytes().size(), 10u);
  EXPECT_EQ(r->body.substr(0, 7), "{\"a\":1}");
  EXPECT_EQ(r->bytes()[7], 0);
  // The comparison with 0xff holds only if bytes() gives unsigned values; a signed char would read
  // as -1.
  EXPECT_EQ(r->bytes()[9], 0xff);
  std::optional<WebResponse> missing = Fetch(WebRequest::Get(server.Url("/missing")));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->body, "no such file");  // an error status still carries its body
}

TEST_F(WebClientTest, ResponseSlowerThanTheTimeOutFails) {
  std::optional<WebResponse> r = Fetch(WebRequest::Get(server.Url("/slow")));
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok());
  // The handler is still held when the client gives up, so no status line has arrived.
  EXPECT_EQ(r->status, 0);
}

TEST_F(WebClientTest, PostSendsEscapedFormFieldsInOrder) {
  // The keys are deliberately unsorted and the last value is empty: z must stay ahead of a, and a
  // must still be sent as "a=". In the first value a space becomes +, a literal + becomes %2B, and
  // the two UTF-8 bytes of the accented letter are escaped one by one.
  WebRequest::Fields fields = {{"name", "a b&c=d+e/\xc3\xa9%"}, {"z", "1"}, {"a", ""}};
  std::optional<WebResponse> r = Fetch(WebRequest::Post(server.Url("/form"), fields));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok()) << r->error;
  EXPECT_EQ(r->body, "ok");
  EXPECT_EQ(received_type, "application/x-www-form-urlencoded");
  EXPECT_EQ(received_body, "name=a+b%26c%3Dd%2Be%2F%C3%A9%25&z=1&a=");
  // Both sides become multimaps because the parsed parameters come back sorted by key; the body
  // comparison above is what checks the order.
  std::multimap<std::string, std::string> expected(fields.begin(), fields.end());
  std::multimap<std::string, std::string> got(received_params.begin(), received_params.end());
  EXPECT_EQ(got, expected);
}

TEST_F(WebClientTest, FileUrlsReadFilesAndReportAMissingOne) {
  auto dir = std::filesystem::path(HEIST_TEST_OUTPUT) / "net";
  std::filesystem::create_directories(dir);
  auto file = dir / "hello file.txt";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // request reads it.
  std::ofstream(file) << "from disk";
  std::optional<WebResponse> r = Fetch(WebRequest::Get(RemoteHost::FileUrl(file.string())));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok()) << r->error;
  EXPECT_EQ(r->body, "from disk");
  r = Fetch(WebRequest::Get(RemoteHost::FileUrl((dir / "absent.txt").string())));
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok());
  EXPECT_EQ(r->status, 0);
}

TEST_F(WebClientTest, ClosingTheClientAbortsTransfersWithoutCallingBack) {
  Dispatcher dispatcher;
  bool called = false;
  {
    WebClient client(dispatcher);
    client.Send(WebRequest::Get(server.Url("/slow")), [&](WebResponse) { called = true; });
    // Waits until the handler has the request, so that the client is destroyed with a transfer
    // truly in flight and not before it began.
    ASSERT_TRUE(server.WaitHeld());
  }
  // Runs whatever was queued for the main thread; a callback posted during the close would set
  // called here.
  dispatcher.Drain();
  EXPECT_FALSE(called);
  // Nothing is left for a lockstep frame to wait on.
  EXPECT_EQ(dispatcher.openPromises(), 0);
}

// A scripted run must meet a result on the same frame on every machine: in
// lockstep the frame after the request waits for it, however slow the
// answer; in normal play the frames go on without it.
TEST_F(WebClientTest, LockstepMeetsAResultOnTheFrameAfterItWasSent) {
  for (const bool lockstep : {true, false}) {
    engine.SetLockstep(lockstep);
    bool called = false;
    WebClient::Of(engine).Send(WebRequest::Get(server.Url("/late")), [&](WebResponse r) {
      called = true;
      EXPECT_EQ(r.body, "late but in time");
    });
    engine.Frame(1.0f / 60.0f);
    // Exactly one frame has run: with lockstep it must have waited out the 120 ms, without it must
    // have returned before the answer.
    EXPECT_EQ(called, lockstep) << "lockstep " << lockstep;
    // Also collects the late result of the free-running round before called goes out of scope.
    ASSERT_TRUE(StepUntil(engine, [&] { return called; }));
    EXPECT_EQ(engine.dispatcher().openPromises(), 0);
  }
}

// A promise nobody keeps (a fault in a worker) must not hold every later
// frame: after the wait the run goes on without lockstep.
TEST(LockstepTest, APromiseNeverKeptEndsLockstepAfterTheWait) {
  Engine engine;
  engine.SetLockstep(true, std::chrono::milliseconds(20));
  // Opens a promise with no request behind it, so the next frame can end only by running out its
  // 20 ms wait.
  engine.dispatcher().Promise();
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(engine.lockstep());
  // Ending lockstep leaves the promise counted as open; Abandon is what brings the count back to
  // 0.
  engine.dispatcher().Abandon();
  EXPECT_EQ(engine.dispatcher().openPromises(), 0);
}

TEST_F(WebClientTest, TextureDownloadDecodesTheShippedBannersAndRejectsOtherBytes) {
  // The default host is the build's remote folder with its generated banners.
  const std::string url = RemoteHost::Resolve(RemoteHost::DefaultBaseUrl() + "/marblo/banner_setting112.json",
                                              "nuv_banner_marble.png");
  WebClient client(engine.dispatcher());  // this fixture's client caps bodies too low for images
  TexturePtr texture;
  // A marker that the callback overwrites, so the wait below ends on success and on failure alike.
  std::string error = "not called";
  WebTexture::Download(client, url, [&](TexturePtr t, const std::string& e) {
    texture = std::move(t);
    error = e;
  });
  ASSERT_TRUE(StepUntil(engine, [&] { return error != "not called"; }));
  ASSERT_TRUE(texture) << error;
  EXPECT_EQ(texture->width, 640);
  EXPECT_EQ(texture->height, 160);
  EXPECT_TRUE(texture->valid());
  // Byte 3 is the alpha of the first pixel, expected to be opaque.
  EXPECT_EQ(texture->pixels[3], 255);

  LogCapture log;
  error = "not called";
  // /doc downloads without error but holds no image, so the failure has to come from decoding.
  // texture still holds the banner at this point, so finding it empty afterwards shows that the
  // callback passed a null texture.
  WebTexture::Download(WebClient::Of(engine), server.Url("/doc"), [&](TexturePtr t, const std::string& e) {
    texture = std::move(t);
    error = e;
  });
  ASSERT_TRUE(StepUntil(engine, [&] { return error != "not called"; }));
  EXPECT_FALSE(texture);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(log.Count(server.Url("/doc")), 1);
}

TEST(WebTextureTest, DecodeKeepsTheTopRowFirstAndRgbaOrder) {
  // RGBA32 names the byte order in memory, R, G, B, A on any endianness, so the arrays below can
  // be copied in directly.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(s);
  auto* p = static_cast<uint8_t*>(s->pixels);
  // All four channels of the bottom colour differ, which exposes a swapped channel, and its alpha
  // of 128 would expose colours multiplied by alpha.
  const uint8_t top[4] = {10, 20, 30, 255}, bottom[4] = {200, 100, 50, 128};
  for (int x = 0; x < 3; ++x) {
    std::copy(top, top + 4, p + x * 4);
    // Rows are pitch bytes apart, which may be more than the 12 bytes of three pixels.
    std::copy(bottom, bottom + 4, p + s->pitch + x * 4);
  }
  std::vector<char> buffer(1 << 16);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The last argument 0 leaves the stream open, so its position can be read next as the length of
  // the PNG.
  ASSERT_EQ(IMG_SavePNG_RW(s, rw, 0), 0);
  auto size = static_cast<size_t>(SDL_RWtell(rw));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);

  TexturePtr t = WebTexture::Decode(std::string_view(buffer.data(), size), "mem.png");
  ASSERT_TRUE(t);
  ASSERT_EQ(t->width, 3);
  ASSERT_EQ(t->height, 2);
  EXPECT_EQ(t->name, "mem.png");
  EXPECT_TRUE(std::equal(top, top + 4, t->pixels.begin()));
  // The decoded rows are packed without padding, so the second one begins at byte 3 * 4 = 12.
  EXPECT_TRUE(std::equal(bottom, bottom + 4, t->pixels.begin() + 3 * 4));  // second row
}

// A server that is stopped before its listen loop runs never stops; the
// fixtures rely on Start() returning only once it listens.
TEST(TestServerTest, ListensWhenStartReturnsAndStopsRightAway) {
  // Repeated because the outcome depends on when the listening thread gets to run; each round also
  // destroys its server right after the start.
  for (int i = 0; i < 20; ++i) {
    nettest::TestServer server;
    server.Start();
    // Sampled once, before the waiting loop below could hide a Start that returned too early.
    const bool listening = server.http.is_running();
    EXPECT_TRUE(listening) << "round " << i;
    // Keeps a failure here from hanging the run in the destructor.
    for (int n = 0; n < 5000 && !server.http.is_running(); ++n)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!listening) break;
  }
}

TEST(WebRequestTest, EncodeFormEscapesReservedBytes) {
  EXPECT_EQ(WebRequest::EncodeForm({}), "");
  EXPECT_EQ(WebRequest::EncodeForm({{"a", "1"}, {"b c", "x y~_.-"}}), "a=1&b+c=x+y~_.-");
  EXPECT_EQ(WebRequest::EncodeForm({{"k", "&=?#+%\n"}}), "k=%26%3D%3F%23%2B%25%0A");
  // Path escaping differs from form escaping: with true the slashes stay, and a space becomes %20
  // instead of +.
  EXPECT_EQ(WebRequest::Escape("/a b/c", true), "/a%20b/c");
}

}  // namespace
}  // namespace heist
