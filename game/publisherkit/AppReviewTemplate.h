#pragma once
// The kit's ready-made review adapter: its own yes/no dialog
// ("publisherkit/ReviewCanvas") and a marker file that makes the request
// once per installation. The file "<data dir>/NUVCollecting/Review/
// fhjklgrhtjyd" holds EnableValue, with no line end, once the request has
// been made; any other content, or none, means it has not.
#include "engine/core/Component.h"
#include "game/publisherkit/IAppReviewRequesterAdapter.h"

#include <functional>
#include <string>

namespace heist {

class AppReviewRequester;
class AppReviewUI;

class AppReviewTemplate : public ComponentOf<AppReviewTemplate>, public IAppReviewRequesterAdapter {
 public:
  static constexpr const char* kTypeName = "AppReviewTemplate";
  static constexpr const char* kObjectName = "AppReviewTemplate";
  static constexpr const char* kDialogPath = "publisherkit/ReviewCanvas";
  static constexpr const char* kSavePath = "NUVCollecting/Review/fhjklgrhtjyd";

  static inline AppReviewTemplate* Insntace = nullptr;

  AppReviewRequester* requester = nullptr;
  AppReviewUI* ui = nullptr;
  GameObject* uiObject = nullptr;
  bool isRequested = false;
  std::function<void()> selectResultTask;
  std::string EnableValue = "5b0f8c1e-93d2-4a6f-b7e4-2c9a61d0f3b8";
  std::string DisableValue = "e41a7d30-6c58-4f2b-9d1e-8f07b3a25c96";

  // Makes the object that survives scene loads, when no live one exists.
  static AppReviewTemplate* CreateInstance(Engine& engine);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Asks once per installation: marks the request made (saved at once,
  // whatever the answer), then shows the dialog.
  void Request();
  // Asks now, without the once-only rule.
  void Request(bool withOutConfirm, bool forceShow);
  bool IsRequested() const { return isRequested; }
  // Whether the dialog is shown.
  bool CurrentActiveState() const;

  void ShowReviewConfirm(std::function<void()> onConfirm) override;

 private:
  std::string SaveFilePath();
  bool LoadRequested();
  void Save(bool requested);
};

}  // namespace heist
