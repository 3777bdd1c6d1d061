#pragma once
// One web request of the game: method, address, query or form entries and
// the callback that hears how it ended. Owned by NetManager's buffer until
// it starts, then by the running transfer; the caller sees it again through
// its callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace heist {

class ConnectionRequest {
 public:
  // Entries in the order they were added; that order reaches the wire.
  using StringMap = std::vector<std::pair<std::string, std::string>>;
  // Error text (transport failure or HTTP error status) or none on success.
  using Callback = std::function<void(const std::optional<std::string>& error_str, ConnectionRequest& request)>;

  std::string method;
  std::string url;
  std::optional<std::string> response;  // body text after success; none after a failure
  int64_t responseCode = 0;             // HTTP status, 0 when there was none
  StringMap input;                      // GET: query parameters; POST: form fields
  StringMap header;                     // kept for the caller; not sent
  Callback callback = [](const std::optional<std::string>&, ConnectionRequest&) {};

  static std::unique_ptr<ConnectionRequest> CreateRequest(std::string _url, Callback _callback, StringMap _input = {},
                                                          StringMap _header = {});
  static std::unique_ptr<ConnectionRequest> CreateGetRequest(std::string _url, Callback _callback,
                                                             StringMap _input = {}, StringMap _header = {});
  static std::unique_ptr<ConnectionRequest> CreatePostRequest(std::string _url, Callback _callback,
                                                              StringMap _input = {}, StringMap _header = {});
};

}  // namespace heist
