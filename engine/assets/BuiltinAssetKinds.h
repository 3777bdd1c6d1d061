#pragma once
// The kinds the engine knows without help: ".prefab.json" templates,
// ".json" text and ".png" textures.
#include "engine/assets/AssetKindRegistry.h"

#include <optional>
#include <string>
#include <vector>

namespace heist {

class BuiltinAssetKinds {
 public:
  static std::vector<AssetKind> All();
  static AssetKind Template();
  static AssetKind Text();
  static AssetKind Png();

  // The whole file, or none with `error` set; for decoders of every kind.
  static std::optional<std::string> ReadAll(const std::string& file, std::string& error);
};

}  // namespace heist
