/*
 * Keeps a list of banners and rotates through it. Create places the template, CreateFromOnlineData
 * fills the list from the loader on the same object, and SetVisibleBanner steps to the next entry
 * and shows the canvas. SetBannerLinkURL stores the name and link of the entry together, and a tap
 * opens the stored link, so the picture and its target change as a pair.
 */
#include "game/publisherkit/NUVBanner.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "game/publisherkit/NUVOnlineBanner.h"

namespace heist {

const FieldList& NUVBanner::Fields() {
  static const FieldList fields("button", &NUVBanner::button, &NUVBanner::banner_node_name,
                                &NUVBanner::banner_link_url, &NUVBanner::bannerInfoList,
                                &NUVBanner::current_banner_index);
  return fields;
}

NUVBanner* NUVBanner::Create(Engine& engine, Transform* parent) {
  AssetPtr asset = AssetLoader::Of(engine).LoadNow(kTemplatePath);
  const TemplateAsset* t = asset ? asset->As<TemplateAsset>() : nullptr;
  NUVBanner* banner = t && t->gameObject() ? engine.Instantiate(*t->gameObject(), parent)->GetComponent<NUVBanner>()
                                           : nullptr;
  if (!banner) Log::Error("banner: no banner template with NUVBanner at '{}'", kTemplatePath);
  return banner;
}

void NUVBanner::Awake() {
  SimpleUIBase::Awake();
  if (auto* b = FindComponent<Button>(button)) b->AddListener([this] { OnSelectBanner(0); });
  else Log::Error("banner '{}': no tap button at '{}'", gameObject()->name(), button);
}

// Appends to the list, so a refill needs ClearBannerInfo first or the entries are doubled.
void NUVBanner::CreateFromOnlineData(bool b_android) {
  auto* online = GetComponent<NUVOnlineBanner>();
  if (!online) {
    Log::Error("banner '{}': no NUVOnlineBanner beside it; no banners", gameObject()->name());
    return;
  }
  for (const NUVOnlineBanner::BANNER_INFO& r : online->currentLangBannerList()) {
    const std::string& link = b_android ? r.link_url_android : r.link_url_ios;
    if (!Application::IsWebUrl(link)) {
      Log::Warning("banner '{}' of {}: link '{}' is not an http or https address; that banner is skipped",
                   r.img_name, online->setting_url, link);
      continue;
    }
    AddBannerInfo(r.img_name, link);
  }
}

void NUVBanner::AddBannerInfo(const std::string& banner_name, const std::string& link_url) {
  bannerInfoList.push_back({-1, banner_name, link_url});
}

// The index is kept, so the rotation goes on after a refill: with index 4 and a new list of 3,
// SetBanner shows (4 + 1) % 3 = 2.
void NUVBanner::ClearBannerInfo() { bannerInfoList.clear(); }

void NUVBanner::SetVisibleBanner(bool b) {
  // The banner is switched before the canvas appears. Each call with true advances the rotation,
  // even when the strip is already visible.
  if (b) SetBanner();
  if (Transform* canvas = transform()->Find("Canvas")) canvas->gameObject().SetActive(b);
}

bool NUVBanner::IsVisibleBanner() const {
  Transform* canvas = transform()->Find("Canvas");
  return canvas && canvas->gameObject().activeSelf();
}

// With three banners the index runs -1, 0, 1, 2, 0. An empty list leaves the index, picture and
// link as they were.
void NUVBanner::SetBanner() {
  if (bannerInfoList.empty()) return;
  const auto n = static_cast<int32_t>(bannerInfoList.size());
  // A negative index (never shown) starts at the first banner.
  current_banner_index = (current_banner_index < 0 ? 0 : (current_banner_index + 1) % n);
  const BannerInfo& info = bannerInfoList[static_cast<size_t>(current_banner_index)];
  SetBannerLinkURL(info.banner_name, info.link_url);
}

void NUVBanner::SetBannerLinkURL(const std::string& banner_name, const std::string& url) {
  banner_node_name = banner_name;
  banner_link_url = url;
  Transform* root = transform()->Find("Canvas/Size/BannerRoot");
  if (!root) return;
  // A name that matches no child hides every image, while the link is still stored and the root
  // stays active.
  for (const auto& child : root->children()) child->SetActive(child->name() == banner_name);
  root->gameObject().SetActive(!banner_name.empty());
}

// Sets only the index; SetBanner steps past it before showing. With 3 banners a draw of 200 gives
// 200 % 3 = 2, and the next one shown is 0.
void NUVBanner::SelectRandomBanner() {
  if (bannerInfoList.empty()) return;
  const int n = static_cast<int>(bannerInfoList.size());
  current_banner_index = Random::Range(0, 100 * n) % n;
}

void NUVBanner::OnSelectBanner(int /*n*/) {
  // The stored link is empty until a banner has been set.
  if (banner_link_url.empty()) {
    Log::Info("banner tapped with no link set");
    return;
  }
  engine().application().OpenURL(banner_link_url);
}

std::string NUVBanner::RemoteBannerLink(int banner_no, const std::vector<std::string>& urls) {
  if (banner_no < 0 || static_cast<size_t>(banner_no) >= urls.size()) return "";
  return urls[static_cast<size_t>(banner_no)];
}

}  // namespace heist
