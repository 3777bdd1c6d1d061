#include "engine/render/TextureLibrary.h"

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/render/PngTexture.h"

namespace heist {

TexturePtr TextureLibrary::Get(const std::string& asset_root, const std::string& path) {
  const std::string file = asset_root + "/" + path + ".png";
  if (auto it = cache_.find(file); it != cache_.end()) return it->second;
  TexturePtr tex;
  if (AssetLoader::IsSafePath(path)) tex = LoadPngTexture(file);
  else Log::Error("texture: refused asset path '{}': it must stay under the asset root", path);
  cache_.emplace(file, tex);
  return tex;
}

}  // namespace heist
