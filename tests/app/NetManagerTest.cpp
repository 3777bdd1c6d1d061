/*
 * Runs NetManager's request queue against a local HTTP server. Requests added to the manager leave
 * its buffer one per frame, go out through the engine's WebClient and end in their callback, which
 * copies the result into an Outcome. Transfers need real time, so the tests step the engine until
 * the callbacks have run and the manager is idle. The query text and the request factories are
 * checked without any network.
 */
#include "engine/net/WebClient.h"
#include "game/app/ConnectionRequest.h"
#include "game/app/NetManager.h"
#include "net/NetTestSupport.h"

#include <gtest/gtest.h>

namespace heist {
namespace {

using nettest::StepUntil;

TEST(NetManagerInput2ArgTest, BuildsQueryTextInEntryOrderUnescaped) {
  using M = ConnectionRequest::StringMap;
  struct Case {
    M map;
    std::string text;
  };
  // Entries keep the order they were given in, so b may come before a. An empty key writes the
  // value alone without an equals sign, as in `?x`, while an empty value keeps it, as in `c=`. The
  // text `a%20b` passes through unchanged.
  const Case cases[] = {
      {{}, ""},
      {{{"a", "1"}, {"b", "2"}}, "?a=1&b=2"},
      {{{"b", "2"}, {"a", "1"}}, "?b=2&a=1"},
      {{{"", "x"}}, "?x"},
      {{{"a", "1"}, {"", "flag"}, {"c", ""}}, "?a=1&flag&c="},
      {{{"q", "a%20b"}}, "?q=a%20b"},
  };
  for (const Case& c : cases) EXPECT_EQ(NetManager::Input2Arg(c.map), c.text);
}

TEST(ConnectionRequestTest, FactoriesSetMethodAndKeepMaps) {
  auto plain = ConnectionRequest::CreateRequest("u", nullptr);
  EXPECT_EQ(plain->method, "");
  EXPECT_TRUE(plain->input.empty());
  EXPECT_FALSE(plain->response);
  EXPECT_EQ(plain->responseCode, 0);
  plain->callback(std::nullopt, *plain);  // an empty callback becomes a harmless one

  auto get = ConnectionRequest::CreateGetRequest("g", nullptr, {{"a", "1"}}, {{"h", "v"}});
  EXPECT_EQ(get->method, "GET");
  EXPECT_EQ(get->url, "g");
  EXPECT_EQ(get->input, (ConnectionRequest::StringMap{{"a", "1"}}));
  EXPECT_EQ(get->header, (ConnectionRequest::StringMap{{"h", "v"}}));
  EXPECT_EQ(ConnectionRequest::CreatePostRequest("p", nullptr)->method, "POST");
}

// One finished request as its callback saw it.
struct Outcome {
  std::optional<std::string> error;
  std::optional<std::string> response;
  // Starts at -1 because 0 is a real result: the code of a request that got no HTTP answer.
  int64_t code = -1;
  int calls = 0;
};

class NetManagerTest : public ::testing::Test {
 protected:
  NetManagerTest() {
    server.http.Get(R"(/echo.*)", [this](const httplib::Request& req, httplib::Response& res) {
      // Sends back the path and query as they arrived, so a test can read the exact URL the client
      // asked for.
      res.set_content("echo " + req.target, "text/plain");
    });
    server.http.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.http.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
      // Written on a server thread. The test reads it after the reply has come back, when the
      // handler is done with it.
      received_body = req.body;
      res.set_content("posted", "text/plain");
    });
    server.Start();
    WebClientSettings settings;
    // Bounds a stalled transfer at three seconds, so that it ends as a failure.
    settings.total_timeout_ms = 3000;
    // Registered before the manager exists, so the client is in place by the time a request is
    // started.
    engine.SetService(std::make_shared<WebClient>(engine.dispatcher(), settings));
    core = engine.CreateGameObject("SystemCore");
    net = core->AddComponent<NetManager>();
  }

  // The callback holds `out` by reference, so the Outcome must outlive the request. Calls are
  // counted so that a callback run twice shows up.
  ConnectionRequest::Callback Record(Outcome& out) {
    return [&out](const std::optional<std::string>& error, ConnectionRequest& r) {
      ++out.calls;
      out.error = error;
      out.response = r.response;
      out.code = r.responseCode;
    };
  }

  // The callback alone is not enough: waiting for the connection count to reach zero as well lets
  // the next request start from an idle manager.
  bool Finish(const Outcome& o) {
    return StepUntil(engine, [&] { return o.calls > 0 && net->connextionCount == 0; });
  }

  // Declared before the engine and so destroyed after it: the server outlives the engine when a
  // test ends.
  nettest::TestServer server;
  Engine engine;
  GameObject* core = nullptr;
  NetManager* net = nullptr;
  std::string received_body;
};

TEST_F(NetManagerTest, RequestsAddedInOneFrameStartInConsecutiveFramesInOrder) {
  Outcome a, b, c;
  net->AddRequest(ConnectionRequest::CreateGetRequest(server.Url("/echo/a"), Record(a)));
  net->AddRequest(ConnectionRequest::CreateGetRequest(server.Url("/echo/b"), Record(b)));
  net->AddRequest(ConnectionRequest::CreateGetRequest(server.Url("/echo/c"), Record(c)));
  std::vector<std::vector<std::string>> buffers;
  for (int frame = 0; frame < 3; ++frame) {
    // Each frame takes one request from the front: after the first b and c are left, after the
    // second c, after the third none. Starting does not wait for the earlier transfer to finish.
    engine.Frame(1.0f / 60.0f);
    std::vector<std::string> left;
    for (const auto& r : net->connectionBuffer) left.push_back(r->url);
    buffers.push_back(left);
  }
  EXPECT_EQ(buffers[0], (std::vector<std::string>{server.Url("/echo/b"), server.Url("/echo/c")}));
  EXPECT_EQ(buffers[1], (std::vector<std::string>{server.Url("/echo/c")}));
  EXPECT_TRUE(buffers[2].empty());
  ASSERT_TRUE(StepUntil(engine, [&] { return a.calls && b.calls && c.calls && net->connextionCount == 0; }));
  for (const Outcome* o : {&a, &b, &c}) {
    EXPECT_EQ(o->calls, 1);
    EXPECT_FALSE(o->error);
    EXPECT_EQ(o->code, 200);
  }
  EXPECT_EQ(*b.response, "echo /echo/b");
}

TEST_F(NetManagerTest, GetAppendsTheQueryAndAnEmptyInputLeavesTheUrlAlone) {
  Outcome with, without;
  net->AddRequest(ConnectionRequest::CreateGetRequest(server.Url("/echo"), Record(with), {{"a", "1"}, {"b", "2"}}));
  ASSERT_TRUE(Finish(with));
  // Sent without input, so not even a bare question mark may be added to the URL.
  net->AddRequest(ConnectionRequest::CreateGetRequest(server.Url("/echo"), Record(without)));
  ASSERT_TRUE(Finish(without));
  EXPECT_EQ(*with.response, "echo /echo?a=1&b=2");
  EXPECT_EQ(*without.response, "echo /echo");
}

TEST_F(NetManagerTest, PostSendsTheInputAsFormFields) {
  Outcome o;
  net->AddRequest(ConnectionRequest::CreatePostRequest(server.Url("/form"), Record(o), {{"id", "7"}, {"msg", "hi there"}}));
  ASSERT_TRUE(Finish(o));
  EXPECT_FALSE(o.error);
  EXPECT_EQ(*o.response, "posted");
  // The space in "hi there" arrives as a plus sign: form fields are encoded, unlike the query text
  // of a GET.
  EXPECT_EQ(received_body, "id=7&msg=hi+there");
}

TEST_F(NetManagerTest, FailuresCallBackWithErrorTextAndNoResponse) {
  struct Case {
    std::string url;
    std::string method;
    int64_t code;
  };
  // An HTTP error status counts as a failure but keeps its code, here 404. With no answer at all,
  // as on a closed port, the code stays 0.
  const Case cases[] = {
      {server.Url("/missing"), "GET", 404},
      {"http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/x", "GET", 0},
      {server.Url("/echo"), "PUT", 0},  // no transfer is defined for other methods
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " " + c.method);
    Outcome o;
    auto request = ConnectionRequest::CreateRequest(c.url, Record(o));
    // Set by hand because the factories offer just GET, POST and an empty method.
    request->method = c.method;
    net->AddRequest(std::move(request));
    ASSERT_TRUE(Finish(o));
    EXPECT_EQ(o.calls, 1);
    ASSERT_TRUE(o.error);
    EXPECT_FALSE(o.error->empty());
    EXPECT_FALSE(o.response);
    EXPECT_EQ(o.code, c.code);
  }
}

TEST_F(NetManagerTest, ResultsForADestroyedManagerAreDropped) {
  Outcome o;
  net->AddRequest(ConnectionRequest::CreateGetRequest(server.Url("/echo"), Record(o)));
  // One frame moves the request out of the buffer, so the manager is destroyed with its transfer
  // already under way.
  engine.Frame(1.0f / 60.0f);
  ASSERT_EQ(net->connextionCount, 1);
  engine.Destroy(core);
  // The client is an engine service and not part of the destroyed object, so the transfer can
  // still run to its end.
  WebClient& client = WebClient::Of(engine);
  ASSERT_TRUE(StepUntil(engine, [&] { return client.inFlight() == 0; }));
  engine.Frame(1.0f / 60.0f);  // the result, if any, is drained here
  EXPECT_EQ(o.calls, 0);
}

}  // namespace
}  // namespace heist
