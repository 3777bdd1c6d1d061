// The remote settings document, as downloaded from the file host.
#include "FuzzSupport.h"
#include "game/app/SettingData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace heist;
  fuzz::QuietLog();
  std::string error;
  auto parsed = SettingData::Parse(fuzz::Text(data, size), &error);
  fuzz::Require(parsed || !error.empty(), "a refused document gives a reason");
  if (parsed) {
    SettingData setting;
    setting.data = parsed;
    // Covers negative, zero and very large stage numbers. The results are discarded, so these
    // calls look for crashes and sanitizer reports, not for particular ad types.
    for (int stage : {-1, 0, 1, 7, 99, 100, 1000000}) (void)setting.GetStageAdType(stage);
  }
  return 0;
}
