#pragma once
// A real HTTP server on 127.0.0.1 for the web tests, and a bounded frame
// stepper: every wait in these tests ends after a fixed number of frames.
#include "engine/core/Engine.h"

#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace heist::nettest {

class TestServer {
 public:
  // Register handlers on `http` first, then Start().
  httplib::Server http;

  void Start() {
    port_ = http.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] {
      http.listen_after_bind();
      finished_ = true;
    });
    // stop() is ignored until the listen loop runs; a server stopped before
    // that would keep its thread in accept() and hang the destructor.
    for (int i = 0; i < 5000 && port_ > 0 && !http.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TestServer() {
    Release();
    // The server ignores stop() until its listen loop runs, and a busy
    // machine may start that thread late: ask again until it has ended.
    bool asked = false;
    for (int i = 0; i < 30000 && !finished_; ++i) {
      if (!asked && http.is_running()) {
        http.stop();
        asked = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!thread_.joinable()) return;
    if (finished_) thread_.join();
    else thread_.detach();  // never reached in practice; a hung test is worse than a stray thread
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }

  // Keeps a handler busy until the test ends (at most 10 s): a response
  // slower than any client time-out used here.
  void Hold() {
    std::unique_lock lock(mutex_);
    ++held_;
    cv_.notify_all();
    cv_.wait_for(lock, std::chrono::seconds(10), [&] { return released_; });
  }
  // True once a handler is inside Hold (bounded wait).
  bool WaitHeld() {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(5), [&] { return held_ > 0; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    cv_.notify_all();
  }

 private:
  int port_ = -1;
  std::atomic<bool> finished_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  int held_ = 0;
  bool released_ = false;
};

// A port nothing listens on: bound once, never listened on, then closed.
inline int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof(addr);
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

// Steps whole frames until `done` holds; false if it never did in time.
template <typename Pred>
bool StepUntil(Engine& engine, Pred done, int max_frames = 1500) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    engine.Frame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

}  // namespace heist::nettest
