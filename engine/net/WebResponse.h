#pragma once
// What came back for one web request. `error` is empty on success; it holds
// the transport failure ("Couldn't connect to server" ...) or, for an HTTP
// status of 400 or more, "HTTP <code> <reason>".
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace heist {

struct WebResponse {
  std::string url;    // as requested, for log lines
  long status = 0;    // last HTTP status; 0 when none came (file:// or a transport failure)
  std::string body;   // the bytes received, also when the status is an error
  std::string error;  // empty on success

  bool ok() const { return error.empty(); }
  std::span<const uint8_t> bytes() const {
    return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
  }
};

}  // namespace heist
