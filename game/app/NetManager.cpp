/*
 * Moves each request from the waiting buffer to the web client and reports the outcome to the
 * request's callback. ExecuteConnection takes one request per call, StartTransfer builds the
 * transfer for its method, and every outcome that is delivered ends in Complete.
 */
#include "game/app/NetManager.h"

#include "engine/net/WebClient.h"

namespace heist {

void NetManager::AddRequest(std::unique_ptr<ConnectionRequest> request) {
  if (request) connectionBuffer.push_back(std::move(request));
}

std::string NetManager::Input2Arg(const ConnectionRequest::StringMap& map) {
  std::string out;
  for (const auto& [key, value] : map) {
    // The separator depends on the text so far: the first entry always leaves at least "?" behind,
    // so later ones get "&".
    out += out.empty() ? '?' : '&';
    if (key.empty()) {
      out += value;
    } else {
      out += key;
      out += '=';
      out += value;
    }
  }
  return out;
}

void NetManager::ExecuteConnection() {
  if (connectionBuffer.empty()) return;
  // Shared ownership lets the completion lambda keep the request alive until its answer arrives.
  std::shared_ptr<ConnectionRequest> request = std::move(connectionBuffer.front());
  connectionBuffer.pop_front();
  StartTransfer(std::move(request));
}

void NetManager::StartTransfer(std::shared_ptr<ConnectionRequest> request) {
  // Counted before the method is checked, because Complete takes one off for unsupported methods
  // as well.
  ++connextionCount;
  WebRequest web;
  if (request->method == "GET") {
    web = WebRequest::Get(request->url + Input2Arg(request->input));
  } else if (request->method == "POST") {
    web = WebRequest::Post(request->url, request->input);
  } else {
    // No transfer is defined for other methods; the caller still hears back
    // instead of waiting for ever.
    Complete(*request, 0, "", "unsupported request method '" + request->method + "'");
    return;
  }
  WebClient::Of(engine()).Send(std::move(web), [this, alive = std::weak_ptr<int>(alive_), request](WebResponse r) {
    // This test must precede any use of the captured component pointer, which may dangle by now.
    if (alive.expired()) return;
    Complete(*request, r.status, std::move(r.body), r.error);
  });
}

void NetManager::Complete(ConnectionRequest& request, long status, std::string body, const std::string& error) {
  request.responseCode = status;
  // Drops an earlier body, so a failed request reaches its callback without one.
  request.response.reset();
  if (error.empty()) {
    request.response = std::move(body);
    request.callback(std::nullopt, request);
  } else {
    request.callback(error, request);
  }
  --connextionCount;
}

}  // namespace heist
