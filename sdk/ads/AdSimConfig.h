#pragma once
// How the simulated ad network answers, per format: the file given with
// `--ads FILE`. Times are seconds; headless runs count them as frames at
// 60 per second so that a replayed session is exact.
//
// {
//   "seed": 1,                 fill-rate draws (a fixed sequence per seed)
//   "init_latency": 0.2,       start-up completion
//   "request_timeout": 30,     a request the network never answers fails then
//   "interstitial": {          also "rewarded", "app_open", "banner", "rectangle"
//     "fill_rate": 1.0,        share of requests filled, 0..1
//     "load_latency": 0.5,
//     "fail_message": "No fill.",
//     "answers": true,         false: the network never answers a request
//     "show_failure": "",      non-empty: every show fails with this message
//     "length": 5,             seconds before the close button appears
//     "close_early": false,    the user closes the ad at half its length
//     "auto_close": -1,        the user presses close this long after it appears; < 0 never
//     "lifetime": 3600         a loaded ad older than this fails to show
//   }
// }
#include "sdk/ads/AdTypes.h"

#include <array>
#include <optional>
#include <string>

namespace heist::ads {

struct FormatSim {
  double fill_rate = 1.0;
  double load_latency = 0.5;
  std::string fail_message = "No fill.";
  bool answers = true;
  std::string show_failure;
  double length = 5.0;
  bool close_early = false;
  double auto_close = -1.0;
  double lifetime = 3600.0;
};

class AdSimConfig {
 public:
  unsigned seed = 1;
  double init_latency = 0.2;
  double request_timeout = 30.0;
  std::array<FormatSim, 5> formats{};

  FormatSim& of(AdFormat f) { return formats[static_cast<size_t>(f)]; }
  const FormatSim& of(AdFormat f) const { return formats[static_cast<size_t>(f)]; }
  static const char* SectionName(AdFormat f);

  // The file's configuration; nullopt and `error` names the fault.
  static std::optional<AdSimConfig> Parse(const std::string& text, std::string& error);
  // Reads `path`; a missing or broken file logs one line naming it and the
  // fault, and the defaults serve.
  static AdSimConfig LoadOrDefault(const std::string& path);
};

}  // namespace heist::ads
