/*
 * Works out the base address of the remote files and resolves the references found in documents
 * loaded from there. BaseUrl tries its sources in order, passing the configured ones through
 * FromSource and Normalize, so a refused value falls through to the next. Url appends a path to
 * the result, and Resolve handles links inside a document. Nothing is cached, so each call reads
 * the sources again.
 */
#include "game/app/RemoteHost.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

#include <cctype>
#include <cstdlib>

#ifndef HEIST_REMOTE_ROOT
// Without the build's assembled folder the shipped documents still load;
// only the generated banner images are missing.
#define HEIST_REMOTE_ROOT HEIST_SOURCE_ROOT "/remote"
#endif

namespace heist {

namespace {

bool HasScheme(std::string_view url, std::string_view scheme) {
  if (url.size() <= scheme.size() + 3) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return url.substr(scheme.size(), 3) == "://";
}

bool IsWeb(std::string_view url) { return HasScheme(url, "http") || HasScheme(url, "https"); }

// A URL scheme is letters, digits, '+', '-' or '.' before ':'.
bool IsAbsoluteUrl(std::string_view ref) {
  size_t colon = ref.find(':');
  // A colon in first place would mean an empty scheme. In "img/a:b.png" the slash before the colon
  // fails the test below, so that reference stays relative.
  if (colon == 0 || colon == std::string_view::npos) return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = ref[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// A URL never holds a raw control character; one that did would also break
// the log line that names it.
bool HasControl(std::string_view text, bool space_too) {
  for (char c : text) {
    // Without the cast, bytes of non-ASCII text could be negative where char is signed and would
    // pass for control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || (space_too && u == ' ')) return true;
  }
  return false;
}

// An unset source is skipped silently; only a value that was given and refused is logged.
std::string FromSource(std::string_view value, const char* source) {
  if (value.empty()) return "";
  std::string url = RemoteHost::Normalize(value);
  if (url.empty())
    Log::Error("remote host '{}' from {} is not an http, https or file URL; ignoring it", value, source);
  return url;
}

}  // namespace

std::string RemoteHost::Normalize(std::string_view value) {
  std::string url;
  if (!value.empty() && value.front() == '/') url = FileUrl(std::string(value));
  else if ((IsWeb(value) || HasScheme(value, "file")) && !HasControl(value, true)) url = std::string(value);
  else return "";
  while (url.size() > 1 && url.back() == '/' && !url.ends_with("://")) url.pop_back();
  return url;
}

std::string RemoteHost::BaseUrl(const Application& app) {
  std::string url = FromSource(app.launchOption("remote-host"), "--remote-host");
  if (!url.empty()) return url;
  // getenv gives null for an unset variable, which must not reach a string_view.
  const char* env = std::getenv(kEnvironmentVariable);
  url = FromSource(env ? env : "", kEnvironmentVariable);
  if (!url.empty()) return url;
  return DefaultBaseUrl();
}

std::string RemoteHost::Url(const Application& app, std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return BaseUrl(app) + "/" + std::string(path);
}

std::string RemoteHost::DefaultBaseUrl() { return Normalize(HEIST_REMOTE_ROOT); }

std::string RemoteHost::FileUrl(const std::string& absolute_path) {
  return "file://" + WebRequest::Escape(absolute_path, true);
}

std::string RemoteHost::Resolve(std::string_view base_url, std::string_view reference) {
  // Spaces are let through here, unlike in Normalize.
  if (HasControl(reference, false)) return "";
  std::string url;
  if (IsAbsoluteUrl(reference)) {
    url = std::string(reference);
  } else if (reference.starts_with("//")) {
    url = std::string(base_url.substr(0, base_url.find(':') + 1)) + std::string(reference);
  } else if (reference.starts_with("/")) {
    size_t host = base_url.find("://");
    // The search starts behind "://" to find the slash that ends the host. If there is none,
    // substr keeps the whole base.
    size_t path = host == std::string_view::npos ? host : base_url.find('/', host + 3);
    url = std::string(base_url.substr(0, path)) + std::string(reference);
  } else {
    // The query is cut off first, since a slash inside it would be mistaken for the end of the
    // folder.
    std::string_view doc = base_url.substr(0, base_url.find('?'));
    size_t host = doc.find("://");
    size_t path = host == std::string_view::npos ? 0 : doc.find('/', host + 3);
    if (path == std::string_view::npos) {
      // A bare host ("https://h.example"): its root is the folder, not the
      // slashes of "://", or the reference would become the host name.
      url = std::string(doc) + "/" + std::string(reference);
    } else {
      size_t slash = doc.rfind('/');
      std::string_view dir = slash == std::string_view::npos ? std::string_view{} : doc.substr(0, slash + 1);
      url = std::string(dir) + std::string(reference);
    }
  }
  // Checked on the final URL so that every branch above is covered. A file base is not restricted.
  if (IsWeb(base_url) && !IsWeb(url)) return "";
  return url;
}

}  // namespace heist
