#include "game/app/SettingData.h"

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "game/app/ConnectionRequest.h"
#include "game/app/GlobalObject.h"
#include "game/app/NetManager.h"
#include "game/app/RemoteHost.h"

namespace heist {

const FieldList& SettingData::Fields() {
  static const FieldList fields(&SettingData::data, &SettingData::download_url, &SettingData::current_json,
                                &SettingData::state);
  return fields;
}

void SettingData::Download() {
  if (state != STATE::NONE) return;
  download_url = RemoteHost::Url(kSettingPath);
  current_json = "";
  state = STATE::DOWNLOADING;
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  NetManager* net = core ? core->gameObject()->GetComponent<NetManager>() : nullptr;
  if (!net) {
    // Start-up would otherwise wait for an answer that can never come.
    Fail("no NetManager on \"SystemCore\" to send the request");
    return;
  }
  auto alive = std::weak_ptr<int>(alive_);
  net->AddRequest(ConnectionRequest::CreateGetRequest(
      download_url, [this, alive](const std::optional<std::string>& error_str, ConnectionRequest& request) {
        if (!alive.expired()) CallbackDownload(error_str, request);
      }));
}

void SettingData::CallbackDownload(const std::optional<std::string>& error_str, ConnectionRequest& request) {
  if (error_str) {
    Fail(*error_str);
    return;
  }
  current_json = request.response.value_or("");
  std::string error;
  std::optional<SETTING_DATA> parsed = Parse(current_json, &error);
  if (!parsed) {
    // A record that is not there must never read as a success.
    Fail("not a valid settings document: " + error);
    return;
  }
  data = std::move(parsed);
  state = STATE::DOWNLOAD_SUCCESSED;
  if (data->mode == kForceErrorMode) state = STATE::DOWNLOAD_FAILED;
  Log::Debug("mode:" + data->mode);
}

void SettingData::Fail(const std::string& why) {
  state = STATE::DOWNLOAD_FAILED;
  Log::Error("remote settings {}: {}", download_url, why);
}

SettingData::AD_TYPE SettingData::GetStageAdType(int _stage_index) const {
  if (!data) return AD_TYPE::NONE;
  const SETTING_DATA& d = *data;
  if (_stage_index < d.no_ad_stage_index) return AD_TYPE::NONE;
  // 64-bit so extreme remote values cannot overflow the cycle arithmetic.
  int64_t p = int64_t{d.next_ad_reword} + d.next_ad_interstitial;
  if (p < 1) return AD_TYPE::NONE;
  int64_t r = (int64_t{_stage_index} - d.no_ad_stage_index) % p;
  return r < d.next_ad_interstitial ? AD_TYPE::Interstitial : AD_TYPE::Reword;
}

std::optional<SETTING_DATA> SettingData::Parse(const std::string& text, std::string* error) {
  std::string parse_error;
  std::optional<Json> json = ParseJson(text, &parse_error);
  if (!json) {
    if (error) *error = parse_error;
    return std::nullopt;
  }
  JsonFields f(*json);
  SETTING_DATA d;
  f.Field("mode", d.mode);
  f.Field("no_ad_stage_index", d.no_ad_stage_index);
  f.Field("next_ad_reword", d.next_ad_reword);
  f.Field("next_ad_interstitial", d.next_ad_interstitial);
  f.Field("ad_banner", d.ad_banner);
  f.Field("gameover_nextstage_ad_count", d.gameover_nextstage_ad_count);
  f.Field("review_stage_index", d.review_stage_index);
  f.Field("apple_id", d.apple_id);
  f.Field("line_add_friend_url", d.line_add_friend_url);
  f.Field("nuv_applist_url_jp", d.nuv_applist_url_jp);
  f.Field("nuv_applist_url_en", d.nuv_applist_url_en);
  f.Field("share_text_jp", d.share_text_jp);
  f.Field("share_url_jp", d.share_url_jp);
  f.Field("share_text_en", d.share_text_en);
  f.Field("share_url_en", d.share_url_en);
  f.Field("enable_line", d.enable_line);
  f.Field("enable_share", d.enable_share);
  f.Field("enable_nuvweb", d.enable_nuvweb);
  f.Field("enable_nuvMenu", d.enable_nuvMenu);
  f.Field("banner_no", d.banner_no);
  f.Field("banner_url_android", d.banner_url_android);
  f.Field("banner_url_ios", d.banner_url_ios);
  if (!f.ok()) {
    if (error) *error = f.error();
    return std::nullopt;
  }
  return d;
}

}  // namespace heist
