#pragma once
// The remote settings of the run: one JSON document fetched once at
// start-up from the maker's file host and kept as a SETTING_DATA record.
// Start-up waits for the download and shows the error scene when it fails,
// so everything after it may read the record without checks.
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace heist {

class ConnectionRequest;

class SettingData : public ComponentOf<SettingData> {
 public:
  static constexpr const char* kTypeName = "SettingData";
  static constexpr const char* kSettingPath = "marblo/setting_112.json";
  static constexpr const char* kForceErrorMode = "fource error";
  // The product's own store id, handed to the review prompt.
  static constexpr const char* kProductAppleId = "1513860712";

  enum class STATE : int32_t { NONE = 0, DOWNLOADING = 1, DOWNLOAD_SUCCESSED = 2, DOWNLOAD_FAILED = 3, INVALID = 4 };
  enum class AD_TYPE : int32_t { NONE = 0, Reword = 1, Interstitial = 2 };

  // One field per key of the settings document; a missing key keeps its default.
  struct SETTING_DATA {
    std::string mode;
    int no_ad_stage_index = 0;
    int next_ad_reword = 0;
    int next_ad_interstitial = 0;
    int ad_banner = 0;
    int gameover_nextstage_ad_count = 0;
    int review_stage_index = 16;
    std::string apple_id = kProductAppleId;
    std::string line_add_friend_url;
    std::string nuv_applist_url_jp;
    std::string nuv_applist_url_en;
    std::string share_text_jp;
    std::string share_url_jp;
    std::string share_text_en;
    std::string share_url_en;
    bool enable_line = true;
    bool enable_share = true;
    bool enable_nuvweb = true;
    bool enable_nuvMenu = true;
    int banner_no = -1;
    std::vector<std::string> banner_url_android;
    std::vector<std::string> banner_url_ios;
  };

  // A clone keeps the values but not the pending download.
  static const FieldList& Fields();

  // Once per run (only from NONE): queue the GET of the settings document.
  void Download();
  void CallbackDownload(const std::optional<std::string>& error_str, ConnectionRequest& request);
  AD_TYPE GetStageAdType(int _stage_index) const;

  // The document as a record, or none with `error` saying what was wrong
  // (not JSON, or not an object). A key of the wrong type keeps its default
  // and adds one line to `warnings` naming the key.
  static std::optional<SETTING_DATA> Parse(const std::string& text, std::string* error,
                                           std::vector<std::string>* warnings = nullptr);

  STATE State() const { return state; }
  const std::optional<SETTING_DATA>& Data() const { return data; }

  std::optional<SETTING_DATA> data;
  std::string download_url;
  std::string current_json;
  STATE state = STATE::NONE;

 private:
  void Fail(const std::string& why);
  // Responses that arrive after this component is gone are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

using SETTING_DATA = SettingData::SETTING_DATA;

}  // namespace heist
