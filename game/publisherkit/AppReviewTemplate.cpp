/*
 * Shows a yes/no dialog before the review page and remembers in a file that it has asked. Awake
 * adds a requester with this object as its adapter, so Request calls the requester, which calls
 * back into ShowReviewConfirm with the action for "yes". A click only stores a task; LateUpdate
 * hides the dialog and runs that action.
 */
#include "game/publisherkit/AppReviewTemplate.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/FileService.h"
#include "engine/core/Log.h"
#include "game/app/DataAccessUtil.h"
#include "game/publisherkit/AppReviewRequester.h"
#include "game/publisherkit/AppReviewUI.h"

#include <filesystem>

namespace heist {

AppReviewTemplate* AppReviewTemplate::CreateInstance(Engine& engine) {
  if (Insntace && !Insntace->destroyed()) return Insntace;
  GameObject* obj = engine.CreateGameObject(kObjectName);
  engine.scenes().DontDestroyOnLoad(obj);
  Insntace = obj->AddComponent<AppReviewTemplate>();
  return Insntace;
}

void AppReviewTemplate::Awake() {
  requester = gameObject()->AddComponent<AppReviewRequester>();
  requester->Adapter = this;
  AssetPtr dialog = AssetLoader::Of(engine()).LoadNow(kDialogPath);
  auto* tpl = dialog ? dialog->As<TemplateAsset>() : nullptr;
  if (tpl && tpl->gameObject()) {
    uiObject = engine().Instantiate(*tpl->gameObject(), &gameObject()->transform());
    // The true also finds the component on inactive children. If the dialog or the component is
    // missing, ui stays null and ShowReviewConfirm does nothing.
    ui = uiObject->GetComponentInChildren<AppReviewUI>(true);
    uiObject->SetActive(false);
  }
  if (!ui) Log::Error("review: the dialog '{}' has no AppReviewUI; the review is never asked", kDialogPath);
  isRequested = LoadRequested();
}

void AppReviewTemplate::OnDestroy() {
  if (Insntace == this) Insntace = nullptr;
}

std::string AppReviewTemplate::SaveFilePath() { return DataAccessUtil::ToAppPath(engine(), kSavePath); }

bool AppReviewTemplate::LoadRequested() {
  const std::string path = SaveFilePath();
  std::error_code ec;
  // A missing file is the normal first run, so it returns without a warning; the error_code form
  // keeps a failed lookup from throwing.
  if (!std::filesystem::exists(path, ec)) return false;
  std::string error;
  std::optional<std::string> data = FileService::ReadFile(path, &error, 4096);
  if (!data) {
    Log::Warning("review: {}: cannot read: {}; counts as not requested", path, error);
    return false;
  }
  return *data == EnableValue;
}

void AppReviewTemplate::Save(bool requested) {
  const std::string path = SaveFilePath();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // create_directories also returns false when the folder already exists, so the error code is
  // tested and not the result.
  if (ec)
    Log::Error("review: {}: cannot create the folder: {}", path, ec.message());
  else
    DataAccessUtil::WriteTextFile(path, requested ? EnableValue : DisableValue);
}

void AppReviewTemplate::Request() {
  if (isRequested) return;
  // Set before saving, so even if the write fails there is no second request in this run; the next
  // start would then ask again.
  isRequested = true;
  Save(true);
  requester->AndroidRequest(false);
}

void AppReviewTemplate::Request(bool withOutConfirm, bool forceShow) { requester->Request(withOutConfirm, forceShow); }

bool AppReviewTemplate::CurrentActiveState() const { return uiObject && uiObject->activeSelf(); }

void AppReviewTemplate::ShowReviewConfirm(std::function<void()> onConfirm) {
  if (!ui) return;
  ui->OnClick = [this, onConfirm = std::move(onConfirm)](bool yes) {
    // Clearing the handler makes further clicks count for nothing. It also destroys the stored
    // lambda, yet onConfirm can still be read below because AppReviewUI::Answer runs a copy.
    ui->OnClick = nullptr;
    selectResultTask = [this, yes, onConfirm] {
      uiObject->SetActive(false);
      if (yes && onConfirm) onConfirm();
    };
  };
  uiObject->SetActive(true);
}

void AppReviewTemplate::LateUpdate() {
  if (!selectResultTask) return;
  auto task = std::move(selectResultTask);
  // Cleared before the task runs, so a new answer stored during the task is not wiped, and because
  // a moved-from std::function has no guaranteed state.
  selectResultTask = nullptr;
  task();
}

}  // namespace heist
