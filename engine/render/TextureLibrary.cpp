#include "engine/render/TextureLibrary.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/PngTexture.h"

namespace heist {

bool TextureLibrary::SafeAssetPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

TexturePtr TextureLibrary::Get(const std::string& path) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  TexturePtr tex;
  if (SafeAssetPath(path)) tex = LoadPngTexture(Application::assetRoot() + "/" + path + ".png");
  else Log::Error("texture: refused asset path '{}': it must stay under the asset root", path);
  cache_.emplace(path, tex);
  return tex;
}

}  // namespace heist
