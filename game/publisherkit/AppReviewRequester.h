#pragma once
// Opens the app's review page in the store, after the adapter's
// confirmation unless told to skip it. Links open through the engine's
// link opener, which takes web addresses only and never runs a shell: the
// store's own "market:" scheme is no web address, so the review opens on
// the store's web page for the App Store id.
#include "engine/core/Component.h"
#include "game/publisherkit/IAppReviewRequesterAdapter.h"

#include <string>

namespace heist {

class AppReviewRequester : public ComponentOf<AppReviewRequester> {
 public:
  static constexpr const char* kTypeName = "AppReviewRequester";
  static constexpr const char* iOSReviewURLTemplate = "https://apps.apple.com/app/id{0}?action=write-review";
  static constexpr const char* kObjectName = "AppReviewRequester";

  // The stand-alone requester (no adapter), made by CreateInstance.
  static inline AppReviewRequester* Insntace = nullptr;

  IAppReviewRequesterAdapter* Adapter = nullptr;

  // Makes the object that survives scene loads, when no live one exists.
  static AppReviewRequester* CreateInstance(Engine& engine);

  // On this platform: AndroidRequest(withOutConfirm).
  void Request(bool withOutConfirm, bool forceShow);
  // At once with `withOutConfirm`, else through the adapter; without an
  // adapter nothing happens.
  void AndroidRequest(bool withOutConfirm);
  void AndroidReview();
  // The iOS path: nothing unless `forceShow`.
  void iOSRequest(bool withOutConfirm, bool forceShow);
  void iOSOldReview();

  // The template with the store id in place of "{0}", or empty when the id
  // is not 1 to 20 digits: it comes from the remote settings and must not
  // be able to change the address's host, path or query.
  static std::string StoreReviewURL(const std::string& store_id);

  void OnDestroy() override;

 private:
  // Logs "Share requested. <address>" and opens it; a bad id opens nothing.
  void OpenStorePage();
};

}  // namespace heist
