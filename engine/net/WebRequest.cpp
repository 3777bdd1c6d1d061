/*
 * Builds GET and POST requests and escapes text for URLs and form bodies. EncodeForm and Escape
 * share one byte-wise escaper and differ in how a space comes out: '+' in a form, "%20" otherwise.
 */
#include "engine/net/WebRequest.h"

namespace heist {

namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Works on bytes, so a UTF-8 "é" (C3 A9) becomes "%C3%A9". The unsigned loop variable keeps the
// table index within 0 to 15 for bytes above 127.
void AppendEscaped(std::string& out, const std::string& text, bool keep_slash, bool space_as_plus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : text) {
    if (Unreserved(c) || (keep_slash && c == '/')) {
      out += static_cast<char>(c);
    } else if (space_as_plus && c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
}

}  // namespace

WebRequest WebRequest::Get(std::string url) {
  WebRequest r;
  r.url = std::move(url);
  return r;
}

WebRequest WebRequest::Post(std::string url, Fields form) {
  WebRequest r;
  r.method = Method::Post;
  r.url = std::move(url);
  r.form = std::move(form);
  return r;
}

std::string WebRequest::EncodeForm(const Fields& form) {
  std::string out;
  for (const auto& [name, value] : form) {
    // Even an empty name and value leave "=", so an empty string here marks the first pair.
    if (!out.empty()) out += '&';
    AppendEscaped(out, name, false, true);
    out += '=';
    AppendEscaped(out, value, false, true);
  }
  return out;
}

std::string WebRequest::Escape(const std::string& text, bool keep_slash) {
  std::string out;
  AppendEscaped(out, text, keep_slash, false);
  return out;
}

}  // namespace heist
