#pragma once
// The maker's list of apps on the web, by device language; start-up replaces
// the built-in values (none) with the remote settings nuv_applist_url_jp/_en.
#include <string>

namespace heist {

struct NUVWebConfig {
  static inline std::string AppListURL_JP = "";
  static inline std::string AppListURL_EN = "";
};

}  // namespace heist
