#pragma once
// Stand-in for the system share sheet. What a send intent would hand to
// another app is written into "<data dir>/share/": the text as
// "share_NNNN.txt" and the attached image as "share_NNNN.png", NNNN the
// first number free in that folder. Names are made here, never taken from
// the content, so a shared text or image path cannot choose where a file
// lands. Each share logs where its files went.
#include <cstdint>
#include <string>

namespace heist {
class Engine;
}

namespace heist::sdk {

class ShareSheet {
 public:
  // A share image larger than this is refused, as a phone's would be.
  static constexpr std::uintmax_t kMaxImageBytes = std::uintmax_t{16} << 20;

  struct Intent {
    std::string type = "text/plain";  // "text/plain" or "image/png"
    std::string text;                 // the text extra; empty: none
    std::string stream;               // a local PNG file ("/x.png" or "file:///x.png"); empty: none
  };
  struct Result {
    bool ok = false;         // the sheet opened (something was shared)
    std::string text_path;   // the text file written, or empty
    std::string image_path;  // the image file written, or empty
  };

  static Result Open(Engine& engine, const Intent& intent);

 private:
  // The local file a stream names, or empty (with one log line) when it is
  // no local file address.
  static std::string LocalPath(const std::string& stream);
  // The first "share_NNNN" base name with neither file in `dir`.
  static std::string FreeBaseName(const std::string& dir);
};

}  // namespace heist::sdk
