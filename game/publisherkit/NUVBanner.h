#pragma once
// The cross-promotion banner strip of the result screens: the banners the
// loader made (in settings order, each with its store link), one shown at a
// time, the next one each time the strip is shown. A tap on the strip opens
// the shown banner's link through the engine's link opener (web addresses
// only, never through a shell).
//
// Its hierarchy: "Canvas" (shown with the strip) / "Size" (the tap area,
// a Button) / "BannerRoot" (one image object per banner, named after it).
//
// Prefab fields: "button" (child path of the tap Button).
#include "game/ui/SimpleUIBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace heist {

class NUVBanner : public ComponentOf<NUVBanner, SimpleUIBase> {
 public:
  static constexpr const char* kTypeName = "NUVBanner";
  // The object both banner components sit on, registered as a global object.
  static constexpr const char* kObjectName = "NUVBanner";
  // Its template, with the loader and the strip.
  static constexpr const char* kTemplatePath = "publisherkit/NUVBanner";

  struct BannerInfo {
    int32_t index = -1;  // not used
    std::string banner_name;
    std::string link_url;
  };

  std::string banner_node_name;
  std::string banner_link_url;
  std::vector<BannerInfo> bannerInfoList;
  int32_t current_banner_index = -1;
  std::string button = "Canvas/Size";

  static const FieldList& Fields();

  // An instance of the template under `parent` (or a root of the active
  // scene), or none with one log line when the template is missing.
  static NUVBanner* Create(Engine& engine, Transform* parent = nullptr);

  // Nothing to index: the strip binds its one button itself.
  void Init() override {}
  void Step() override {}
  void Awake() override;

  // One entry per banner the loader on this object made, in settings order,
  // with the Android link when `b_android`, else the iOS one. A banner whose
  // link is no http or https address is left out with one log line.
  void CreateFromOnlineData(bool b_android);
  void AddBannerInfo(const std::string& banner_name, const std::string& link_url);
  void ClearBannerInfo();
  // Showing moves on to the next banner first.
  void SetVisibleBanner(bool b);
  bool IsVisibleBanner() const;
  void SetBanner();
  // Shows only the image object named `banner_name` (none when it is empty).
  void SetBannerLinkURL(const std::string& banner_name, const std::string& url);
  void SelectRandomBanner();
  // The strip's tap: opens the shown banner's link; `n` is not used.
  void OnSelectBanner(int n);

  // The link the remote settings' banner number selects: entry `banner_no`
  // of `urls`, or "" when the number is negative or beyond the list.
  static std::string RemoteBannerLink(int banner_no, const std::vector<std::string>& urls);
};

}  // namespace heist
