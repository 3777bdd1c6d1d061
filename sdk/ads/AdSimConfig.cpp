/*
 * Turns the JSON text of the simulation file into an AdSimConfig, and strictly so: an unknown key,
 * a wrong type or an out-of-range time or rate rejects the whole text. LoadOrDefault reads the
 * file, Parse checks the top level, and ReadFormat checks each format's section. The small readers
 * leave an absent key at its default and report a fault by returning false with `error` filled.
 * The first fault ends the parse, and a half-filled configuration is never handed out.
 */
#include "sdk/ads/AdSimConfig.h"

#include "engine/core/FileService.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

namespace heist::ads {
namespace {

using nlohmann::json;

// Supplies both the accepted section names and the sections read, so a format left out here would
// have its section refused as unknown.
constexpr AdFormat kFormats[] = {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::AppOpen, AdFormat::Banner,
                                 AdFormat::Rectangle};
// Beyond a day a latency or a length is a typo, and would read as a freeze.
constexpr double kMaxSeconds = 86400.0;

// `out` is written only once the value has passed. `allow_negative` lifts the lower bound for
// auto_close, where a negative number means never; 86400 itself is still accepted.
bool ReadSeconds(const json& j, const char* key, double& out, bool allow_negative, std::string& error) {
  if (!j.contains(key)) return true;
  const json& v = j.at(key);
  if (!v.is_number()) {
    error = fmt::format("'{}' must be a number of seconds", key);
    return false;
  }
  double d = v.get<double>();
  if (!std::isfinite(d) || d > kMaxSeconds || (!allow_negative && d < 0)) {
    error = fmt::format("'{}' is {}, not in [{}, {}]", key, d, allow_negative ? "-inf" : "0", kMaxSeconds);
    return false;
  }
  out = d;
  return true;
}

// The type is tested first because get throws on a mismatch. Numbers such as 1 and the string
// "true" are refused.
bool ReadBool(const json& j, const char* key, bool& out, std::string& error) {
  if (!j.contains(key)) return true;
  if (!j.at(key).is_boolean()) {
    error = fmt::format("'{}' must be true or false", key);
    return false;
  }
  out = j.at(key).get<bool>();
  return true;
}

bool ReadString(const json& j, const char* key, std::string& out, std::string& error) {
  if (!j.contains(key)) return true;
  if (!j.at(key).is_string()) {
    error = fmt::format("'{}' must be a string", key);
    return false;
  }
  out = j.at(key).get<std::string>();
  return true;
}

bool ReadFormat(const json& j, FormatSim& f, std::string& error) {
  static const std::set<std::string> known = {"fill_rate", "load_latency", "fail_message", "answers", "show_failure",
                                              "length",    "close_early",  "auto_close",   "lifetime"};
  if (!j.is_object()) {
    error = "must be an object";
    return false;
  }
  // Checked before any value is read, so a misspelt key is reported instead of quietly leaving the
  // default in force.
  for (const auto& [key, value] : j.items())
    if (!known.count(key)) {
      error = fmt::format("unknown field '{}'", key);
      return false;
    }
  if (j.contains("fill_rate")) {
    const json& v = j.at("fill_rate");
    // A value that is no number becomes -1 and fails the range test, so one message covers both
    // faults.
    double d = v.is_number() ? v.get<double>() : -1.0;
    if (!(d >= 0.0 && d <= 1.0)) {
      error = "'fill_rate' must be a number in [0, 1]";
      return false;
    }
    f.fill_rate = d;
  }
  // The chain stops at the first failure, which keeps that message in `error`. Fields read before
  // it stay changed in `f`; Parse then drops the whole configuration.
  return ReadSeconds(j, "load_latency", f.load_latency, false, error) &&
         ReadString(j, "fail_message", f.fail_message, error) && ReadBool(j, "answers", f.answers, error) &&
         ReadString(j, "show_failure", f.show_failure, error) && ReadSeconds(j, "length", f.length, false, error) &&
         ReadBool(j, "close_early", f.close_early, error) && ReadSeconds(j, "auto_close", f.auto_close, true, error) &&
         ReadSeconds(j, "lifetime", f.lifetime, false, error);
}

}  // namespace

// These are the keys of the file, distinct from the display names of FormatName: "app_open" here,
// "App Open" there.
const char* AdSimConfig::SectionName(AdFormat f) {
  switch (f) {
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::AppOpen:
      return "app_open";
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Rectangle:
      return "rectangle";
  }
  return "?";
}

std::optional<AdSimConfig> AdSimConfig::Parse(const std::string& text, std::string& error) {
  // The false argument turns exceptions off, so bad text comes back as a discarded value.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "the top level must be an object";
    return std::nullopt;
  }
  AdSimConfig c;
  std::set<std::string> known = {"seed", "init_latency", "request_timeout"};
  for (AdFormat f : kFormats) known.insert(SectionName(f));
  for (const auto& [key, value] : j.items())
    if (!known.count(key)) {
      error = fmt::format("unknown field '{}'", key);
      return std::nullopt;
    }
  if (j.contains("seed")) {
    // Tests how the number was written: 1 passes, while -1 and 1.0 do not.
    if (!j.at("seed").is_number_unsigned()) {
      error = "'seed' must be a non-negative integer";
      return std::nullopt;
    }
    c.seed = j.at("seed").get<unsigned>();
  }
  if (!ReadSeconds(j, "init_latency", c.init_latency, false, error) ||
      !ReadSeconds(j, "request_timeout", c.request_timeout, false, error))
    return std::nullopt;
  for (AdFormat f : kFormats) {
    const char* name = SectionName(f);
    if (!j.contains(name)) continue;
    // Kept apart so that the section can be put in front, as in 'banner': 'answers' must be true
    // or false.
    std::string fault;
    if (!ReadFormat(j.at(name), c.of(f), fault)) {
      error = fmt::format("'{}': {}", name, fault);
      return std::nullopt;
    }
  }
  return c;
}

AdSimConfig AdSimConfig::LoadOrDefault(const std::string& path) {
  std::string error;
  std::optional<std::string> text = FileService::ReadFile(path, &error);
  // Stays empty when either the read or the parse fails; both use the same error string, so one
  // log line serves.
  std::optional<AdSimConfig> c;
  if (text) c = Parse(*text, error);
  if (c) return *c;
  Log::Error("ads simulation '{}': {}; the default simulation serves", path, error);
  return AdSimConfig{};
}

}  // namespace heist::ads
