/*
 * Turns an asset path into a shared texture: a path that fails the check is refused before any
 * load, and the result points at the texture inside the loaded asset while sharing ownership of
 * that asset.
 */
#include "engine/render/TextureLibrary.h"

#include "engine/assets/AssetCache.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TextureAsset.h"
#include "engine/core/Log.h"

namespace heist {

TexturePtr TextureLibrary::Get(const std::string& asset_root, const std::string& path) {
  if (!AssetLoader::IsSafePath(path)) {
    Log::Error("texture: refused asset path '{}': it must stay under the asset root", path);
    return nullptr;
  }
  AssetPtr asset = AssetLoader::LoadShared(asset_root, path, "texture");
  auto* loaded = asset ? asset->As<TextureAsset>() : nullptr;
  if (!loaded || !loaded->texture) return nullptr;
  // Holding the texture holds its asset, so the cache keeps handing it out.
  return TexturePtr(asset, loaded->texture.get());
}

void TextureLibrary::Clear() { AssetCache::Shared().ForgetFailures(); }

}  // namespace heist
