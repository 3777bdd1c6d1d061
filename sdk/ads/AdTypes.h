#pragma once
// Value records of the simulated mobile ads SDK: formats, sizes, anchors,
// errors, rewards, paid values, requests and start-up status.
#include <map>
#include <string>
#include <vector>

namespace heist::ads {

enum class AdFormat { Rewarded, Interstitial, AppOpen, Banner, Rectangle };
inline const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Rewarded:
      return "Rewarded";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::AppOpen:
      return "App Open";
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::Rectangle:
      return "Medium Rectangle";
  }
  return "?";
}

// Banner anchors.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

enum class ScreenOrientation { Portrait, Landscape };

// Device-independent units (dp).
struct AdSize {
  int width = 320;
  int height = 50;
  static constexpr int FullWidth = -1;
  static AdSize Banner() { return {320, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
  // The simulation serves one banner creative: the standard 320 x 50 strip,
  // narrowed in proportion on screens under 320 dp.
  static AdSize GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int width_dp) {
    if (width_dp <= 0 || width_dp >= 320) return Banner();
    return {width_dp, (50 * width_dp + 160) / 320};
  }
};

struct AdError {
  std::string message;
};

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

// A paid event: micros of the currency.
struct AdValue {
  long long valueMicros = 0;
  std::string currencyCode = "USD";
};

struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& AddKeyword(std::string k) {
    request_.keywords.push_back(std::move(k));
    return *this;
  }
  AdRequestBuilder& AddExtra(std::string k, std::string v) {
    request_.extras[std::move(k)] = std::move(v);
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

struct RequestConfiguration {
  static constexpr int TagForChildDirectedTreatmentUnspecified = -1;
  int tagForChildDirectedTreatment = TagForChildDirectedTreatmentUnspecified;
  std::vector<std::string> testDeviceIds;
};

enum class AdapterState { NotReady, Ready };
struct AdapterStatus {
  AdapterState state = AdapterState::NotReady;
  std::string description;
  int latencyMillis = 0;
};
// Per-adapter start-up status, by adapter class name.
struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapters;
};

}  // namespace heist::ads
