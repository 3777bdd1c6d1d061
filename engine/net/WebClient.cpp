/*
 * Carries web requests from the calling thread to a single worker and their results back through
 * the dispatcher. Send wraps a request in a heap-held Transfer, which Queue puts on a
 * mutex-guarded list before waking the worker. Run takes that list over, drives the transfers
 * through one curl multi handle and turns each completed one into a WebResponse. Every queued
 * transfer makes one dispatcher promise, settled by Fulfil when it completes or by Abandon at
 * shutdown.
 */
#include "engine/net/WebClient.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Engine.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace heist {

namespace {

void GlobalInitOnce() {
  // curl_global_init is not thread-safe; the first client is made on the
  // main thread before any worker exists.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State of one transfer. Curl keeps raw pointers to this object and its buffers, so it must stay
// at one address until Release; moving the owning unique_ptr between lists is fine.
struct Transfer {
  WebRequest request;
  WebClient::Callback on_done;
  CURL* easy = nullptr;
  std::string body;
  std::string post_body;
  std::string reason;  // reason phrase of the last status line
  size_t max_body = 0;
  bool too_large = false;
  char error_buffer[CURL_ERROR_SIZE] = {};
};

// The limit is inclusive: with a maximum of 100 and 90 bytes held, a piece of 10 is kept, while
// one of 11 is dropped whole and ends the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->max_body) {
    t->too_large = true;
    return 0;  // curl aborts with a write error
  }
  t->body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string_view line(data, n);
  // Each response of a redirect chain starts with its own status line.
  if (line.starts_with("HTTP/")) {
    t->reason.clear();
    // In "HTTP/1.1 404 Not Found" the spaces at 8 and 12 bracket the code, leaving "Not Found". A
    // line without a second space leaves the reason empty.
    size_t code = line.find(' ');
    size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
    if (reason != std::string_view::npos) {
      std::string_view text = line.substr(reason + 1);
      while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
      t->reason = std::string(text);
    }
  }
  return n;
}

}  // namespace

struct WebClient::Impl {
  Impl(Dispatcher& d, const WebClientSettings& s) : dispatcher(d), settings(s) {
    GlobalInitOnce();
    multi = curl_multi_init();
    worker = std::thread([this] { Run(); });
  }

  // The worker must be joined before the multi handle is freed, since Run uses it until it
  // returns. After the join, pending can be read without the lock.
  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    curl_multi_wakeup(multi);
    worker.join();
    curl_multi_cleanup(multi);
    // Transfers never begun will post nothing.
    for (size_t i = 0; i < pending.size(); ++i) dispatcher.Abandon();
  }

  // The promise is made before the worker can see the transfer, so Fulfil cannot come ahead of it.
  void Queue(std::unique_ptr<Transfer> t) {
    in_flight.fetch_add(1);
    dispatcher.Promise();
    {
      std::lock_guard lock(mutex);
      pending.push_back(std::move(t));
    }
    curl_multi_wakeup(multi);
  }

  void Run() {
    std::vector<std::unique_ptr<Transfer>> running;
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> incoming;
      {
        std::lock_guard lock(mutex);
        // Leaving before the swap keeps unstarted transfers in pending, where the destructor
        // counts them; those in running are abandoned below. No promise is settled twice.
        if (stop) break;
        incoming.swap(pending);
      }
      for (auto& t : incoming) {
        Begin(*t);
        running.push_back(std::move(t));
      }
      int still_running = 0;
      curl_multi_perform(multi, &still_running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Both values are copied out first because removing the handle in Finish invalidates msg.
        CURL* easy = msg->easy_handle;
        CURLcode result = msg->data.result;
        for (auto it = running.begin(); it != running.end(); ++it) {
          if ((*it)->easy != easy) continue;
          // Finish leaves a null pointer in this slot, so it is erased at once, before another
          // search could dereference it.
          Finish(std::move(*it), result);
          running.erase(it);
          break;
        }
      }
      // Sleeps until there is network activity, a wakeup or one second has passed. A wakeup sent
      // just before this call still ends it, so a newly queued request does not wait out the
      // second.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : running) {
      Release(*t);
      dispatcher.Abandon();
    }
  }

  void Begin(Transfer& t) {
    t.max_body = settings.max_body_bytes;
    CURL* e = curl_easy_init();
    t.easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
    // Keeps curl from using signals for time-outs, which do not mix with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error_buffer);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A remote server must not be able to send us to a local file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, settings.max_redirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings.connect_timeout_ms);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings.total_timeout_ms);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "heist");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (t.request.method == WebRequest::Method::Post) {
      // Curl does not copy POSTFIELDS, so the encoded form lives in the Transfer rather than in a
      // local.
      t.post_body = WebRequest::EncodeForm(t.request.form);
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.post_body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.post_body.c_str());
    } else {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    curl_multi_add_handle(multi, e);
  }

  void Finish(std::unique_ptr<Transfer> t, CURLcode result) {
    WebResponse r;
    r.url = t->request.url;
    long status = 0;
    // Must be read before Release frees the handle.
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    // Tested first, because the abort in OnBody also arrives as a curl write error, which would
    // hide the real cause.
    if (t->too_large) {
      r.error = fmt::format("response larger than {} bytes", t->max_body);
    } else if (result != CURLE_OK) {
      r.error = t->error_buffer[0] ? std::string(t->error_buffer) : std::string(curl_easy_strerror(result));
    } else if (status >= 400) {
      r.error = t->reason.empty() ? fmt::format("HTTP {}", status) : fmt::format("HTTP {} {}", status, t->reason);
    }
    r.body = std::move(t->body);
    Release(*t);
    dispatcher.Fulfil([cb = std::move(t->on_done), r = std::move(r)]() mutable {
      if (cb) cb(std::move(r));
    });
    // Lowered only after the hand-over, so a count of zero means no result is still on its way to
    // the dispatcher.
    in_flight.fetch_sub(1);
  }

  void Release(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  Dispatcher& dispatcher;
  // Refers to the owning client's settings_, which is declared before impl_ and so outlives the
  // worker.
  const WebClientSettings& settings;
  CURLM* multi = nullptr;
  std::mutex mutex;
  bool stop = false;
  std::vector<std::unique_ptr<Transfer>> pending;
  std::atomic<int> in_flight{0};
  std::thread worker;
};

WebClient::WebClient(Dispatcher& dispatcher) : WebClient(dispatcher, WebClientSettings{}) {}

WebClient::WebClient(Dispatcher& dispatcher, WebClientSettings settings)
    : settings_(settings), impl_(std::make_unique<Impl>(dispatcher, settings_)) {}

WebClient::~WebClient() = default;

void WebClient::Send(WebRequest request, Callback on_done) {
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->on_done = std::move(on_done);
  impl_->Queue(std::move(t));
}

int WebClient::inFlight() const { return impl_->in_flight.load(); }

WebClient& WebClient::Of(Engine& engine) {
  if (WebClient* client = engine.Service<WebClient>()) return *client;
  auto client = std::make_shared<WebClient>(engine.dispatcher());
  engine.SetService(client);
  return *client;
}

}  // namespace heist
