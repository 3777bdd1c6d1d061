#pragma once
// The share sheet's text and link, by device language; start-up replaces the
// built-in values with the remote settings share_text_jp/_en and
// share_url_jp/_en. The built-in text is a placeholder (the gap is an
// ideographic space).
#include <string>

namespace heist {

struct AppShareConfig {
  static inline std::string ShareText_JP = "シェア日本語　本文";
  static inline std::string ShareText_EN = "シェア日本語　本文";
  static inline std::string ShareURL_JP = "";
  static inline std::string ShareURL_EN = "";
};

}  // namespace heist
