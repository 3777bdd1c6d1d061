#include "engine/assets/BuiltinAssetKinds.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TextureAsset.h"
#include "engine/core/JsonFields.h"
#include "engine/core/FileService.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/image/PngTexture.h"

#include <memory>

namespace heist {
namespace {

// The parsed JSON of a prefab, carried from the worker to the main thread
// where the objects are made.
class PrefabDocument : public Asset {
 public:
  Json doc;
  std::string file;  // names the file in warnings of the build step
};

}  // namespace

std::optional<std::string> BuiltinAssetKinds::ReadAll(const std::string& file, std::string& error) {
  std::string why;
  auto text = FileService::ReadFile(file, &why);
  if (!text) error = "cannot read: " + why;
  return text;
}

AssetKind BuiltinAssetKinds::Template() {
  AssetKind k;
  k.extension = ".prefab.json";
  k.name = "template";
  k.decode = [](const std::string& file, std::string& error) -> AssetPtr {
    auto text = ReadAll(file, error);
    if (!text) return nullptr;
    std::vector<std::string> warnings;
    auto doc = ParseJson(*text, &error, &warnings);
    if (!doc) return nullptr;
    for (const std::string& w : warnings) Log::Warning("{}: {}", file, w);
    auto out = std::make_shared<PrefabDocument>();
    out->doc = std::move(*doc);
    out->file = file;
    return out;
  };
  k.build = [](Engine& engine, AssetPtr decoded, std::string& error) -> AssetPtr {
    auto* prefab = decoded->As<PrefabDocument>();
    if (!prefab) {
      error = "not a prefab document";
      return nullptr;
    }
    std::vector<std::string> warnings;
    auto root = PrefabLoader::ParseNode(engine, prefab->doc, error, &warnings);
    for (const std::string& w : warnings) Log::Warning("{}: {}", prefab->file, w);
    if (!root) return nullptr;
    auto out = std::make_shared<TemplateAsset>();
    out->root = std::move(root);
    return out;
  };
  return k;
}

AssetKind BuiltinAssetKinds::Text() {
  AssetKind k;
  k.extension = ".json";
  k.name = "text";
  k.decode = [](const std::string& file, std::string& error) -> AssetPtr {
    auto text = ReadAll(file, error);
    if (!text) return nullptr;
    // Every ".json" text is read as JSON by someone; a broken one is
    // reported here, naming the file, rather than as an odd reader error.
    std::vector<std::string> warnings;
    if (!ParseJson(*text, &error, &warnings)) return nullptr;
    for (const std::string& w : warnings) Log::Warning("{}: {}", file, w);
    auto out = std::make_shared<TextAsset>();
    out->text = std::move(*text);
    return out;
  };
  return k;
}

AssetKind BuiltinAssetKinds::Png() {
  AssetKind k;
  k.extension = ".png";
  k.name = "texture";
  k.decode = [](const std::string& file, std::string& error) -> AssetPtr {
    TexturePtr tex = DecodeImageFile(file, error);
    if (!tex) return nullptr;
    auto out = std::make_shared<TextureAsset>();
    out->texture = std::move(tex);
    return out;
  };
  return k;
}

std::vector<AssetKind> BuiltinAssetKinds::All() { return {Template(), Text(), Png()}; }

}  // namespace heist
