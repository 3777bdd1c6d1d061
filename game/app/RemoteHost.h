#pragma once
// Where the maker's static file host is. In order: the launch option
// "remote-host" (--remote-host URL), the environment variable
// HEIST_REMOTE_HOST, then the folder of remote files built with the game,
// reached as a file:// URL so a fresh machine starts offline. A value that
// is not an http, https or file URL (or an absolute path) is refused with a
// log line and the next source is used.
#include <string>
#include <string_view>

namespace heist {

class Application;

class RemoteHost {
 public:
  static constexpr const char* kEnvironmentVariable = "HEIST_REMOTE_HOST";

  // The base URL, without a trailing "/"; the launch option is the one of
  // `app`.
  static std::string BaseUrl(const Application& app);
  // BaseUrl(app) + "/" + path ("marblo/setting_112.json").
  static std::string Url(const Application& app, std::string_view path);
  static std::string DefaultBaseUrl();

  // "file://" + the absolute path, percent-escaped.
  static std::string FileUrl(const std::string& absolute_path);
  // `reference` read against the document at `base_url`: an absolute
  // reference as it is, a relative one beside the document. A document from
  // an http(s) host may only lead to http(s): anything else gives "".
  static std::string Resolve(std::string_view base_url, std::string_view reference);

  // `value` as a base URL without the trailing "/", or "" when it is not an
  // http, https or file URL (an absolute path becomes a file URL).
  static std::string Normalize(std::string_view value);
};

}  // namespace heist
