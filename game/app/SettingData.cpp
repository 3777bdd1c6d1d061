#include "game/app/SettingData.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "game/app/ConnectionRequest.h"
#include "game/app/GlobalObject.h"
#include "game/app/NetManager.h"
#include "game/app/RemoteHost.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace heist {

const FieldList& SettingData::Fields() {
  static const FieldList fields(&SettingData::data, &SettingData::download_url, &SettingData::current_json,
                                &SettingData::state);
  return fields;
}

void SettingData::Download() {
  if (state != STATE::NONE) return;
  download_url = RemoteHost::Url(engine().application(), kSettingPath);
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
  std::vector<std::string> warnings;
  std::optional<SETTING_DATA> parsed = Parse(current_json, &error, &warnings);
  for (const std::string& w : warnings) Log::Warning("remote settings {}: {}", download_url, w);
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

namespace {

// One key read on its own, so a wrong-typed key costs only that key: it
// keeps its default and the slip is reported, the rest of the document
// still applies. One editing slip on the host must not send every player
// to the error scene.
class KeyReader {
 public:
  KeyReader(const Json& doc, std::vector<std::string>* warnings) : doc_(doc), warnings_(warnings) {}

  template <typename T>
  void Read(const char* key, T& out) {
    JsonFields f(doc_);
    T value = out;
    f.Field(key, value);
    if (f.ok()) out = std::move(value);
    else Warn(f.error());
  }

  // An integral number written as 3.0 is the integer 3; 3.5 is wrong-typed.
  void Read(const char* key, int& out) {
    const Json* raw = JsonFields(doc_).Raw(key);
    if (raw && raw->is_number_float()) {
      double v = raw->get<double>();
      if (std::trunc(v) == v && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        out = static_cast<int>(v);
        return;
      }
      Warn(fmt::format("field '{}': expected an integer, got {}", key, raw->dump()));
      return;
    }
    Read<int>(key, out);
  }

 private:
  void Warn(const std::string& why) {
    if (warnings_) warnings_->push_back(why + "; the default is kept");
  }

  const Json& doc_;
  std::vector<std::string>* warnings_;
};

}  // namespace

std::optional<SETTING_DATA> SettingData::Parse(const std::string& text, std::string* error,
                                               std::vector<std::string>* warnings) {
  std::string parse_error;
  // A key written twice keeps its last value, so the one the editor meant
  // may be the one lost: say so.
  std::optional<Json> json = ParseJson(text, &parse_error, warnings);
  if (!json) {
    if (error) *error = parse_error;
    return std::nullopt;
  }
  if (!json->is_object()) {
    if (error) *error = fmt::format("expected an object, got {}", json->type_name());
    return std::nullopt;
  }
  KeyReader f(*json, warnings);
  SETTING_DATA d;
  f.Read("mode", d.mode);
  f.Read("no_ad_stage_index", d.no_ad_stage_index);
  f.Read("next_ad_reword", d.next_ad_reword);
  f.Read("next_ad_interstitial", d.next_ad_interstitial);
  f.Read("ad_banner", d.ad_banner);
  f.Read("gameover_nextstage_ad_count", d.gameover_nextstage_ad_count);
  f.Read("review_stage_index", d.review_stage_index);
  f.Read("apple_id", d.apple_id);
  f.Read("line_add_friend_url", d.line_add_friend_url);
  f.Read("nuv_applist_url_jp", d.nuv_applist_url_jp);
  f.Read("nuv_applist_url_en", d.nuv_applist_url_en);
  f.Read("share_text_jp", d.share_text_jp);
  f.Read("share_url_jp", d.share_url_jp);
  f.Read("share_text_en", d.share_text_en);
  f.Read("share_url_en", d.share_url_en);
  f.Read("enable_line", d.enable_line);
  f.Read("enable_share", d.enable_share);
  f.Read("enable_nuvweb", d.enable_nuvweb);
  f.Read("enable_nuvMenu", d.enable_nuvMenu);
  f.Read("banner_no", d.banner_no);
  f.Read("banner_url_android", d.banner_url_android);
  f.Read("banner_url_ios", d.banner_url_ios);
  return d;
}

}  // namespace heist
