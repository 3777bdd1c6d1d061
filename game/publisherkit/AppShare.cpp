#include "game/publisherkit/AppShare.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/image/PngTexture.h"
#include "engine/render/Renderer.h"
#include "game/app/DataAccessUtil.h"
#include "game/publisherkit/AppShareConfig.h"
#include "game/publisherkit/NUVCollectingMenu.h"
#include "game/publisherkit/NUVCollectingMenuSingleton.h"
#include "game/publisherkit/Share.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace heist {

AppShare* AppShare::CreateInstance(Engine& engine) {
  if (Insntace && !Insntace->destroyed() && &Insntace->engine() == &engine) return Insntace;
  GameObject* obj = engine.CreateGameObject(kObjectName);
  engine.scenes().DontDestroyOnLoad(obj);
  Insntace = obj->AddComponent<AppShare>();
  return Insntace;
}

void AppShare::OnDestroy() {
  if (Insntace == this) Insntace = nullptr;
}

std::string AppShare::TexturePath() const { return DataAccessUtil::ToAppPath(engine(), TextureFileName); }

std::string AppShare::ShareText() const {
  const bool ja = engine().application().systemLanguage() == SystemLanguage::Japanese;
  return ja ? AppShareConfig::ShareText_JP : AppShareConfig::ShareText_EN;
}

std::string AppShare::ShareURL() const {
  const bool ja = engine().application().systemLanguage() == SystemLanguage::Japanese;
  const std::string& url = ja ? AppShareConfig::ShareURL_JP : AppShareConfig::ShareURL_EN;
  const bool blank =
      std::all_of(url.begin(), url.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  return blank ? std::string() : url;
}

bool AppShare::CacheTexture() {
  isCached = false;
  const std::string path = TexturePath();
  std::error_code ec;
  // A picture left by an earlier share must never go out with this one.
  std::filesystem::remove(path, ec);
  Renderer* renderer = engine().Service<Renderer>();
  if (!renderer) {
    Log::Info("share: no renderer in this run; sharing without a picture of the screen");
    return false;
  }
  // Drawn now rather than read from the last frame: a run that draws only
  // some frames (a headless screenshot run) may have drawn none yet. The
  // publisher menu the share was pressed on is left out of the picture: it
  // would cover the game the share is about.
  const NUVCollectingMenuSingleton* single = NUVCollectingMenuSingleton::Insntace;
  const bool ours = single && !single->destroyed() && &single->engine() == &engine() && single->Menu;
  GameObject* menu = ours ? single->Menu->ui : nullptr;
  const bool menu_shown = menu && menu->activeSelf();
  if (menu_shown) menu->SetActive(false);
  const Input& input = engine().input();
  renderer->Render(engine(), input.screenWidth, input.screenHeight);
  if (menu_shown) menu->SetActive(true);
  const Texture frame = renderer->ReadPixels(input.screenWidth, input.screenHeight);
  if (!frame.valid()) {
    Log::Error("share: the current frame could not be read; sharing without a picture");
    return false;
  }
  isCached = SavePngTexture(path, frame);  // logs the file when it fails
  return isCached;
}

void AppShare::TemplateShare() {
  const bool picture = CacheTexture();
  Share(ShareText(), ShareURL(), picture ? TexturePath() : std::string());
}

void AppShare::Share(const std::string& text, const std::string& url, const std::string& textureUrl) {
  heist::Share::Exec(engine(), text, url, textureUrl);
}

}  // namespace heist
