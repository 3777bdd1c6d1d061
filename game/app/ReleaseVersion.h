#pragma once
// The release's version numbers, and the stage data version that saved
// progress is checked against.
#include <cstdint>

namespace heist {

struct ReleaseVersion {
  static constexpr const char* VERSION = "1.1.4";
  static constexpr int32_t BUNDLE_VERSION_CODE = 16;
  static constexpr int32_t IOS_BUILD_NUMBER = 16;
  static constexpr const char* STAGE_DATA_VERSION = "202005222117";
};

}  // namespace heist
