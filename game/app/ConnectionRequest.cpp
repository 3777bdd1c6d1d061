/*
 * Builds heap-allocated web requests that the caller owns: one factory moves the address, callback
 * and entries in, and the GET and POST ones call it and then add the method.
 */
#include "game/app/ConnectionRequest.h"

namespace heist {

// Leaves method empty, so a caller using this one directly has to set it.
std::unique_ptr<ConnectionRequest> ConnectionRequest::CreateRequest(std::string _url, Callback _callback,
                                                                    StringMap _input, StringMap _header) {
  auto r = std::make_unique<ConnectionRequest>();
  // The arguments come by value and are moved on, so passing a temporary map costs no copy.
  r->url = std::move(_url);
  // An empty callback keeps the do-nothing default, so finishing never throws.
  if (_callback) r->callback = std::move(_callback);
  r->input = std::move(_input);
  r->header = std::move(_header);
  return r;
}

std::unique_ptr<ConnectionRequest> ConnectionRequest::CreateGetRequest(std::string _url, Callback _callback,
                                                                       StringMap _input, StringMap _header) {
  auto r = CreateRequest(std::move(_url), std::move(_callback), std::move(_input), std::move(_header));
  r->method = "GET";
  return r;
}

std::unique_ptr<ConnectionRequest> ConnectionRequest::CreatePostRequest(std::string _url, Callback _callback,
                                                                        StringMap _input, StringMap _header) {
  auto r = CreateRequest(std::move(_url), std::move(_callback), std::move(_input), std::move(_header));
  r->method = "POST";
  return r;
}

}  // namespace heist
