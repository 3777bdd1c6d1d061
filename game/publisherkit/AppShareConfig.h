#pragma once
// What the share button shares, by device language; start-up replaces the
// built-in values with the remote settings "share_text_jp", "share_text_en",
// "share_url_jp" and "share_url_en".
#include <string>

namespace heist {

struct AppShareConfig {
  // Placeholders until the remote settings arrive (the gap is an
  // ideographic space).
  static inline std::string ShareText_JP = "シェア日本語　本文";
  static inline std::string ShareText_EN = "シェア日本語　本文";
  static inline std::string ShareURL_JP = "https://www.example.com/nuv/";
  static inline std::string ShareURL_EN = "https://www.example.com/nuv/";
};

}  // namespace heist
