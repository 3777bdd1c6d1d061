#pragma once
// The engine's web requests over libcurl. Transfers run on one worker thread
// (a curl multi handle), never on the main thread; each result is handed to
// its callback on the main thread through the engine's dispatcher, in a
// later frame. Redirects are followed (bounded), TLS peers and host names
// are verified, and every transfer is bounded by a connect and an overall
// time-out. http, https and file URLs are accepted; redirects may only lead
// to http or https.
#include "engine/net/WebRequest.h"
#include "engine/net/WebResponse.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace heist {

class Dispatcher;
class Engine;

struct WebClientSettings {
  // A phone on a weak mobile link can take several seconds to open a TLS
  // connection; beyond 10 s the player is better served by the error path.
  long connect_timeout_ms = 10000;
  // Our documents are a few kilobytes and banner images a few hundred; 30 s
  // covers a slow 3G link without leaving start-up hanging for minutes.
  long total_timeout_ms = 30000;
  long max_redirects = 8;
  // A remote document larger than this is refused rather than held in memory.
  size_t max_body_bytes = 32u << 20;
};

class WebClient {
 public:
  using Callback = std::function<void(WebResponse)>;

  explicit WebClient(Dispatcher& dispatcher);
  WebClient(Dispatcher& dispatcher, WebClientSettings settings);
  // Aborts transfers still running; their callbacks never run.
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Queues the transfer; `on_done` runs once on the main thread when it ends.
  void Send(WebRequest request, Callback on_done);
  // Transfers sent whose results have not yet been handed to the dispatcher.
  int inFlight() const;
  const WebClientSettings& settings() const { return settings_; }

  // The engine's client, created with the default settings on first use.
  static WebClient& Of(Engine& engine);

 private:
  struct Impl;
  WebClientSettings settings_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace heist
