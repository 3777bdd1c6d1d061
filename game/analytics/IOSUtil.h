#pragma once
// iOS system sounds; this platform has none.

namespace heist {

class IOSUtil {
 public:
  static void PlaySystemSound(int n) {}
};

}  // namespace heist
