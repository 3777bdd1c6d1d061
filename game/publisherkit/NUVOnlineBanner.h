#pragma once
// Downloads the cross-promotion banners at start-up: the banner settings
// document from the maker's file host, then each image of the device
// language's list (once: images are cached as "<data dir>/<img_name>.png"
// and taken from there on later runs), and turns every image into a copy
// of the banner image template under the banner root. Start-up starts it
// and waits for IsReady() or IsError().
//
// A banner that cannot be shown (a name that is no safe file name, an
// image the host does not have, bytes that are no PNG or too large, a
// cached file that cannot be read) is dropped from the list with one log
// line; only a settings document that cannot be had or read, or an image
// transfer that fails outright, ends in ERROR.
//
// Prefab fields: "src_img" (child path of the banner image template, a
// RawImage), "copy_root" (child path of the node the copies go under),
// "setting_url".
#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

class NUVOnlineBanner : public ComponentOf<NUVOnlineBanner> {
 public:
  static constexpr const char* kTypeName = "NUVOnlineBanner";
  static constexpr const char* kSettingPath = "marblo/banner_setting112.json";
  // A banner is a few tens of kilobytes; anything far beyond is no banner
  // and is not decoded (a small file can still claim a huge picture, so the
  // picture's size is checked before decoding too).
  static constexpr size_t kMaxImageBytes = size_t{4} << 20;
  static constexpr int kMaxImageSide = 4096;
  static constexpr size_t kMaxNameLength = 100;

  enum class STATE : int32_t {
    NONE = 0,
    START_SETTING = 1,
    DL_FILE = 2,
    DL_FILE_WAIT = 3,
    DL_FILE_END = 4,
    DL_IMG = 5,
    DL_IMG_WAIT = 6,
    SETUP_IMG_START = 7,
    SETUP_IMG = 8,
    SETUP_IMG_WAIT = 9,
    FINISH = 10,
    ERROR = 11,
  };

  struct BANNER_INFO {
    std::string img_name;
    std::string img_url;
    std::string link_url_ios;
    std::string link_url_android;
    int32_t width = 0;
    int32_t height = 0;
  };
  struct SETTING_DATA {
    std::vector<BANNER_INFO> banner_list_ja;
    std::vector<BANNER_INFO> banner_list_en;
  };

  // How one image fetch ended.
  enum class ImageResult { Stored, Skipped, Failed };

  std::string src_img = "Canvas/Size/BannerImage";
  std::string copy_root = "Canvas/Size/BannerRoot";
  std::string setting_url;
  SETTING_DATA setting_data;
  int32_t dl_index = -1;
  int32_t img_index = -1;
  STATE state = STATE::NONE;
  std::string setting_json;

  static const FieldList& Fields();

  // banner_list_ja on a Japanese device, banner_list_en on any other.
  const std::vector<BANNER_INFO>& currentLangBannerList() const;
  std::vector<BANNER_INFO>& currentLangBannerList();

  // The loader runs once: started again (running or ended) it logs and
  // keeps its state.
  void StartSetting(const std::string& _setting_url);
  // StartSetting with the settings document on the configured file host.
  void StartDefaultSetting();
  bool IsReady() const { return state == STATE::FINISH; }
  bool IsError() const { return state == STATE::ERROR; }

  void Update() override;

  // GET `url`; `callback` gets the body, or "" after any failure.
  void DownloadSetting(const std::string& url, std::function<void(const std::string&)> callback);
  // GET `url`; a PNG within the limits is written to `file_path` (and kept
  // for this run even when the write fails). Skipped: the host answered
  // with an error status, or the bytes are no usable PNG; Failed: the
  // transfer itself failed. Nothing is written unless Stored.
  void DownloadImage(const std::string& url, const std::string& file_path, std::function<void(ImageResult)> callback);
  // Copies the template image under the root as `img_name`, showing the
  // image of `file_path` (its own size replaces w x h); false and one log
  // line when the image cannot be had.
  void InitImage(const std::string& img_name, const std::string& file_path, int w, int h,
                 std::function<void(bool)> callback);

  // The document as a record, or none with `error` saying what is wrong.
  static std::optional<SETTING_DATA> Parse(const std::string& text, std::string* error);
  // Letters, digits, '_' and '-' only (1 to kMaxNameLength): a name that is
  // safe as a file name and as an object name.
  static bool IsSafeImageName(std::string_view name);
  // "" when `bytes` are a PNG within the size limits, else what is wrong.
  static std::string CheckPng(std::string_view bytes);
  // "<data dir>/<img_name>.png".
  std::string ImageFilePath(const BANNER_INFO& info) const;

 private:
  void StepDownloadImage();
  void StepSetupImage();
  // Drops records that can never be shown, one log line each.
  void DropUnusableBanners();
  void SkipBanner(int32_t index, const std::string& why);
  void Fail(const std::string& why);
  Task RunInitImage(std::string img_name, std::string file_path, std::function<void(bool)> callback);
  // Banner bytes held for this run, by cache file path (a fresh download or a
  // checked cache file), so nothing is read twice and a failed cache write
  // still shows the banner.
  std::map<std::string, std::string, std::less<>> held_;
  // Responses that arrive after this component is gone are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace heist
