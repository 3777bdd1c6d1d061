#pragma once
// The share service of the run, on an object that survives scene loads:
// shares the configured text and link of the device language with a
// picture of the current screen (drawn for it, without the publisher
// menu over it), written as
// "<data dir>/NUVShare.png" just before each share: the screen changes
// between shares. Without a
// renderer (a headless run) or when the picture cannot be written, the
// share goes out with text and link only, after one log line.
#include "engine/core/Component.h"

#include <string>

namespace heist {

class AppShare : public ComponentOf<AppShare> {
 public:
  static constexpr const char* kTypeName = "AppShare";
  static constexpr const char* kObjectName = "AppShare";
  static constexpr const char* TextureFileName = "NUVShare.png";

  static inline AppShare* Insntace = nullptr;

  // Whether the last share's picture was written.
  bool isCached = false;

  // Makes the object when no live one exists; the live one otherwise.
  static AppShare* CreateInstance(Engine& engine);

  // Shares with the configured values and the current screen.
  void TemplateShare();
  void Share(const std::string& text, const std::string& url, const std::string& textureUrl);
  // Writes the current screen to TexturePath(); false (logged) when it cannot.
  bool CacheTexture();
  std::string TexturePath() const;
  // The configured values of the device language; a blank link is none.
  std::string ShareText() const;
  std::string ShareURL() const;

  void OnDestroy() override;
};

}  // namespace heist
