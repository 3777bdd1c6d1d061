#pragma once
// The maker's list of apps on the web, by device language; start-up
// replaces the built-in links with the remote settings "nuv_applist_url_jp"
// and "nuv_applist_url_en".
#include <string>

namespace heist {

struct NUVWebConfig {
  static inline std::string AppListURL_JP = "https://www.example.com/nuv/apps/ja/";
  static inline std::string AppListURL_EN = "https://www.example.com/nuv/apps/en/";
};

}  // namespace heist
