#include "engine/render/TextureLibrary.h"

#include "engine/assets/AssetLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/image/PngTexture.h"

namespace heist {

TexturePtr TextureLibrary::Get(const std::string& path) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  TexturePtr tex;
  if (AssetLoader::IsSafePath(path)) tex = LoadPngTexture(Application::assetRoot() + "/" + path + ".png");
  else Log::Error("texture: refused asset path '{}': it must stay under the asset root", path);
  cache_.emplace(path, tex);
  return tex;
}

}  // namespace heist
