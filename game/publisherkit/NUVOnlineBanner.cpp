/*
 * Loads the banners as a state machine that Update advances by at most one step a frame. Work that
 * ends later (a request, a coroutine) parks the machine in a _WAIT state, and its callback moves
 * the state on. Image bytes pass from the download phase to the setup phase through held_, keyed
 * by cache file path. Both phases walk the device language's list with an index and erase a record
 * that fails, so the same index then names the next one. FINISH and ERROR are both final.
 */
#include "game/publisherkit/NUVOnlineBanner.h"

#include "engine/core/Engine.h"
#include "engine/core/FileService.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/image/PngTexture.h"
#include "engine/ui/RawImage.h"
#include "game/app/ConnectionRequest.h"
#include "game/app/DataAccessUtil.h"
#include "game/app/GlobalObject.h"
#include "game/app/NetManager.h"
#include "game/app/RemoteHost.h"

#include <fmt/format.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

namespace heist {

namespace {

// The eight bytes that open a PNG stream; CheckPng compares them as a whole.
constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// Reads four bytes, highest first: 00 00 02 80 gives 640. The cast through unsigned char keeps
// bytes from 0x80 up from turning negative and spilling ones into the higher bits. There is no
// bounds check, so the caller must know that at + 4 lies within b.
uint32_t BigEndian32(std::string_view b, size_t at) {
  auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}

// A missing key is no error and leaves `out` empty, so a document may carry one language only.
// Anything of the wrong shape returns false; `out` may then hold the records read so far, which
// Parse throws away with its local result.
bool ReadList(const Json& doc, const char* key, std::vector<NUVOnlineBanner::BANNER_INFO>& out, std::string* error) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_array()) {
    *error = fmt::format("'{}' is not an array", key);
    return false;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& entry = (*it)[i];
    if (!entry.is_object()) {
      *error = fmt::format("'{}'[{}] is not an object", key, i);
      return false;
    }
    NUVOnlineBanner::BANNER_INFO info;
    JsonFields f(entry);
    f.Field("img_name", info.img_name);
    f.Field("img_url", info.img_url);
    f.Field("link_url_ios", info.link_url_ios);
    f.Field("link_url_android", info.link_url_android);
    f.Field("width", info.width);
    f.Field("height", info.height);
    // The fields are checked together after the last one. One bad record rejects the whole
    // document, unlike a well-formed record with unusable values, which DropUnusableBanners
    // removes alone.
    if (!f.ok()) {
      *error = fmt::format("'{}'[{}]: {}", key, i, f.error());
      return false;
    }
    out.push_back(std::move(info));
  }
  return true;
}

}  // namespace

const FieldList& NUVOnlineBanner::Fields() {
  static const FieldList fields("src_img", &NUVOnlineBanner::src_img, "copy_root", &NUVOnlineBanner::copy_root,
                                "setting_url", &NUVOnlineBanner::setting_url);
  return fields;
}

const std::vector<NUVOnlineBanner::BANNER_INFO>& NUVOnlineBanner::currentLangBannerList() const {
  return engine().application().systemLanguage() == SystemLanguage::Japanese ? setting_data.banner_list_ja
                                                                              : setting_data.banner_list_en;
}

// The list the loader walks and erases from. dl_index and img_index count in this list, so they
// mean nothing for the other language's.
std::vector<NUVOnlineBanner::BANNER_INFO>& NUVOnlineBanner::currentLangBannerList() {
  return engine().application().systemLanguage() == SystemLanguage::Japanese ? setting_data.banner_list_ja
                                                                              : setting_data.banner_list_en;
}

void NUVOnlineBanner::StartSetting(const std::string& _setting_url) {
  // A second run would copy every image again under the root, and the
  // answers still due to the first would move the second's indices.
  if (state != STATE::NONE) {
    Log::Warning("banner settings {}: the banner loader has already been started (state {}); not started again",
                 _setting_url, static_cast<int>(state));
    return;
  }
  // Kept beyond the request: it is also the base against which each image address is resolved, and
  // it names the document in the log lines.
  setting_url = _setting_url;
  state = STATE::START_SETTING;
}

// This replaces a setting_url that came from the prefab.
void NUVOnlineBanner::StartDefaultSetting() { StartSetting(RemoteHost::Url(engine().application(), kSettingPath)); }

void NUVOnlineBanner::Update() {
  switch (state) {
    case STATE::START_SETTING:
      state = STATE::DL_FILE;
      break;
    case STATE::DL_FILE:
      // The state is set before the call because DownloadSetting runs the callback at once when
      // there is no NetManager. Set afterwards, it would overwrite ERROR and the loader would wait
      // forever.
      state = STATE::DL_FILE_WAIT;
      DownloadSetting(setting_url, [this](const std::string& text) {
        // DownloadSetting has said why nothing came.
        setting_json = text;
        state = text.empty() ? STATE::ERROR : STATE::DL_FILE_END;
      });
      break;
    case STATE::DL_FILE_END: {
      std::string error;
      std::optional<SETTING_DATA> parsed = Parse(setting_json, &error);
      if (!parsed) {
        Fail("not a valid banner settings document: " + error);
        break;
      }
      setting_data = std::move(*parsed);
      // Must come before the first DL_IMG step: names become file paths there, and the index
      // should count only records worth fetching.
      DropUnusableBanners();
      dl_index = 0;
      state = STATE::DL_IMG;
      break;
    }
    case STATE::DL_IMG:
      StepDownloadImage();
      break;
    case STATE::SETUP_IMG_START:
      img_index = 0;
      state = STATE::SETUP_IMG;
      break;
    case STATE::SETUP_IMG:
      StepSetupImage();
      break;
    // NONE, the three _WAIT states, FINISH and ERROR have nothing to do per frame.
    default:
      break;
  }
}

// Checks only the device language's list, since the other one is never fetched. Names must be
// unique because the name alone decides the cache path and the held_ key: with names a, b, a the
// third record would show the first one's picture. One web link out of the two is enough to keep a
// record.
void NUVOnlineBanner::DropUnusableBanners() {
  std::vector<BANNER_INFO>& list = currentLangBannerList();
  std::set<std::string, std::less<>> seen;
  for (size_t i = 0; i < list.size();) {
    const BANNER_INFO& r = list[i];
    std::string why;
    if (!IsSafeImageName(r.img_name))
      why = fmt::format("image name '{}' is not letters, digits, '_' and '-' only", r.img_name);
    else if (!seen.insert(r.img_name).second)
      why = fmt::format("image name '{}' is used twice", r.img_name);
    else if (r.img_url.empty())
      // Read against the settings address it would name the settings folder.
      why = fmt::format("banner '{}' has no image address", r.img_name);
    else if (!Application::IsWebUrl(r.link_url_android) && !Application::IsWebUrl(r.link_url_ios))
      why = fmt::format("banner '{}' has no http or https link ('{}')", r.img_name, r.link_url_android);
    if (why.empty()) {
      ++i;
      continue;
    }
    // The index stays put after the erase, as the next record has moved into its place.
    Log::Warning("banner settings {}: {}; that banner is skipped", setting_url, why);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void NUVOnlineBanner::SkipBanner(int32_t index, const std::string& why) {
  std::vector<BANNER_INFO>& list = currentLangBannerList();
  Log::Warning("banner '{}' of {}: {}; that banner is skipped", list[static_cast<size_t>(index)].img_name, setting_url,
               why);
  // The name and path are read from the record before it is erased. References to list elements
  // held by the caller may dangle afterwards, so callers return straight away.
  held_.erase(ImageFilePath(list[static_cast<size_t>(index)]));
  list.erase(list.begin() + index);
}

// Handles the record at dl_index: a cached file that passes CheckPng is taken over within this
// step, otherwise a request goes out and the state waits for it. An index at the end of the list,
// which includes an empty list, leads on to setup.
void NUVOnlineBanner::StepDownloadImage() {
  std::vector<BANNER_INFO>& list = currentLangBannerList();
  if (dl_index >= static_cast<int32_t>(list.size())) {
    state = STATE::SETUP_IMG_START;
    return;
  }
  const BANNER_INFO& r = list[static_cast<size_t>(dl_index)];
  const std::string file = ImageFilePath(r);
  std::error_code ec;
  // With an error_code the call does not throw; a path that cannot be examined counts as absent
  // and goes to the download.
  if (std::filesystem::exists(file, ec)) {
    std::string error;
    std::optional<std::string> bytes = FileService::ReadFile(file, &error, kMaxImageBytes);
    // A file that is there but unreadable costs the banner without a download; only one that reads
    // and then fails CheckPng is fetched again.
    if (!bytes) {
      SkipBanner(dl_index, fmt::format("cached image {} cannot be read: {}", file, error));
      return;
    }
    const std::string fault = CheckPng(*bytes);
    if (fault.empty()) {
      held_[file] = std::move(*bytes);
      ++dl_index;
      return;
    }
    // A cache file that is no whole PNG is not worth keeping: fetch it again.
    Log::Warning("cached banner image {}: {}; downloading it again", file, fault);
    // A failed removal is ignored, since a successful download writes to the same path anyway.
    std::filesystem::remove(file, ec);
  }
  const std::string url = RemoteHost::Resolve(setting_url, r.img_url);
  if (url.empty()) {
    SkipBanner(dl_index, fmt::format("image address '{}' is no address the host may lead to", r.img_url));
    return;
  }
  // Set before the call for the same reason as in DL_FILE: without a NetManager the callback has
  // already set ERROR when DownloadImage returns.
  state = STATE::DL_IMG_WAIT;
  DownloadImage(url, file, [this](ImageResult result) {
    if (result == ImageResult::Failed) {
      state = STATE::ERROR;
      return;
    }
    // With A, B, C and dl_index 1, storing B moves the index to 2, while skipping B leaves A, C
    // with index 1 now naming C. Either way the next step takes C.
    if (result == ImageResult::Stored) ++dl_index;
    else currentLangBannerList().erase(currentLangBannerList().begin() + dl_index);
    state = STATE::DL_IMG;
  });
}

// Sets up one banner at a time, and the next starts only after the callback has restored
// SETUP_IMG. A list that is empty or has lost all its records still ends in FINISH, so IsReady()
// does not promise that a banner exists.
void NUVOnlineBanner::StepSetupImage() {
  std::vector<BANNER_INFO>& list = currentLangBannerList();
  if (img_index >= static_cast<int32_t>(list.size())) {
    held_.clear();
    state = STATE::FINISH;
    return;
  }
  const BANNER_INFO& r = list[static_cast<size_t>(img_index)];
  state = STATE::SETUP_IMG_WAIT;
  InitImage(r.img_name, ImageFilePath(r), r.width, r.height, [this](bool ok) {
    if (ok) ++img_index;
    else currentLangBannerList().erase(currentLangBannerList().begin() + img_index);
    state = STATE::SETUP_IMG;
  });
}

void NUVOnlineBanner::DownloadSetting(const std::string& url, std::function<void(const std::string&)> callback) {
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  NetManager* net = core ? core->gameObject()->GetComponent<NetManager>() : nullptr;
  if (!net) {
    // Start-up would otherwise wait for an answer that can never come.
    Log::Error("banner settings {}: no NetManager on \"SystemCore\" to send the request", url);
    callback("");
    return;
  }
  // The lambda holds only a weak_ptr to alive_, so the request does not prolong it. The test has
  // to come before cb, which captured the component's this pointer.
  net->AddRequest(ConnectionRequest::CreateGetRequest(
      url, [alive = std::weak_ptr<int>(alive_), url, cb = std::move(callback)](
               const std::optional<std::string>& error_str, ConnectionRequest& request) {
        if (alive.expired()) return;
        std::string text = error_str ? std::string() : request.response.value_or("");
        if (error_str) Log::Error("banner settings {}: {}", url, *error_str);
        else if (text.empty()) Log::Error("banner settings {}: empty response", url);
        cb(text);
      }));
}

void NUVOnlineBanner::DownloadImage(const std::string& url, const std::string& file_path,
                                    std::function<void(ImageResult)> callback) {
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  NetManager* net = core ? core->gameObject()->GetComponent<NetManager>() : nullptr;
  if (!net) {
    Log::Error("banner image {}: no NetManager on \"SystemCore\" to send the request", url);
    callback(ImageResult::Failed);
    return;
  }
  auto on_done = [this, alive = std::weak_ptr<int>(alive_), url, file_path, cb = std::move(callback)](
                     const std::optional<std::string>& error_str, ConnectionRequest& request) {
    if (alive.expired()) return;
    if (error_str) {
      // The host answered that it has no such image: only that banner is
      // lost. No answer at all is a failed download.
      const bool answered = request.responseCode >= 400;
      if (answered) Log::Warning("banner image {}: {}; that banner is skipped", url, *error_str);
      else Log::Error("banner image {}: {}", url, *error_str);
      cb(answered ? ImageResult::Skipped : ImageResult::Failed);
      return;
    }
    std::string bytes = request.response.value_or("");
    // Checked before writing, so a body that is no PNG, such as an error page sent with a success
    // status, does not reach the cache.
    const std::string fault = CheckPng(bytes);
    if (!fault.empty()) {
      Log::Warning("banner image {}: {}; that banner is skipped", url, fault);
      cb(ImageResult::Skipped);
      return;
    }
    std::string error;
    // The write must precede the move into held_, which empties `bytes`. A failed write does not
    // change the result.
    if (!FileService::WriteFileAtomic(file_path, bytes, &error))
      Log::Error("banner image {}: cannot write the cache file {}: {}; shown this run only", url, file_path, error);
    held_[file_path] = std::move(bytes);
    cb(ImageResult::Stored);
  };
  net->AddRequest(ConnectionRequest::CreateGetRequest(url, std::move(on_done)));
}

// The texture takes the image's own size, so the size the settings announce
// (w x h) is not needed.
void NUVOnlineBanner::InitImage(const std::string& img_name, const std::string& file_path, int /*w*/, int /*h*/,
                                std::function<void(bool)> callback) {
  StartCoroutine(RunInitImage(img_name, file_path, std::move(callback)));
}

// The parameters are taken by value because the coroutine can outlive the caller's strings, and
// the callback may erase the very record they came from.
Task NUVOnlineBanner::RunInitImage(std::string img_name, std::string file_path, std::function<void(bool)> callback) {
  auto* src = FindComponent<RawImage>(src_img);
  Transform* root = transform()->Find(copy_root);
  bool ok = false;
  // This fault is in the prefab, not the image, so the cache file stays. It drops every banner in
  // turn and the loader still finishes, with an empty list.
  if (!src || !root) {
    Log::Error("banner '{}': no banner image template at '{}' or no root at '{}'", img_name, src_img, copy_root);
  } else {
    // Every image reaching here was read and checked in DL_IMG; the file is
    // only the fallback for a caller that skipped that step.
    std::string bytes, error;
    // Moved out and erased at once, so the compressed bytes are not kept beside the decoded
    // texture until the end.
    if (auto it = held_.find(file_path); it != held_.end()) {
      bytes = std::move(it->second);
      held_.erase(it);
    } else {
      bytes = FileService::ReadFile(file_path, &error, kMaxImageBytes).value_or("");
    }
    // A read error is kept as the reason rather than replaced by "not a PNG image". The check
    // comes before decoding so that a picture with huge sides is refused before its pixels are
    // unpacked.
    if (error.empty()) error = CheckPng(bytes);
    TexturePtr texture = error.empty() ? DecodeImageBytes(bytes, error) : nullptr;
    if (!texture) {
      Log::Warning("banner '{}' of {}: image {}: {}; that banner is skipped", img_name, setting_url, file_path, error);
      // The header check passes a PNG cut short or corrupt inside; kept, it
      // would be taken from the cache on every later run and never shown.
      std::error_code ec;
      std::filesystem::remove(file_path, ec);
    } else {
      texture->name = file_path;
      GameObject* copy = engine().Instantiate(*src->gameObject(), root);
      copy->SetName(img_name);
      // The copy stays inactive; the loader only prepares it and does not show it.
      copy->SetActive(false);
      // The copy has a RawImage because the template was found through its own.
      copy->GetComponent<RawImage>()->texture = std::move(texture);
      ok = true;
    }
  }
  // The state has moved on before the wait, and nothing is left to do after it; the co_await is
  // what makes this function a coroutine.
  callback(ok);
  co_await NextFrame{};
}

// For failures nobody has logged yet; the download callbacks set ERROR directly because their
// cause is already in the log.
void NUVOnlineBanner::Fail(const std::string& why) {
  state = STATE::ERROR;
  Log::Error("banner settings {}: {}", setting_url, why);
}

// `error` may be null, in which case the message goes to a local string. An object with neither
// list is valid and yields two empty ones.
std::optional<NUVOnlineBanner::SETTING_DATA> NUVOnlineBanner::Parse(const std::string& text, std::string* error) {
  std::string local;
  std::string* err = error ? error : &local;
  std::optional<Json> json = ParseJson(text, err);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    *err = fmt::format("expected an object, got {}", json->type_name());
    return std::nullopt;
  }
  SETTING_DATA d;
  if (!ReadList(*json, "banner_list_ja", d.banner_list_ja, err)) return std::nullopt;
  if (!ReadList(*json, "banner_list_en", d.banner_list_en, err)) return std::nullopt;
  return d;
}

// Dots and slashes are refused, so "promo_1" passes and "../x" does not, which keeps ImageFilePath
// inside its folder. The cast is needed because isalnum is undefined for negative char values.
bool NUVOnlineBanner::IsSafeImageName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

// Looks at the header only: 8 signature bytes, 4 of chunk length, "IHDR" at 12, width at 16 and
// height at 20, 24 bytes in all. The length test must come first, as substr throws past the end
// and BigEndian32 does not check. A side of 4096 passes; 0 or 4097 does not. Damage further in
// shows up only when decoding.
std::string NUVOnlineBanner::CheckPng(std::string_view bytes) {
  if (bytes.size() < 24 || bytes.substr(0, 8) != kPngSignature || bytes.substr(12, 4) != "IHDR")
    return "not a PNG image";
  if (bytes.size() > kMaxImageBytes)
    return fmt::format("image of {} bytes is larger than {} bytes", bytes.size(), kMaxImageBytes);
  const uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide)
    return fmt::format("image of {} x {} pixels is beyond {} x {}", w, h, kMaxImageSide, kMaxImageSide);
  return "";
}

// Depends on the name alone, so a picture changed on the host under an old name is not fetched
// while the cached file still passes CheckPng.
std::string NUVOnlineBanner::ImageFilePath(const BANNER_INFO& info) const {
  return DataAccessUtil::ToAppPath(engine(), info.img_name + ".png");
}

}  // namespace heist
