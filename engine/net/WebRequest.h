#pragma once
// One web request as the engine sends it: a GET of a URL, or a POST of form
// fields (application/x-www-form-urlencoded) to a URL.
#include <string>
#include <utility>
#include <vector>

namespace heist {

struct WebRequest {
  enum class Method { Get, Post };
  using Fields = std::vector<std::pair<std::string, std::string>>;

  Method method = Method::Get;
  std::string url;
  Fields form;  // POST body fields, sent in this order

  static WebRequest Get(std::string url);
  static WebRequest Post(std::string url, Fields form);

  // "a=1&b=x+y": names and values percent-escaped, spaces as '+'.
  static std::string EncodeForm(const Fields& form);
  // Percent-escapes everything but the unreserved characters A-Z a-z 0-9 - . _ ~
  // (and '/' when `keep_slash`).
  static std::string Escape(const std::string& text, bool keep_slash = false);
};

}  // namespace heist
