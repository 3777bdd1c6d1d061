/*
 * Opens the store's review page, either at once or after the adapter's confirmation. Request takes
 * the Android path; that path and the iOS one both end in OpenStorePage, which builds the address
 * with StoreReviewURL and hands it to the engine only when the id passes the check.
 */
#include "game/publisherkit/AppReviewRequester.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/publisherkit/AppReviewConfig.h"

#include <algorithm>
#include <cctype>

namespace heist {

AppReviewRequester* AppReviewRequester::CreateInstance(Engine& engine) {
  if (Insntace && !Insntace->destroyed()) return Insntace;
  GameObject* obj = engine.CreateGameObject(kObjectName);
  engine.scenes().DontDestroyOnLoad(obj);
  Insntace = obj->AddComponent<AppReviewRequester>();
  return Insntace;
}

void AppReviewRequester::OnDestroy() {
  // A requester can also be added outside CreateInstance, as AppReviewTemplate does; destroying
  // that one must not clear the pointer to the stand-alone one.
  if (Insntace == this) Insntace = nullptr;
}

void AppReviewRequester::Request(bool withOutConfirm, bool forceShow) { AndroidRequest(withOutConfirm); }

void AppReviewRequester::AndroidRequest(bool withOutConfirm) {
  if (withOutConfirm) {
    AndroidReview();
    return;
  }
  // The callback holds this, so the requester must live until the dialog is answered.
  if (Adapter) Adapter->ShowReviewConfirm([this] { AndroidReview(); });
}

void AppReviewRequester::AndroidReview() { OpenStorePage(); }

void AppReviewRequester::iOSRequest(bool withOutConfirm, bool forceShow) {
  if (!forceShow) return;
  if (withOutConfirm) {
    iOSOldReview();
    return;
  }
  if (Adapter) Adapter->ShowReviewConfirm([this] { iOSOldReview(); });
}

void AppReviewRequester::iOSOldReview() { OpenStorePage(); }

std::string AppReviewRequester::StoreReviewURL(const std::string& store_id) {
  const bool digits = !store_id.empty() && store_id.size() <= 20 &&
                      std::all_of(store_id.begin(), store_id.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return {};
  std::string url = iOSReviewURLTemplate;
  // The 3 is the length of "{0}". The template must contain that mark, or find returns npos and
  // replace throws.
  url.replace(url.find("{0}"), 3, store_id);
  return url;
}

void AppReviewRequester::OpenStorePage() {
  // Read on each opening, so an id replaced after this object was made still takes effect.
  const std::string url = StoreReviewURL(AppReviewConfig::iOSAppleStoreId);
  if (url.empty()) {
    Log::Warning("review: store id \"{}\" is not an App Store id (1 to 20 digits); the store page is not opened",
                 AppReviewConfig::iOSAppleStoreId);
    return;
  }
  Log::Debug("Share requested. " + url);
  engine().application().OpenURL(url);
}

}  // namespace heist
