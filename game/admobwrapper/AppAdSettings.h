#pragma once
// Which ad units the manager uses, by mode and platform. The development
// sets are the SDK maker's published test units; the release sets are the
// app's own units, which are configuration (SetReleaseUnitIds) and default
// to this build's simulation placeholders.
#include "game/admobwrapper/AdType.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace heist {

class AppAdSettings {
 public:
  struct UnitSetting {
    std::string id;
  };

  class AdSetting {
   public:
    explicit AdSetting(std::map<AD_TYPE, UnitSetting> units) : units_(std::move(units)) {}
    AdSetting(std::map<AD_TYPE, UnitSetting> units, std::optional<std::string> line)
        : units_(std::move(units)), line_(std::move(line)) {}
    AdSetting(std::map<AD_TYPE, UnitSetting> units, std::optional<std::string> line, std::optional<std::string> pangle)
        : units_(std::move(units)), line_(std::move(line)), pangle_(std::move(pangle)) {}

    const std::map<AD_TYPE, UnitSetting>& UnitSettings() const { return units_; }
    const UnitSetting* Find(AD_TYPE t) const {
      auto it = units_.find(t);
      return it == units_.end() ? nullptr : &it->second;
    }
    const std::optional<std::string>& LineAppId() const { return line_; }
    const std::optional<std::string>& PangleAppId() const { return pangle_; }

   private:
    std::map<AD_TYPE, UnitSetting> units_;
    std::optional<std::string> line_;
    std::optional<std::string> pangle_;
  };

  // Null only after Init(AdSetting).
  const std::optional<std::string>& Mode() const { return mode_; }
  bool IsWritable() const { return writable_; }
  const std::shared_ptr<const AdSetting>& CustomSetting() const { return custom_; }
  bool IsReleaseMode() const { return IsNewReleaseMode() || IsOldReleaseMode(); }
  bool IsNewReleaseMode() const { return mode_ && *mode_ == "release"; }
  bool IsOldReleaseMode() const { return mode_ && *mode_ == "release_old"; }
  // The set for the current mode and platform, evaluated at every use.
  const AdSetting* CurrentSetting() const;

  // One initialisation only: a null mode logs the fault and fails.
  bool Init(const std::optional<std::string>& mode);
  bool Init(std::shared_ptr<const AdSetting> setting);

  static const AdSetting& RelSetting_And();
  static const AdSetting& RelSetting_iOS();
  static const AdSetting& DevSetting_And();
  static const AdSetting& DevSetting_iOS();
  static const AdSetting& EditorSetting();

  // The app's production units, per platform: reward, interstitial, banner.
  // Takes effect for sets built after the call (they are built once, on
  // first use).
  struct ReleaseUnits {
    std::string reward, interstitial, banner;
  };
  static void SetReleaseUnitIds(const ReleaseUnits& android, const ReleaseUnits& ios);

  static constexpr const char* kNullModeError = "mode設定 null は使用できません。最低でも空文字を使用してください。";

 private:
  std::optional<std::string> mode_ = std::string("develop");
  bool writable_ = true;
  std::shared_ptr<const AdSetting> custom_;
};

}  // namespace heist
